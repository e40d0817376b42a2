#include "editor/MainComp.h"
#include "editor/VanticAudioProcessorEditor.h"
#include "plugin/VanticAudioProcessor.h"
#include "standins/VirtualMidiBackend.h"
#include "support/EnginePorts.h"
#include "support/InstrumentEmulator.h"
#include "support/InstrumentFlood.h"
#include "support/MessagePump.h"
#include "support/ProcessorHarness.h"
#include "support/Watchdog.h"
#include "tests/support/SanitizedBuild.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <thread>

// The pages are switched by the tabs while the instrument floods the input:
// every switch parks one page and shows another, while the drain routes the
// flood's rows and wheels to whichever pages are open at that moment.
namespace
{
constexpr int pageSwitchCount = 100;
constexpr int pageSwitchWatchdogSeconds = 300;
constexpr int pageSwitchFloodPauseMs = sanitizedBuild ? 4 : 1;

// The tabs in turn; the last switch lands on CONTROLS.
constexpr int pageSwitchTabs[] = { MainComp::programCommand, MainComp::multiCommand, MainComp::mixerCommand, MainComp::controlsCommand };
} // namespace

TEST (EditorPageSwitchSoak, AHundredTabSwitchesUnderAnInstrumentFloodLeaveTheLastPageShown)
{
    const Watchdog watchdog ("EditorPageSwitchSoak", pageSwitchWatchdogSeconds);

    VirtualMidiBackend backend;
    ProcessorHarness harness;
    auto& engine = harness.create (&backend).engine;
    openVirtualInstrumentPorts (backend, engine);
    InstrumentEmulator instrument (backend, "tamro-out", "tamro-in");
    engine.editorOpenedBefore = true; // no About over the pages

    std::unique_ptr<juce::AudioProcessorEditor> editor (harness.processor->createEditor());
    auto* window = dynamic_cast<VanticAudioProcessorEditor*> (editor.get());
    ASSERT_NE (window, nullptr);
    auto& main = window->getMainComp();

    std::atomic<bool> stop { false };
    std::atomic<int> floodSent { 0 };
    std::thread floodThread ([&]
                             {
                                 std::mt19937 random (2020);
                                 while (! stop)
                                 {
                                     for (const auto& message : InstrumentFlood::burst (random))
                                         if (instrument.sendToPlugin (message))
                                             ++floodSent;
                                     juce::Thread::sleep (pageSwitchFloodPauseMs);
                                 } });

    for (int i = 0; i < pageSwitchCount; ++i)
    {
        const int tab = pageSwitchTabs[i % 4];
        main.runTopBarCommand (tab);
        if (tab == MainComp::mixerCommand)
        {
            EXPECT_TRUE (main.isMixerShown() && ! main.isControlsShown()) << "switch " << i;
        }
        if (tab == MainComp::controlsCommand)
        {
            EXPECT_TRUE (main.isControlsShown() && ! main.isMixerShown()) << "switch " << i;
        }
        pumpMessages (5 + i % 7);
    }

    stop = true;
    floodThread.join();
    EXPECT_GT (floodSent.load(), 0);
    EXPECT_TRUE (backend.waitUntilInputIdle ("tamro-in", hangLimitMilliseconds));
    pumpMessages (100);

    // The drain kept up: far from full, the queues hold no more than the
    // last poll's worth.
    const auto statusLeft = engine.takeStatusEvents().size();
    const auto parametersLeft = engine.takeParameterEvents().size();
    EXPECT_LT (statusLeft, (size_t) EngineQueues::QueueLimit / 4);
    EXPECT_LT (parametersLeft, (size_t) EngineQueues::QueueLimit / 4);

    EXPECT_TRUE (main.isControlsShown());
    EXPECT_FALSE (main.isMixerShown());
    EXPECT_FALSE (main.isProgramShown());
    ASSERT_NE (main.getControlsPage(), nullptr);
    EXPECT_TRUE (main.getControlsPage()->isVisible());
    EXPECT_EQ (main.getControlsPage()->getBounds(), juce::Rectangle<int> (MainComp::woodWidth, MainComp::headerHeight, main.getWidth() - 32, main.getHeight() - 84));
    EXPECT_EQ (main.getControlsPage()->getShownChannel(), 0);

    editor.reset();
    EXPECT_EQ (engine.stateListenerCount(), 0);
}
