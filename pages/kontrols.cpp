/*
 * Runs the CONTROLS page. Nine fader, knob and pad slots are bound to the shown channel's rows
 * through the engine's 27-entry kontrolsRows. Sixteen buttons and sixteen strip pictures pick the
 * channel, and a label names the hovered control. The constructor renders the panel picture once
 * and gives it to the faders before any layout; setPageBounds then places every child relative to
 * the centred panel. Slot edits pass through stsContChanged, which updates the display through
 * parameterChanged and sends the edit to the processor. parameterChanged and refreshAll also bring
 * outside table changes into the slots and strips.
 */
#include "pages/kontrols.h"

#include "engine/MidiCntrState.h"
#include "model/PanelEventWord.h"
#include "plugin/VanticAudioProcessor.h"
#include "widgets/FeelAndLook.h"
#include "widgets/FontResolver.h"
#include "widgets/SkinImages.h"

namespace
{
// Panel x of each slot; slots 0..3 lie far left of the panel, out of sight.
struct KontrolsSlotPlace
{
    int faderX, knobX, switchX;
    const char* padLabel;
};

// Indexed by slot. Slots 0 to 3 sit at negative x, so even after panelX is added they stay left of
// the page. Slots 4 to 8 step 66 px apart: slot 5's fader sits at panel x 136.
constexpr KontrolsSlotPlace slotPlaces[kontrols::numSlots] = {
    { -930, -944, -932, "1" },
    { -864, -878, -866, "2" },
    { -798, -812, -800, "3" },
    { -732, -746, -734, "4" },
    { 70, 56, 68, "1" },
    { 136, 122, 134, "2" },
    { 202, 188, 200, "3" },
    { 268, 254, 266, "4" },
    { 334, 320, 332, "5" },
};

constexpr int faderY = 106, faderWidth = 40, faderHeight = 178;
constexpr int knobY = 46, knobWidth = 66, knobHeight = 60;
constexpr int switchY = 284, switchWidth = 40, switchHeight = 30;
// Offsets into kontrolsRows: entries 0..8 are fader rows, 9..17 knob rows and 18..26 switch rows,
// one per slot.
constexpr int knobEntries = kontrols::numSlots;
constexpr int switchEntries = 2 * kontrols::numSlots;

constexpr int stripColumns[] = { 0, 239, 478, 717 };
constexpr int stripRows[] = { 362, 458, 554, 646 };

constexpr juce::uint32 pageColour = 0xff191919;

// Each channel's rows lie controllersPerChannel apart. Knob slot 2 on channel 3, for example, is
// entries[11] + 3 * controllersPerChannel.
int rowOf (const std::array<int32_t, 27>& entries, int entry, int channel)
{
    return entries[(size_t) entry] + ParameterTable::controllersPerChannel * channel;
}
} // namespace

