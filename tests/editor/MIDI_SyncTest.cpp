#include "editor/MIDI_Sync.h"

#include "engine/MidiCntrState.h"
#include "standins/VirtualMidiBackend.h"
#include "support/DisplayOfItsOwn.h"
#include "support/ForegroundWindow.h"
#include "support/MessagePump.h"
#include "support/RunAsCopy.h"
#include "support/TemporaryFolder.h"
#include "support/TestSkinImages.h"
#include "support/WidgetEvents.h"

#include <gtest/gtest.h>

namespace
{
using WidgetEvents::ChangeCounter;
using WidgetEvents::mouseAt;
using WidgetEvents::snapshot;

constexpr const char* midiSyncLogicPath = "/Applications/Logic Pro X.app/Contents/MacOS/Logic Pro X";
constexpr const char* midiSyncOtherPath = "/usr/bin/tamrohost";

/** An engine started as under a given host, with its settings in a folder
    of its own. */
struct MidiSyncEngine
{
    explicit MidiSyncEngine (const char* hostPath)
        : engine (folder.getFolder(), &noDevices, {}, juce::File (hostPath))
    {
    }

    /** The settings as the file on disk holds them. */
    juce::StringArray savedSettings() const
    {
        return SettingsFile::splitSettings (folder.getFolder().getChildFile (SettingsFile::fileName).loadFileAsString());
    }

    TemporaryFolder folder;
    VirtualMidiBackend noDevices;
    MidiCntrState engine;
};

struct MidiSyncTest : public ::testing::Test
{
    TestSkinImages images;
    SkinImages::ScopedOverride use { images };
};

bool midiSyncHasTextIn (const juce::Image& image, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.6f)
                return true;

    return false;
}

const juce::Rectangle<int> midiSyncBufferRangeCaption { 145, 30, 68, 13 };
} // namespace

TEST_F (MidiSyncTest, ShowsTheRateTheModeAndTheSliderByHost)
{
    struct Case
    {
        const char* hostPath;
        int mode; // set on the engine; -1 keeps the start-up mode
        int sampleRateIndex;
        int delayIndex, delay;
        bool modeShown;
        const char* modeText;
        bool sliderShown;
        const char* rateText;
        float sliderValue;
    };

    const Case cases[] = {
        { midiSyncOtherPath, -1, 1, 1, 37, false, "", true, "48000 Hz", 37.0f },
        { midiSyncOtherPath, -1, 0, 0, 5, false, "", true, "44100 Hz", 5.0f },
        { midiSyncOtherPath, -1, 5, 5, 1500, false, "", true, "192000 Hz", 1000.0f },
        { midiSyncOtherPath, -1, 3, 6, 80, false, "", true, "96000 Hz", 0.0f },
        // A first start under Logic is MEDIUM: no slider.
        { midiSyncLogicPath, -1, 1, 6, 120, true, "MEDIUM", false, "48000 Hz", 120.0f },
        { midiSyncLogicPath, 401, 2, 6, 120, true, "SMALL", false, "88200 Hz", 120.0f },
        { midiSyncLogicPath, 403, 4, 6, 120, true, "LARGE", false, "176400 Hz", 120.0f },
        { midiSyncLogicPath, 400, 1, 1, 55, true, "USER", true, "48000 Hz", 0.0f },
        { midiSyncLogicPath, 400, 1, 6, 120, true, "USER", true, "48000 Hz", 120.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.hostPath) + " " + c.modeText + " " + c.rateText);
        MidiSyncEngine started (c.hostPath);
        auto& engine = started.engine;
        engine.sampleRateIndex = c.sampleRateIndex;
        engine.latency.setUserDelay (c.delayIndex, c.delay);
        if (c.mode >= 0)
            engine.latency.setLatencyMode (c.mode);

        MIDI_Sync panel (engine);
        panel.setBounds (20, 290, 310, 80);

        EXPECT_EQ (panel.modeLabel.isVisible(), c.modeShown);
        EXPECT_EQ (panel.modeLabel.text, c.modeText);
        EXPECT_EQ (panel.delaySlider.isVisible(), c.sliderShown);
        EXPECT_EQ (panel.delayLabel.isVisible(), c.sliderShown);
        EXPECT_EQ (panel.rateLabel.text, c.rateText);
        EXPECT_TRUE (panel.rateLabel.isVisible());
        EXPECT_EQ (panel.delaySlider.value, c.sliderValue);
        EXPECT_EQ (midiSyncHasTextIn (snapshot (panel), midiSyncBufferRangeCaption), c.modeShown);
    }
}

