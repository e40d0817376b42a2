/*
 * Points the model at a fresh temporary bank folder and loads the program, setup and effect-chain
 * banks. If asked, it then loads setup 1 into the multi edit buffer and program 1 into every
 * program edit.
 */
#include "tests/support/FactoryModel.h"

#include "model/Factory_Banks_Tamro.h"
#include "model/Factory_Multi_A_Tamro.h"
#include "model/Factory_Multi_B_Tamro.h"

FactoryModel::FactoryModel (bool loadStartUpObjects)
    : root (std::make_unique<ZJQClass>())
{
    root->setBankFolder (folder.getFolder());

    for (auto type : { ObjectType::Program, ObjectType::Setup, ObjectType::FxChain })
        root->loadBank (toInt (type));

    if (loadStartUpObjects)
    {
        // This runs only after the banks are loaded, because program 1 is taken from the program
        // bank just loaded.
        root->setupBank->loadSetup (1, *root->multi);

        for (auto* edit : root->programEdits)
            edit->loadProgram (1, root->programBank->bank);
    }
}

FactoryModel::~FactoryModel() = default;

bool FactoryModel::factoryBanksBuiltIn()
{
    return Factory_Banks_Tamro::getProgramBankSize() > 0 && Factory_Banks_Tamro::getFxChainBankSize() > 0
           && Factory_Multi_A_Tamro::getPieceSize() > 0 && Factory_Multi_B_Tamro::getPieceSize() > 0;
}