kontrols::kontrols (VanticAudioProcessor& owner)
    : processor (owner)
{
    setOpaque (false);

    // The wheels are added hidden and placed left of the panel. changeListenerCallback matches
    // only strips, so a wheel's change message leads nowhere.
    for (auto [wheel, x] : { std::pair<WheelCnt*, int> { &pitchWheel, -100 }, { &modWheel, -150 } })
    {
        addChildComponent (*wheel);
        wheel->addChangeListener (this);
        wheel->drawWidth = 33;
        wheel->drawHeight = 130;
        wheel->setBounds (x, 90, 33, 130);
    }

    auto& engine = processor.engine;
    for (int k = 0; k < numSlots; ++k)
    {
        const auto& place = slotPlaces[k];
        faderSlots[(size_t) k] = std::make_unique<StsCont> (engine);
        switchSlots[(size_t) k] = std::make_unique<StsCont> (engine);
        knobSlots[(size_t) k] = std::make_unique<StsCont> (engine);
        addChildComponent (*faderSlots[(size_t) k]);
        addChildComponent (*switchSlots[(size_t) k]);
        addChildComponent (*knobSlots[(size_t) k]);
        // Every slot gets range 0 to 127 and panel-relative bounds; setPageBounds later turns
        // these into page bounds.
        faderSlots[(size_t) k]->setKind (0, {}, place.faderX, faderY, faderWidth, faderHeight, 0, 127, ControlKind::fader);
        switchSlots[(size_t) k]->setKind (0, {}, place.switchX, switchY, switchWidth, switchHeight, 0, 127, ControlKind::pad);
        knobSlots[(size_t) k]->setKind (0, {}, place.knobX, knobY, knobWidth, knobHeight, 0, 127, ControlKind::knob);
        switchSlots[(size_t) k]->faceText = place.padLabel;
    }

    // The faders cut their backdrops while they still stand at their panel
    // positions. The page is built at the first CONTROLS click, never while a
    // host only scans the plug-in, so drawing the panel here decodes nothing
    // early. The picture is kept: knob and pad repaints go through the
    // page's paint, which only blits it.
    panelImage = renderBackground();
    for (auto& fader : faderSlots)
        fader->setBackground (panelImage);

    nameLabel.typefaceName = "Arial";
    nameLabel.fontHeight = 12.0f;
    nameLabel.textColour = juce::Colour (0xffbbbbbb);
    nameLabel.justification = juce::Justification::centred;
    addAndMakeVisible (nameLabel);

    // Slots become visible only after their kinds and fader backdrops are set. reportsHover makes
    // them send the enter and leave events that drive nameLabel.
    for (auto* slots : { &faderSlots, &knobSlots, &switchSlots })
        for (auto& slot : *slots)
        {
            slot->setVisible (true);
            slot->addListener (this);
            slot->reportsHover = true;
        }
    bindSlots (0);

    for (int c = 0; c < numChannels; ++c)
    {
        auto& button = channelButtons[(size_t) c];
        // Buttons read 1 to 16 and all share id 0.
        button = std::make_unique<StsBut> (juce::String (c + 1), 0, false, 20, 12.0f);
        button->textColour = juce::Colour (0xffffffff);
        button->indicatorLamp = false;
        addAndMakeVisible (*button);
        button->addListener (this);
    }

    for (int c = 0; c < numChannels; ++c)
    {
        strips[(size_t) c] = std::make_unique<ChannelCntrClass> (c);
        addAndMakeVisible (*strips[(size_t) c]);
        strips[(size_t) c]->addChangeListener (this);
    }
}

kontrols::~kontrols() = default;

//==============================================================================
int kontrols::tableValue (int row) const
{
    return processor.engine.parameterTable.value (row);
}

// Rewrites only id, group and index and leaves the shown values stale, so callers must reload them
// afterwards, as selectChannel does.
void kontrols::bindSlots (int channel)
{
    const auto& table = processor.engine.parameterTable;
    const auto& entries = processor.engine.kontrolsRows;
    const auto bind = [&table, channel] (StsCont& slot, int row)
    {
        slot.id = row;
        slot.group = table.group (row);
        slot.index = channel;
    };

    for (int k = 0; k < numSlots; ++k)
    {
        bind (*faderSlots[(size_t) k], rowOf (entries, k, channel));
        bind (*knobSlots[(size_t) k], rowOf (entries, knobEntries + k, channel));
        bind (*switchSlots[(size_t) k], rowOf (entries, switchEntries + k, channel));
    }
}