TEST_F (MidiSyncTest, LayoutAndTexts)
{
    MidiSyncEngine started (midiSyncLogicPath);
    MIDI_Sync panel (started.engine);

    EXPECT_EQ (panel.rateLabel.getBounds(), juce::Rectangle<int> (76, 30, 60, 14));
    EXPECT_EQ (panel.modeLabel.getBounds(), juce::Rectangle<int> (216, 30, 60, 14));
    EXPECT_EQ (panel.delayLabel.getBounds(), juce::Rectangle<int> (26, 48, 150, 24));
    EXPECT_EQ (panel.delaySlider.getBounds(), juce::Rectangle<int> (76, 50, 200, 18));
    EXPECT_EQ (panel.delayLabel.getText(), "Delay:");

    for (auto* label : { &panel.rateLabel, &panel.modeLabel })
    {
        EXPECT_EQ (label->backgroundMode, StsLabel::filledBackground);
        EXPECT_EQ (label->fontHeight, 12.0f);
        EXPECT_EQ (label->backgroundColour, juce::Colour (0xff282828));
        EXPECT_EQ (label->outlineColour, juce::Colour (0xff575757));
    }

    const char* rates[] = { "44100 Hz", "48000 Hz", "88200 Hz", "96000 Hz", "176400 Hz", "192000 Hz", "", "" };
    for (int i = -1; i < 7; ++i)
        EXPECT_EQ (MIDI_Sync::rateText (i), rates[i < 0 ? 7 : i]) << i;

    const std::pair<int, const char*> modes[] = { { 400, "USER" }, { 401, "SMALL" }, { 402, "MEDIUM" }, { 403, "LARGE" }, { 0, "" }, { 404, "" }, { 399, "" } };
    for (const auto& [mode, text] : modes)
        EXPECT_EQ (MIDI_Sync::modeText (mode), text) << mode;
}

// Under Logic a mode pick takes effect and saves item 17 (and USER's reset
// delay, item 18) at once; the slider then sets USER's own delay.
TEST_F (MidiSyncTest, LogicModePicksAndTheUserDelayReachTheEngineAndTheFile)
{
    MidiSyncEngine started (midiSyncLogicPath);
    auto& engine = started.engine;
    engine.sampleRateIndex = 1;
    engine.latency.setUserDelay (6, 77);
    engine.settings.set (18, "77");
    MIDI_Sync panel (engine);
    ChangeCounter changes;
    panel.addChangeListener (&changes);

    struct Step
    {
        int pick; // a mode, or -1: the slider moves to sliderValue
        float sliderValue;
        int mode;
        bool sliderShown;
        int sendLatency; // at 48000 Hz
        const char* item17;
        const char* item18;
        int changeMessages;
    };

    const Step steps[] = {
        { 401, 0.0f, 401, false, 62, "401", "77", 1 },
        { 0, 0.0f, 401, false, 62, "401", "77", 0 }, // dismissed
        { 403, 0.0f, 403, false, 128, "403", "77", 1 },
        { 400, 0.0f, 400, true, 0, "400", "0", 1 },
        { -1, 120.7f, 400, true, 120, "400", "120", 1 },
        { 402, 0.0f, 402, false, 64, "402", "120", 1 },
        // A slider step in another mode (a host's automation of the panel
        // would do it) means USER.
        { -1, 33.0f, 400, true, 33, "400", "33", 1 },
    };

    for (const auto& s : steps)
    {
        SCOPED_TRACE (juce::String (s.pick) + " " + juce::String (s.sliderValue));
        changes.count = 0;

        if (s.pick >= 0)
        {
            panel.modePicked (s.pick);
        }
        else
        {
            panel.delaySlider.value = s.sliderValue;
            panel.changeListenerCallback (&panel.delaySlider);
        }

        pumpMessages (10);
        EXPECT_EQ (changes.count, s.changeMessages);
        EXPECT_EQ (panel.getMode(), s.mode);
        EXPECT_EQ (panel.modeLabel.text, MIDI_Sync::modeText (s.mode));
        EXPECT_EQ (panel.delaySlider.isVisible(), s.sliderShown);
        EXPECT_EQ (engine.latency.getLatencyMode(), s.mode);
        EXPECT_EQ (engine.sendLatency(), s.sendLatency);

        const auto saved = started.savedSettings();
        if (s.changeMessages > 0)
        {
            EXPECT_EQ (saved, engine.settings.getItems());
            EXPECT_EQ (saved[17], s.item17);
            EXPECT_EQ (saved[18], s.item18);
        }
    }

    // The per-rate delays were never touched.
    EXPECT_EQ (engine.settings.get (12), "0");
}

