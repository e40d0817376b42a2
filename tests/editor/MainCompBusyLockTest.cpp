#include "editor/MainComp.h"

#include "engine/MidiCntrState.h"
#include "plugin/VanticAudioProcessor.h"
#include "tests/support/ParameterRows.h"
#include "tests/support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <thread>

// The host's automation never waits for the engine lock: when another
// thread holds it, the event is kept aside, and the editor, which the engine
// cannot tell without the lock, finds it at its next poll.
TEST (MainCompBusyLock, AnEventKeptWhileTheLockWasHeldIsDrawnByTheNextPoll)
{
    ProcessorHarness harness;
    auto& processor = harness.create();
    auto& engine = processor.engine;
    engine.editorOpenedBefore = true; // no About over the mixer

    MainComp comp (processor);
    engine.addStateListener (&comp);
    comp.setSize (MainComp::defaultWidth, MainComp::defaultHeight);
    comp.handleAsyncUpdate(); // what the opening queued
    comp.pollFlaggedUpdate();

    constexpr int channel = 3;
    const int row = levelRow (channel);
    auto& level = comp.getMixerPage()->strip (channel).control (MixerRow::level);
    const int value = level.getValue() == 6 ? 7 : 6;

    juce::WaitableEvent held, release;
    std::thread holder ([&]
                        {
                            const juce::ScopedLock sl (engine.engineLock);
                            held.signal();
                            release.wait(); });
    held.wait();

    processor.setParameter (row, processor.normalisedValue (row, value));
    EXPECT_NE (level.getValue(), value);

    release.signal();
    holder.join();

    // One poll, no waiting.
    comp.pollFlaggedUpdate();
    EXPECT_EQ (level.getValue(), value);
    EXPECT_FALSE (engine.hasKeptParameterEvents());
}