void kontrols::selectChannel (int channel)
{
    if (channel < 0 || channel >= numChannels)
        return;

    // The old button is found through the old shownChannel, so it has to be unlit before
    // shownChannel changes. Reselecting the shown channel leaves its button lit.
    auto& previous = *channelButtons[(size_t) shownChannel];
    if (previous.lit)
        previous.setLit (false);
    shownChannel = channel;
    auto& current = *channelButtons[(size_t) channel];
    if (! current.lit)
        current.setLit (true);

    bindSlots (channel);

    // Values load as plain numbers, without the format code that parameterChanged applies.
    const auto load = [this] (StsCont& slot)
    {
        const int value = tableValue (slot.id);
        slot.setValue (value, juce::String (value));
    };
    for (auto& fader : faderSlots)
        load (*fader);
    for (int k = 0; k < numSlots; ++k)
    {
        load (*knobSlots[(size_t) k]);
        load (*switchSlots[(size_t) k]);
    }

    // The wheels copy their positions from the channel's strip, not from the table.
    const auto& strip = *strips[(size_t) channel];
    pitchWheel.showValue ((float) strip.getValue (ChannelCntrClass::pitchWheelElement));
    modWheel.showValue ((float) strip.getValue (ChannelCntrClass::modWheelElement));
}

void kontrols::setPageBounds (int x, int y, int w, int h)
{
    // Centres the panel: a 1000 px page gives panelX 25, a 900 px page gives -25. panelY is always
    // panelTop, whatever h is.
    panelX = (w - panelWidth) / 2;
    panelY = panelTop;

    for (auto* slots : { &faderSlots, &knobSlots, &switchSlots })
        for (auto& slot : *slots)
        {
            // With scale 1 and panelX 25, fader slot 4 (panel 70, 106) lands at 95, 126.
            const auto panel = slot->getPanelBounds();
            const float s = slot->scale;
            slot->setBounds ((int) (((float) panelX + panel.getX()) * s), (int) (((float) panelY + panel.getY()) * s),
                             (int) (panel.getWidth() * s), (int) (panel.getHeight() * s));
        }

    // Four buttons per row, 58 px apart across and 40 px down. Button 5 sits at panelX + 618,
    // panelY + 100, under the Channels: text drawn at panel y 40.
    for (int k = 0; k < numChannels; ++k)
        channelButtons[(size_t) k]->setBounds (panelX + 560 + 58 * (k % 4), panelY + 60 + 40 * (k / 4), 50, 36);

    setBounds (x, y, w, h);

    pitchWheel.setBounds (panelX - 100, panelY + 90, 33, 130);
    modWheel.setBounds (panelX - 150, panelY + 90, 33, 130);

    // Strips are drawn at half the page scale, 230 x 80 px at scale 1. Strip 5 goes to column 239,
    // row 458.
    const float stripScale = pageScale * 0.5f;
    for (int k = 0; k < numChannels; ++k)
    {
        auto& strip = *strips[(size_t) k];
        strip.setScale (stripScale);
        strip.setBounds (panelX + stripColumns[k % 4], panelY + stripRows[k / 4], (int) (460.0f * stripScale), (int) (160.0f * stripScale));
    }

    // The label's y is page-absolute and is not offset by panelY.
    nameLabel.setBounds (panelX + 754, 220, 160, 24);
}

// Covers 16 channels × 27 entries. For hidden channels parameterChanged passes only the fader
// rows, to the strips.
void kontrols::refreshAll()
{
    const auto& entries = processor.engine.kontrolsRows;
    for (int c = 0; c < numChannels; ++c)
        for (int e = 0; e < (int) entries.size(); ++e)
        {
            const int row = rowOf (entries, e, c);
            parameterChanged (row, tableValue (row));
        }
}

void kontrols::parameterChanged (int row, int value)
{
    const auto& table = processor.engine.parameterTable;
    const auto& entries = processor.engine.kontrolsRows;
    // The table decides the row's channel; rows outside channels 0..15 are ignored.
    const int channel = table.channel (row);
    if (channel < 0 || channel >= numChannels)
        return;

    if (channel != shownChannel)
    {
        // Only fader entries are searched, because strips picture faders. A hidden channel's knob
        // or switch row changes nothing.
        for (int k = 0; k < numSlots; ++k)
            if (row == rowOf (entries, k, channel))
            {
                strips[(size_t) channel]->setValue (k, value);
                return;
            }
        return;
    }

    // Matches go by slot id with no early exit, so every slot bound to the row updates. A fader
    // match also moves the strip.
    const auto text = processor.engine.model.formatValue (table.formatCode (row), value);
    for (int k = 0; k < numSlots; ++k)
        if (faderSlots[(size_t) k]->id == row)
        {
            faderSlots[(size_t) k]->setValue (value, text);
            strips[(size_t) channel]->setValue (k, value);
        }
    for (int k = 0; k < numSlots; ++k)
    {
        if (switchSlots[(size_t) k]->id == row)
            switchSlots[(size_t) k]->setValue (value, text);
        if (knobSlots[(size_t) k]->id == row)
            knobSlots[(size_t) k]->setValue (value, text);
    }
}