// Under another host the slider sets the current rate's delay and saves
// only that item; Logic's mode item stays as saved, and there is no mode.
TEST_F (MidiSyncTest, OtherHostsSliderSetsTheRatesDelayAndLeavesLogicsMode)
{
    MidiSyncEngine started (midiSyncOtherPath);
    auto& engine = started.engine;
    engine.sampleRateIndex = 3;
    engine.latency.setUserDelay (3, 5);
    MIDI_Sync panel (engine);
    ASSERT_TRUE (panel.delaySlider.isVisible());

    // The "+" button held for two steps of 100 ms.
    auto& slider = panel.delaySlider;
    slider.mouseDown (mouseAt (slider, 195.0f, 9.0f));
    EXPECT_EQ (slider.getTimerInterval(), RateSlider::stepIntervalMs);
    slider.timerCallback();
    slider.timerCallback();
    slider.mouseUp (mouseAt (slider, 195.0f, 9.0f));
    pumpMessages (20);

    EXPECT_EQ (panel.getUserDelay (3), 7);
    EXPECT_EQ (engine.latency.getUserDelays()[3], 7);
    EXPECT_EQ (engine.sendLatency(), 7);
    EXPECT_EQ (engine.latency.getLatencyMode(), 0);

    const auto saved = started.savedSettings();
    EXPECT_EQ (saved, engine.settings.getItems());
    EXPECT_EQ (saved[14], "7");
    EXPECT_EQ (saved[17], "402");

    // No mode to pick under this host.
    panel.modePicked (401);
    EXPECT_EQ (engine.latency.getLatencyMode(), 0);
    EXPECT_EQ (panel.getMode(), 0);
    EXPECT_EQ (engine.settings.get (17), "402");
}

// Run as a copy named like a host (below), the panel follows what this
// process is taken for, with the engine's default host.
TEST (MidiSyncProbe, FollowsTheHostOfThisProcess)
{
    const bool expectLogic = juce::SystemStats::getEnvironmentVariable ("TAMRO_MIDISYNC_LOGIC", "0") == "1";
    TestSkinImages images;
    SkinImages::ScopedOverride use { images };
    TemporaryFolder folder;
    VirtualMidiBackend noDevices;
    MidiCntrState engine (folder.getFolder(), &noDevices);

    MIDI_Sync panel (engine);
    EXPECT_EQ (panel.isHostLogic(), expectLogic);
    EXPECT_EQ (panel.modeLabel.isVisible(), expectLogic);
    EXPECT_EQ (panel.modeLabel.text, expectLogic ? "MEDIUM" : "");
    EXPECT_EQ (panel.delaySlider.isVisible(), ! expectLogic);
}

TEST (MidiSyncHosts, ACopyRunAsLogicShowsTheModeAndAnotherDoesNot)
{
    runCopyOfThisProgram ("Logic Pro X", "TAMRO_MIDISYNC_LOGIC", "1", "MidiSyncProbe.*", 1);
    runCopyOfThisProgram ("tamrohost", "TAMRO_MIDISYNC_LOGIC", "0", "MidiSyncProbe.*", 1);
}

// Pop-up menus need a display: run under xvfb-run.
TEST_F (MidiSyncTest, TheModeLabelOpensTheModeMenuAndTheRateLabelNothing)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";

    // The label's menu opens while the message loop runs, and is checked
    // after: JUCE closes a menu of a process that is not the foreground one
    // at its timer's first tick.
    if (ranOnADisplayOfItsOwn())
        return;

    const ForegroundWindow foreground;
    ASSERT_TRUE (foreground.isForeground());

    MidiSyncEngine started (midiSyncLogicPath);
    auto panel = std::make_unique<MIDI_Sync> (started.engine);
    ChangeCounter changes;
    panel->addChangeListener (&changes);

    // A loaded machine may take a while to bring a menu's window up.
    auto& desktop = juce::Desktop::getInstance();
    const auto waitForAMenuOver = [&desktop] (int windowsBefore)
    {
        pumpMessagesUntil ([&]
                           { return desktop.getNumComponents() > windowsBefore; });
    };

    int windowsBefore = desktop.getNumComponents();
    panel->rateLabel.mouseDown (mouseAt (panel->rateLabel, 30.0f, 7.0f));
    pumpMessages (20);
    EXPECT_EQ (desktop.getNumComponents(), windowsBefore);
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());

    windowsBefore = desktop.getNumComponents();
    panel->modeLabel.mouseDown (mouseAt (panel->modeLabel, 30.0f, 7.0f));
    waitForAMenuOver (windowsBefore);
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    pumpMessages (20);
    EXPECT_EQ (changes.count, 0); // dismissed: nothing picked
    EXPECT_EQ (started.engine.latency.getLatencyMode(), LatencySettings::mediumMode);

    // The panel goes while its menu is open: the menu's answer finds nothing.
    windowsBefore = desktop.getNumComponents();
    panel->showModeMenu();
    waitForAMenuOver (windowsBefore);
    panel.reset();
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    pumpMessages (20);
    EXPECT_EQ (started.engine.latency.getLatencyMode(), LatencySettings::mediumMode);
}
