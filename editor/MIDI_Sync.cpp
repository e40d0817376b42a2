/*
 * Builds the latency panel of the MIDI setup window and keeps its choices in step with the engine.
 * The constructor copies the host switch, latency mode, user delays and rate index from the engine
 * once, then builds the rate label, the mode label (Logic only), and the delay slider and its
 * caption. changeListenerCallback routes a mode-label click to showModeMenu, whose asynchronous
 * menu ends in modePicked, and a slider step to takeSliderValue. Both change the local copy, push
 * the change to the engine's latency and settings items, call engine.settingsFile (1) and then
 * broadcast a change message.
 */
#include "editor/MIDI_Sync.h"

#include "engine/MidiCntrState.h"
#include "widgets/FontResolver.h"
#include "widgets/PopupMenuLook.h"

namespace
{
// Indexed by sample-rate index; rateText checks the index before reading.
const char* const rateTexts[LatencySettings::numSampleRates] = { "44100 Hz", "48000 Hz", "88200 Hz", "96000 Hz", "176400 Hz", "192000 Hz" };

struct ModeEntry
{
    int mode;
    const char* text;
};

// Each mode value is also the item id in showModeMenu; a menu result that matches no entry gives
// empty text, which modePicked takes as no pick.
const ModeEntry modeEntries[] = {
    { LatencySettings::userMode, "USER" },
    { LatencySettings::smallMode, "SMALL" },
    { LatencySettings::mediumMode, "MEDIUM" },
    { LatencySettings::largeMode, "LARGE" },
};

// Under Logic the slider shows USER mode's own delay, kept after the six
// per-rate ones.
constexpr int logicRateIndex = LatencySettings::numUserDelays - 1;

constexpr juce::uint32 syncCaptionColour = 0xfff3f3f3;
constexpr float syncCaptionHeight = 12.0f;
// Upper bound for a stored delay: the constructor and takeSliderValue both clamp to 0..maxDelay,
// so a slider value of 1234.7 stores 1000.
constexpr int maxDelay = 1000;

struct PaintedCaption
{
    const char* text;
    int x, baseline;
    bool logicOnly;
};

// Captions with logicOnly set are drawn only under Logic; the second number is the text baseline.
const PaintedCaption paintedCaptions[] = {
    { "Latency settings:", 20, 14, false },
    { "S.Rate: ", 30, 41, false },
    { "Buffer Range: ", 145, 41, true },
};

// The shared style of the mode and rate labels; only their bounds differ.
void setUpValueLabel (StsLabel& label, juce::Rectangle<int> bounds)
{
    label.backgroundMode = StsLabel::filledBackground;
    label.fontHeight = syncCaptionHeight;
    label.typefaceName = "Arial";
    label.textColour = juce::Colours::white;
    label.justification = juce::Justification::centred;
    label.backgroundColour = juce::Colour (0xff282828);
    label.outlineColour = juce::Colour (0xff575757);
    label.setBounds (bounds);
}
} // namespace

MIDI_Sync::MIDI_Sync (MidiCntrState& engineToUse)
    : engine (engineToUse)
{
    // These are copied once, so later changes made in the engine do not reach this panel.
    hostIsLogic = engine.hostIsLogic.load();
    mode = engine.latency.getLatencyMode();
    userDelays = engine.latency.getUserDelays();
    // The label names the host's rate even under Logic, where the slider
    // stands for USER mode's single delay instead of the rate's own.
    const int hostRateIndex = engine.sampleRateIndex.load();
    // For example, outside Logic at 48000 Hz (index 1), the slider edits userDelays[1]. Under
    // Logic it edits the last user delay, while the label still reads "48000 Hz".
    rateIndex = isHostLogic() ? logicRateIndex : hostRateIndex;

    setUpValueLabel (modeLabel, { 216, 30, 60, 14 });
    modeLabel.text = modeText (mode);
    addChildComponent (modeLabel);
    modeLabel.addChangeListener (this);

    setUpValueLabel (rateLabel, { 76, 30, 60, 14 });
    rateLabel.text = rateText (hostRateIndex);
    addAndMakeVisible (rateLabel);
    rateLabel.addChangeListener (this);

    delayLabel.setText ("Delay:", juce::dontSendNotification);
    delayLabel.setFont (FontResolver::arial (syncCaptionHeight));
    delayLabel.setColour (juce::Label::textColourId, juce::Colour (syncCaptionColour));
    delayLabel.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    delayLabel.setJustificationType (juce::Justification::centredLeft);
    delayLabel.setBounds (26, 48, 150, 24);
    addChildComponent (delayLabel);

    delaySlider.setBounds (76, 50, 200, 18);
    // getUserDelay gives 0 for an index outside the user delays.
    delaySlider.value = (float) juce::jlimit (0, maxDelay, getUserDelay (rateIndex));
    addChildComponent (delaySlider);
    delaySlider.addChangeListener (this);

    modeLabel.setVisible (isHostLogic());
    // The delay controls are hidden only under Logic when the mode is not USER.
    showDelayControls (! isHostLogic() || mode == LatencySettings::userMode);
}