//==============================================================================
void kontrols::stsContChanged (StsCont*, juce::uint64 event)
{
    const int row = PanelEventWord::id (event);
    switch (PanelEventWord::code (event))
    {
        case StsCont::draggedCode:
        case StsCont::pressedCode:
        {
            const int value = PanelEventWord::value (event);
            // The local echo happens only for the shown channel, but the processor gets every
            // edit.
            if (PanelEventWord::channel (event) == shownChannel)
                parameterChanged (row, value);
            processor.applyParameterEdit (row, value);
            return;
        }
        case StsCont::pointerEnteredCode:
            nameLabel.text = processor.engine.parameterDisplayName (row);
            nameLabel.repaint();
            return;
        case StsCont::pointerLeftCode:
            nameLabel.text.clear();
            nameLabel.repaint();
            return;
        default:
            return;
    }
}

void kontrols::stsbutClicked (StsBut* source, int)
{
    // Every channel button has id 0: the button itself tells the channel.
    for (int c = 0; c < numChannels; ++c)
        if (channelButtons[(size_t) c].get() == source)
        {
            selectChannel (c);
            return;
        }
}

void kontrols::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The hidden wheels only hold the shown channel's positions: their
    // changes are not acted on, so the page sends nothing.
    for (int c = 0; c < numChannels; ++c)
        if (strips[(size_t) c].get() == source)
        {
            selectChannel (c);
            return;
        }
}

//==============================================================================
juce::Image kontrols::renderBackground()
{
    // A transparent picture in panel coordinates, so paint places it with one blit at panelX,
    // panelY.
    juce::Image image (juce::Image::ARGB, panelWidth, panelHeight, true);
    juce::Graphics g (image);

    FeelAndLook::of (processor.engine).drawPanel (g, panelWidth, panelHeight, juce::Colour (0xff000000));

    g.setColour (juce::Colour (0xffc0c0c0));
    g.setFont (FontResolver::arial (12.0f, juce::Font::bold));
    g.drawText ("Channels:", 560, 40, 90, 14, juce::Justification::left, false);

    using SkinGeometry::ImageId;
    g.setOpacity (1.0f);
    // The CONTROL box: caps at x 42 and 390, a title band from 54 to 390, and a 360 x 310 rounded
    // frame around the five visible slot columns.
    g.drawImageAt (skinImage (ImageId::controlCapLeft), 42, 20);
    g.drawImageAt (skinImage (ImageId::controlCapRight), 390, 20);
    g.setColour (juce::Colour (0xffa8a8a8));
    g.fillRect (54, 20, 336, 14);
    g.setColour (juce::Colour (0xffb1b1b1));
    g.drawRoundedRectangle (42.0f, 20.0f, 360.0f, 310.0f, 12.0f, 1.9f);
    g.setColour (juce::Colours::black);
    g.setFont (FontResolver::arial (12.0f));
    g.drawText ("CONTROL", 42, 20, 360, 14, juce::Justification::centred, false);

    return image;
}

void kontrols::paint (juce::Graphics& g)
{
    // The page is filled first because the component is not opaque and the panel image starts
    // transparent.
    g.fillAll (juce::Colour (pageColour));
    g.drawImageAt (panelImage, panelX, panelY);
}
