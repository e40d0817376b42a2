/*
 * Builds the LCD display cells from the factory banks: program views of chosen categories, one
 * with a typed entry, and multi, effect-chain and plain views. FactoryBanks reads the factory
 * program, setup and effect-chain bytes once into three RecordBanks. It is held in a
 * function-local static, so every cell and every re-rendering reads the same records.
 * programDisplay looks up a program's category and subtype and fills a program-mode display with
 * them. groundOf supplies each cell's blank as a display of the same mode and size with its zoom
 * at zero.
 */
#include "Gallery.h"

#include "model/Factory_Banks_Tamro.h"
#include "model/Factory_Multi_A_Tamro.h"
#include "model/Factory_Multi_B_Tamro.h"
#include "model/ObjectType.h"
#include "model/ProgramCategory.h"
#include "model/RecordBank.h"
#include "model/ZJQClass.h"
#include "widgets/LCD_Comp.h"

namespace Gallery
{
namespace
{
/** The factory banks, copied once for the whole sheet. */
struct FactoryBanks
{
    FactoryBanks()
    {
        // Both setup sources append into one block, A before B, so the setup bank holds A's
        // records first. Each block is then moved into its bank's build together with that bank's
        // record count.
        Factory_Banks_Tamro banks;
        Factory_Multi_A_Tamro setupsA;
        Factory_Multi_B_Tamro setupsB;

        juce::MemoryBlock programBytes, setupBytes, chainBytes;
        banks.appendProgramBank (programBytes);
        setupsA.appendPiece (setupBytes);
        setupsB.appendPiece (setupBytes);
        banks.appendFxChainBank (chainBytes);

        programs.build (ObjectType::Program, std::move (programBytes), ZJQClass::programRecordCount);
        setups.build (ObjectType::Setup, std::move (setupBytes), ZJQClass::setupRecordCount);
        chains.build (ObjectType::FxChain, std::move (chainBytes), ZJQClass::fxChainRecordCount);
    }

    static FactoryBanks& get()
    {
        // The instance is made on the first call and kept until exit; later calls return the same
        // one.
        static FactoryBanks instance;
        return instance;
    }

    /** A program byte as the program page reads it: signed. */
    int programByte (int k, int offset) const { return (int) (juce::int8) programs.getRecordByte (k, offset); }

    /** The first program of the category (and subtype, when not negative);
        1 when there is none. */
    int firstProgram (int category, int subtype) const
    {
        // Records are numbered from 1, and records of 20 bytes or fewer are passed over. The first
        // record whose category matches wins, provided its subtype also matches when subtype is
        // not negative. For example, firstProgram (4, 2) needs both bytes to match, while
        // firstProgram (1, -1) needs only the category.
        for (int k = 1; k <= ZJQClass::programRecordCount; ++k)
            if (programs.getRecordLength (k) > 20 && programByte (k, programs.getCategoryOffset()) == category
                && (subtype < 0 || programByte (k, programs.getSubtypeOffset()) == subtype))
                return k;

        // Falling back to record 1 leaves the cell with a record to show when no program matches.
        return 1;
    }

    RecordBank programs, setups, chains;
};

/** The program page's display showing program k as the page fills it. */
std::unique_ptr<juce::Component> programDisplay (int k, const juce::String& typed = {})
{
    const auto& banks = FactoryBanks::get();
    // Both bytes are read through programByte, so a byte of 128 or more comes out negative, as the
    // program page reads it.
    const int category = banks.programByte (k, banks.programs.getCategoryOffset());
    const int subtype = banks.programByte (k, banks.programs.getSubtypeOffset());

    // The fixed 280 by 150 program mode matches programGround, so the cell and its blank have the
    // same size.
    auto display = std::make_unique<LCD_Comp> (LcdMode::program, 280, 150);
    // Only category 4 changes the last argument; every other category passes the same text.
    display->setProgram (k, category, subtype, banks.programs.getRecordName (k), programCategoryName (category), "Ch. 1",
                         category == 4 ? "ZXJ" : "NURV");

    // An empty string leaves entry off. Otherwise the entry is shown active with the text and its
    // integer value, so "12" sets entryValue to 12.
    if (typed.isNotEmpty())
    {
        display->entryActive = true;
        display->entryText = typed;
        display->entryValue = typed.getIntValue();
    }

    return display;
}

/** A display painted empty: with no zoom it draws only its ground, the
    black an opaque display fills before it draws anything. */
Blank groundOf (LcdMode mode, int width, int height)
{
    return [mode, width, height] (const juce::Component&)
    {
        auto display = std::make_unique<LCD_Comp> (mode, width, height);
        display->zoom = 0.0f;
        return display;
    };
}
} // namespace

void addDisplayCells (std::vector<Cell>& list)
{
    // One blank is shared by the four program cells, which all use the same mode and size.
    const auto programGround = groundOf (LcdMode::program, 280, 150);
    list.push_back ({ "LCD_Comp program, piano", []
                      { return programDisplay (FactoryBanks::get().firstProgram (1, -1)); },
                      programGround });
    list.push_back ({ "LCD_Comp program, organ with subtype", []
                      { return programDisplay (FactoryBanks::get().firstProgram (4, 2)); },
                      programGround });
    list.push_back ({ "LCD_Comp program, synth", []
                      { return programDisplay (FactoryBanks::get().firstProgram (7, -1)); },
                      programGround });
    list.push_back ({ "LCD_Comp program, typing 12", []
                      { return programDisplay (FactoryBanks::get().firstProgram (2, -1), "12"); },
                      programGround });
    list.push_back ({ "LCD_Comp multi", []
                      {
                          auto display = std::make_unique<LCD_Comp> (LcdMode::multi, 280, 150);
                          // The multi, effect-chain and plain cells show setup record 1, chain
                          // record 2 and program record 17, with the category text left empty.
                          display->setProgram (1, 0, 0, FactoryBanks::get().setups.getRecordName (1), "", "", "");
                          return display;
                      },
                      groundOf (LcdMode::multi, 280, 150) });
    list.push_back ({ "LCD_Comp effect chain", []
                      {
                          auto display = std::make_unique<LCD_Comp> (LcdMode::effectChain, 212, 103);
                          display->setProgram (2, 0, 0, FactoryBanks::get().chains.getRecordName (2), "", "Ch. 1 Insert", "");
                          return display;
                      },
                      groundOf (LcdMode::effectChain, 212, 103) });
    list.push_back ({ "LCD_Comp plain", []
                      {
                          auto display = std::make_unique<LCD_Comp> (LcdMode::plain, 212, 103);
                          display->setProgram (17, 0, 0, FactoryBanks::get().programs.getRecordName (17), "", "", "");
                          return display;
                      },
                      groundOf (LcdMode::plain, 212, 103) });
}
} // namespace Gallery
