#include "Gallery.h"

#include "engine/MidiCntrState.h"
#include "standins/VirtualMidiBackend.h"
#include "widgets/TovkCont.h"

namespace Gallery
{
namespace
{
// The zone-row fields format their values through an engine (program names
// come from its program bank); one engine, with no MIDI devices, serves the
// whole sheet and goes with the list of cells.
struct ZoneRowEngine
{
    VirtualMidiBackend noDevices;
    MidiCntrState engine { UserDataFolder::tamro(), &noDevices };
};

// The zone rows' own dark ground around one field.
class ZoneRowField : public juce::Component
{
public:
    ZoneRowField (std::shared_ptr<ZoneRowEngine> shared, int width, int height)
        : holder (std::move (shared))
        , field (holder->engine)
    {
        setSize (width, height);
        addAndMakeVisible (field);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff161616)); }

    std::shared_ptr<ZoneRowEngine> holder;
    TovkCont field;
};

Cell stepper (std::shared_ptr<ZoneRowEngine> shared, const char* caption, int minimum, int maximum, int formatCode, int value)
{
    return { caption, [shared, minimum, maximum, formatCode, value]
             {
                 auto cell = std::make_unique<ZoneRowField> (shared, 60, 28);
                 auto& f = cell->field;
                 f.minimum = minimum;
                 f.maximum = maximum;
                 f.value = value;
                 f.formatCode = formatCode;
                 f.setKind (12, 5, 36, 18, TovkCont::stepperField);
                 f.dragSensitivity = 3.0f;
                 return cell;
             } };
}

// As the setup page sets its Program Assign field (on the kind's own bar:
// the page's own picture belongs to the page).
Cell programField (std::shared_ptr<ZoneRowEngine> shared, const char* caption, int value)
{
    return { caption, [shared, value]
             {
                 auto cell = std::make_unique<ZoneRowField> (shared, 164, 32);
                 auto& f = cell->field;
                 f.minimum = 0;
                 f.maximum = 8191;
                 f.value = value;
                 f.formatCode = 2100;
                 f.setKind (12, 5, 140, 22, TovkCont::programField);
                 f.valueFontStyle = 1;
                 f.valueColour = juce::Colour (0xffffffff);
                 return cell;
             } };
}

// The Status box is never on screen in the program; shown here 22 px high
// so that its text band (5 to 19) is whole.
Cell dropDown (std::shared_ptr<ZoneRowEngine> shared, const char* caption, int value)
{
    return { caption, [shared, value]
             {
                 auto cell = std::make_unique<ZoneRowField> (shared, 104, 32);
                 auto& f = cell->field;
                 f.minimum = 1;
                 f.maximum = 2;
                 f.value = value;
                 f.formatCode = 327;
                 f.setKind (12, 5, 80, 22, TovkCont::dropDownBox);
                 return cell;
             } };
}
} // namespace

void addZoneRowCells (std::vector<Cell>& list)
{
    const auto shared = std::make_shared<ZoneRowEngine>();

    list.push_back (stepper (shared, "key low C-1", 0, 127, 777, 0));
    list.push_back (stepper (shared, "key high C4", 0, 127, 777, 60));
    list.push_back (stepper (shared, "key high G9", 0, 127, 777, 127));
    list.push_back (stepper (shared, "stepper 0..3", 0, 3, 0, 2));
    list.push_back (programField (shared, "program 1", 1));
    list.push_back (programField (shared, "program 245", 245));
    list.push_back (programField (shared, "program NONE", 0));
    list.push_back (dropDown (shared, "status Muted", 1));
    list.push_back (dropDown (shared, "status Active", 2));
}
} // namespace Gallery
