#include "Gallery.h"

#include "engine/MidiCntrState.h"
#include "pages/ProgPanel.h"
#include "standins/VirtualMidiBackend.h"
#include "widgets/LCD_Comp.h"

namespace Gallery
{
namespace
{
// The list reads the engine's program bank (the factory programs); one
// engine, with no MIDI devices, serves the cells and goes with the list of
// cells.
struct ProgramListEngine
{
    VirtualMidiBackend noDevices;
    MidiCntrState engine { UserDataFolder::tamro(), &noDevices };
};

/** The open list over a program page's area, with the page's program
    display in front of it where the page puts it. */
class ProgramListCell : public juce::Component
{
public:
    explicit ProgramListCell (std::shared_ptr<ProgramListEngine> shared)
        : holder (std::move (shared))
        , list (holder->engine)
    {
        setSize (996, 584);
        addChildComponent (list);
        list.getGrid().gridId = 11;
        list.showPage (0, getWidth(), getHeight());
        display.setBounds (360, 22, 280, 150);
        addAndMakeVisible (display);
        display.setAlwaysOnTop (true);
    }

    /** The display showing a program of the bank, as the page fills it. */
    void showOnDisplay (int program)
    {
        const auto& bank = *holder->engine.model.bankForType (138);
        display.setProgram (program, (juce::int8) bank.getRecordByte (program, bank.getCategoryOffset()),
                            bank.getRecordByte (program, bank.getSubtypeOffset()), bank.getRecordName (program),
                            bank.getProgramCategory (program), "Ch. 1", bank.getRecordByte (program, 157) == 'x' ? "ZXJ" : "NURV");
    }

    /** Presses a button of the list as the page hands it on. */
    void press (const StsBut* button) { list.actOnButton (button, display); }

    StsBut* button (const juce::OwnedArray<StsBut>& buttons, const juce::String& text)
    {
        for (auto* b : buttons)
            if (b->getText() == text)
                return b;
        return nullptr;
    }

    std::shared_ptr<ProgramListEngine> holder;
    ProgPanel list;
    LCD_Comp display { LcdMode::program, 280, 150 };
};

Cell programList (std::shared_ptr<ProgramListEngine> shared, const char* caption, const char* category, const char* keys, int selected)
{
    return { caption, [shared, category, keys, selected]
             {
                 auto cell = std::make_unique<ProgramListCell> (shared);
                 auto& list = cell->list;

                 if (category != nullptr)
                     cell->press (cell->button (list.getCategoryButtons(), category));
                 else
                     cell->press (cell->button (list.getFilterButtons(), "ALL"));

                 cell->showOnDisplay (juce::jmax (1, selected));
                 if (selected > 0)
                 {
                     list.getGrid().selectByKey (selected, false);
                     list.getGrid().setFirstRow (list.getGrid().selectedIndex - 4);
                 }

                 for (auto* k = keys; *k != 0; ++k)
                     cell->press (cell->button (list.getKeypadButtons(), juce::String::charToString (*k)));

                 list.getGrid().takeEvents();
                 return cell;
             } };
}
} // namespace

void addProgramListCells (std::vector<Cell>& list)
{
    auto shared = std::make_shared<ProgramListEngine>();
    list.push_back (programList (shared, "ProgPanel ALL lit, 104 selected", nullptr, "", 104));
    list.push_back (programList (shared, "ProgPanel ORGAN lit, 12 typed", "ORGAN", "012", 0));
}
} // namespace Gallery