MIDI_Sync::~MIDI_Sync()
{
    // Unregisters from each broadcaster it joined in the constructor.
    modeLabel.removeChangeListener (this);
    rateLabel.removeChangeListener (this);
    delaySlider.removeChangeListener (this);
}

juce::String MIDI_Sync::rateText (int sampleRateIndex)
{
    return juce::isPositiveAndBelow (sampleRateIndex, LatencySettings::numSampleRates) ? rateTexts[sampleRateIndex] : "";
}

juce::String MIDI_Sync::modeText (int modeToShow)
{
    for (const auto& entry : modeEntries)
        if (entry.mode == modeToShow)
            return entry.text;

    return {};
}

int MIDI_Sync::getUserDelay (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, LatencySettings::numUserDelays) ? userDelays[(size_t) index] : 0;
}

//==============================================================================
void MIDI_Sync::showModeMenu()
{
    juce::PopupMenu menu;

    for (const auto& entry : modeEntries)
        menu.addItem (entry.mode, entry.text);

    // The menu's window keeps only a weak reference to its look: the look
    // travels with the callback, which the framework releases after the
    // window has gone.
    std::shared_ptr<juce::LookAndFeel> look = createPopupMenuLookAndFeel();
    menu.setLookAndFeel (look.get());

    // If the panel is deleted before the menu returns, the callback does nothing.
    const SafePointer<MIDI_Sync> self (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&modeLabel),
                        [self, look] (int result)
                        {
                            if (self != nullptr)
                                self->modePicked (result);
                        });
}

void MIDI_Sync::modePicked (int pickedMode)
{
    // Only Logic has a mode to pick; a dismissal picks nothing.
    if (! isHostLogic() || modeText (pickedMode).isEmpty())
        return;

    mode = pickedMode;
    modeLabel.text = modeText (mode);
    modeLabel.repaint();

    if (mode == LatencySettings::userMode)
    {
        showDelayControls (true);
        // Picking USER starts the current delay at 0 in the local copy, the slider and the engine.
        userDelays[(size_t) rateIndex] = 0;
        delaySlider.value = 0.0f;
        delaySlider.repaint();
        setEngineUserDelay (rateIndex, 0);
    }
    else
    {
        showDelayControls (false);
    }

    // Runs after the delay has been reset, and before the save and the change message.
    setEngineMode (mode);
    engine.settingsFile (1);
    sendChangeMessage();
}

void MIDI_Sync::takeSliderValue()
{
    // The cast truncates toward zero before the clamp, so 12.9 stores 12.
    const auto delay = juce::jlimit (0, maxDelay, (int) delaySlider.value);
    userDelays[(size_t) rateIndex] = delay;
    setEngineUserDelay (rateIndex, delay);

    // Only Logic has a mode: a delay set there means USER.
    if (isHostLogic() && mode != LatencySettings::userMode)
    {
        // Moving the slider under Logic in another mode switches to USER and shows the delay
        // controls.
        mode = LatencySettings::userMode;
        modeLabel.text = modeText (mode);
        modeLabel.repaint();
        showDelayControls (true);
        setEngineMode (mode);
    }

    engine.settingsFile (1);
    sendChangeMessage();
}

void MIDI_Sync::setEngineMode (int newMode)
{
    engine.latency.setLatencyMode (newMode);

    // Item 17 is Logic's alone; under another host the engine's mode is 0
    // and must not overwrite the mode saved for Logic.
    if (isHostLogic())
        engine.settings.set (SettingsFile::logicLatencyModeItem, juce::String (newMode));
}

void MIDI_Sync::setEngineUserDelay (int index, int milliseconds)
{
    engine.latency.setUserDelay (index, milliseconds);
    // Sets both the engine's running delay and the saved settings item for the same index.
    engine.settings.set (LatencySettings::userDelayItem (index), juce::String (milliseconds));
}

void MIDI_Sync::showDelayControls (bool shouldShow)
{
    delaySlider.setVisible (shouldShow);
    delayLabel.setVisible (shouldShow);
}

//==============================================================================
void MIDI_Sync::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (syncCaptionColour));
    g.setFont (FontResolver::arial (syncCaptionHeight));

    for (const auto& caption : paintedCaptions)
        if (isHostLogic() || ! caption.logicOnly)
            g.drawSingleLineText (caption.text, caption.x, caption.baseline);
}

void MIDI_Sync::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // A mode-label click opens the menu and a slider step takes the value; rate-label changes are
    // ignored.
    if (source == &modeLabel)
        showModeMenu();
    else if (source == &delaySlider)
        takeSliderValue();
    // The rate label only shows the rate.
}
