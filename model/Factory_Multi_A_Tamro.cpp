#include "model/Factory_Multi_A_Tamro.h"

#include "model/FactoryBankInflater.h"

Factory_Multi_A_Tamro::Factory_Multi_A_Tamro() = default;

Factory_Multi_A_Tamro::~Factory_Multi_A_Tamro() = default;

void Factory_Multi_A_Tamro::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);
}

void Factory_Multi_A_Tamro::resized()
{
}

size_t Factory_Multi_A_Tamro::getPieceSize() noexcept
{
    return tamro::factory::setupPieceA.size;
}

size_t Factory_Multi_A_Tamro::appendPiece (juce::MemoryBlock& dest) const
{
    return appendInflatedFactoryBank (tamro::factory::setupPieceA, dest);
}
