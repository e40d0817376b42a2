#include "pages/Mixer_Channel.h"

#include "model/ZJQClass.h"
#include "params/ParameterTable.h"

namespace
{
// The meter and the category slot, in strip coordinates.
const juce::Rectangle<int> stripMeterBounds { 8, 406, 5, 109 };
const juce::Rectangle<int> stripCategoryBounds { 0, 565, NameSlot::width, NameSlot::categoryHeight };

// The chain buttons reach every chain the bank can hold; 0, no chain, lies
// below their range.
constexpr int stripLastChain = ZJQClass::fxChainRecordCount - 1;

bool stripIsChainRow (int row)
{
    return row == MixerRow::insertChain || row == MixerRow::aux1Chain || row == MixerRow::aux2Chain;
}
} // namespace

const juce::StringArray Mixer_Channel::outTexts { "PRG", "PRE", "POST" };

// Indexed by MixerRow. The program, solo and mute controls lie left of the
// strip: they exist for the rows but have no place on it.
const std::array<Mixer_Channel::RowLayout, Mixer_Channel::numControls> Mixer_Channel::rowLayouts { {
    { ControlKind::displayBox, "Insert", 2, 2, 54, 26, 1, stripLastChain },
    { ControlKind::cycleButton, "", 12, 40, 34, 11, 0, 1 },
    { ControlKind::centredLamp, "", 36, 64, 14, 8, 0, 1 },
    { ControlKind::displayBox, "Aux 1", 2, 82, 54, 26, 1, stripLastChain },
    { ControlKind::knob, "", 2, 110, 54, 60, 0, 100 },
    { ControlKind::cycleButton, "", 12, 170, 34, 11, 0, 1 },
    { ControlKind::displayBox, "Aux 2", 2, 190, 54, 26, 1, stripLastChain },
    { ControlKind::knob, "", 2, 218, 54, 60, 0, 120 },
    { ControlKind::cycleButton, "", 12, 278, 34, 11, 0, 1 },
    { ControlKind::knob, "Pan", 2, 294, 54, 76, -64, 64 },
    { ControlKind::fader, "", 18, 384, 34, 180, -96, 24 },
    { ControlKind::dropDown, "", -100, -100, 10, 10, 0, 2560 },
    { ControlKind::lampToggle, "", -100, 348, 30, 14, 0, 1 },
    { ControlKind::lampToggle, "", -100, 368, 30, 14, 0, 1 },
    { ControlKind::none, "", 0, 0, 0, 0, 0, 0 },
} };

static_assert (Mixer_Channel::numControls == MixerRow::programBank + 1, "a control for each row up to the program bank");

Mixer_Channel::Mixer_Channel (MidiCntrState& engine, int stripChannel, std::function<juce::Image()> backgroundToUse)
    : channel (stripChannel)
    , backgroundSource (std::move (backgroundToUse))
    , category (NameSlotKind::category, 0)
{
    setOpaque (true);
    setSize (width, height);

    addAndMakeVisible (levelMeter);
    levelMeter.setBounds (stripMeterBounds);

    for (int row = 0; row < numControls; ++row)
    {
        auto& c = controls[(size_t) row];
        c = std::make_unique<StsCont> (engine);

        const auto& layout = rowLayouts[(size_t) row];
        if (layout.kind == ControlKind::none)
            continue;

        addChildComponent (*c);
        c->setKind (row, layout.caption, layout.x, layout.y, layout.w, layout.h, layout.minimum, layout.maximum, layout.kind);
        // The out switches keep their own dark text: their face is light,
        // and the strip's pale text would vanish on it.
        if (layout.kind == ControlKind::cycleButton)
            c->itemTexts = outTexts;
        else
            c->valueColour = juce::Colour (valueColour);
        c->noneBelowRange = stripIsChainRow (row);
    }
    controls[MixerRow::pan]->alternateKnob = true;

    addAndMakeVisible (category);
    category.setBounds (stripCategoryBounds);
}

Mixer_Channel::~Mixer_Channel() = default;

void Mixer_Channel::paint (juce::Graphics& g)
{
    if (! background.isValid() && backgroundSource != nullptr)
        background = backgroundSource();

    g.fillAll (juce::Colours::black);
    g.drawImageAt (background, 0, 0);
}

void Mixer_Channel::stsContChanged (StsCont*, juce::uint64 word)
{
    events.push_back (word);
    sendChangeMessage();
}
