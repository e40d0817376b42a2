#include "editor/MainComp.h"
#include "editor/VanticAudioProcessorEditor.h"
#include "plugin/VanticAudioProcessor.h"
#include "standins/VirtualMidiBackend.h"
#include "support/EngineNotes.h"
#include "support/EnginePorts.h"
#include "support/InstrumentEmulator.h"
#include "support/InstrumentFlood.h"
#include "support/MessagePump.h"
#include "support/ProcessorHarness.h"
#include "support/Watchdog.h"
#include "support/WidgetEvents.h"
#include "tests/support/SanitizedBuild.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <thread>
#include <utility>
#include <vector>

// The editor is a view the host opens and closes at will: fifty windows come
// and go while the instrument floods the input and the host plays and
// automates on its audio thread. Nothing may crash, race, stay registered
// with the engine or leave a note sounding at the instrument.
namespace
{
constexpr int lifetimeCycles = 50;
constexpr double lifetimeRate = 48000.0;
constexpr int lifetimeBlockSize = 512;
constexpr int lifetimeWatchdogSeconds = 300;

// The editors play on a channel of their own, so that each editor's notes
// can be checked when it has gone: a note left sounding by one editor must
// not hide behind a later editor's release of the same note.
constexpr int lifetimeEditorChannel = 16;
constexpr int lifetimeHostChannels = 15;

// Sent on the editors' channel after each editor has gone, to mark where
// the next editor's notes begin; no editor plays this high.
constexpr int lifetimeMarkerNote = 127;

// The instrumented builds run many times slower; a thinner flood keeps the
// same mix without the input falling far behind.
constexpr int lifetimeFloodPauseMs = sanitizedBuild ? 4 : 1;

class EditorLifetimeSoak : public ::testing::Test
{
protected:
    EditorLifetimeSoak()
    {
        auto& engine = harness.create (&backend).engine;
        openVirtualInstrumentPorts (backend, engine);

        processor().setRateAndBufferSizeDetails (lifetimeRate, lifetimeBlockSize);
        processor().prepareToPlay (lifetimeRate, lifetimeBlockSize);

        EXPECT_TRUE (backend.waitUntilDelivered ("tamro-out", hangLimitMilliseconds));
        backend.clearRecordedBlocks ("tamro-out");
        instrument.clearRecords();
    }

    VanticAudioProcessor& processor() { return *harness.processor; }

    /** Every message sent to the instrument since the last call. */
    std::vector<std::vector<uint8_t>> takeSent() { return takeSentToInstrument (backend, instrument); }

    VirtualMidiBackend backend; // outlives the processor
    ProcessorHarness harness;
    InstrumentEmulator instrument { backend, "tamro-out", "tamro-in" };
};

/** A drag of a wheel by the mouse, as far as dy and back up to rest. */
void lifetimeDragWheel (WheelCnt& wheel, float dy)
{
    wheel.mouseDown (WidgetEvents::mouseAt (wheel, 10.0f, 50.0f));
    wheel.mouseDrag (WidgetEvents::mouseAt (wheel, 10.0f, 50.0f + dy));
    wheel.mouseUp (WidgetEvents::mouseAt (wheel, 10.0f, 50.0f + dy));
}

/** Returns once the message thread has come round to a message posted now,
    or once the test stops. The host's thread and the flood wait for it after
    each block and burst: on a loaded machine, where the message thread gets
    less of the processor, they slow down with it rather than bury it (the
    engine drops a status older than 500 ms, and each editor waits for the
    instrument's answer among them). */
void lifetimeWaitForMessageThread (const std::atomic<bool>& stop)
{
    auto cameRound = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([cameRound]
                                     { *cameRound = true; });

    while (! *cameRound && ! stop)
        juce::Thread::sleep (1);
}
} // namespace

TEST_F (EditorLifetimeSoak, FiftyEditorsComeAndGoWhileTheInstrumentFloodsAndTheHostPlays)
{
    // Each editor that comes and goes is a step: a loaded machine takes
    // longer over the fifty, not over one.
    Watchdog watchdog ("EditorLifetimeSoak", lifetimeWatchdogSeconds);

    auto& engine = processor().engine;
    engine.forwardHostMidi = true;
    engine.copyInstrumentMidiToHost = true;

    std::atomic<bool> stop { false };
    std::atomic<int> blocksRun { 0 }, floodSent { 0 };

    // The host's audio thread: automation inside the callback, as JUCE's
    // VST3 and LV2 wrappers deliver it, then the block with the host's notes.
    std::thread audioThread ([&]
                             {
                                 juce::AudioBuffer<float> audio (2, lifetimeBlockSize);
                                 juce::MidiBuffer midi;
                                 midi.ensureSize (4096);
                                 std::mt19937 random (1234);
                                 std::uniform_int_distribution<int> row (0, processor().getNumParameters() - 1);
                                 std::uniform_real_distribution<float> value (0.0f, 1.0f);

                                 for (int block = 0; ! stop; ++block)
                                 {
                                     for (int i = 0; i < 4; ++i)
                                         processor().setParameter (row (random), value (random));

                                     const int channel = 1 + block % lifetimeHostChannels;
                                     midi.clear();
                                     midi.addEvent (juce::MidiMessage::noteOn (channel, block % 128, (juce::uint8) 100), 0);
                                     midi.addEvent (juce::MidiMessage::controllerEvent (channel, 1, block % 128), 100);
                                     midi.addEvent (juce::MidiMessage::pitchWheel (channel, (block * 37) % 16384), 300);
                                     midi.addEvent (juce::MidiMessage::noteOff (channel, block % 128), 511);

                                     processor().processBlock (audio, midi);
                                     blocksRun = block + 1;
                                     juce::Thread::sleep (1);
                                     lifetimeWaitForMessageThread (stop);
                                 } });

    std::thread floodThread ([&]
                             {
                                 std::mt19937 random (99);

                                 while (! stop)
                                 {
                                     for (const auto& message : InstrumentFlood::burst (random))
                                         if (instrument.sendToPlugin (message))
                                             ++floodSent;

                                     juce::Thread::sleep (lifetimeFloodPauseMs);
                                     lifetimeWaitForMessageThread (stop);
                                 } });

    int listenersWhileOpen = 0, listenersLeftBehind = 0, drainedCycles = 0;

    for (int cycle = 0; cycle < lifetimeCycles; ++cycle)
    {
        watchdog.progressed();
        engine.currentChannel = lifetimeEditorChannel;
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor().createEditor());
        auto* window = dynamic_cast<VanticAudioProcessorEditor*> (editor.get());
        ASSERT_NE (window, nullptr);
        auto& main = window->getMainComp();
        listenersWhileOpen += engine.stateListenerCount() == 1 ? 1 : 0;

        // The drain: the identity answer to the new editor's request shows
        // in the footer, whatever else the queues hold.
        drainedCycles += pumpMessagesUntil ([&]
                                            { return main.getFooter()->getText().endsWith ("ON-LINE"); })
                             ? 1
                             : 0;

        // The About overlay: the first editor opens it itself; a click
        // closes it, and every third editor goes with it still open.
        if (! main.isAboutShowing())
            main.showPage (MainComp::aboutPage, true, 0, 0, MainComp::firstAboutMs);

        if (cycle % 3 != 1)
        {
            auto* about = main.getAboutOverlay();
            ASSERT_NE (about, nullptr);
            about->mouseDown (WidgetEvents::mouseAt (*about, 100.0f, 100.0f));
            EXPECT_TRUE (pumpMessagesUntil ([&]
                                            { return ! main.isAboutShowing(); }));
        }

        // The keyboard: pulled up, a key pressed, both wheels moved. Every
        // other editor goes while its key still sounds.
        main.runTopBarCommand (MainComp::keysCommand);
        auto* keyboard = main.getKeyboard();
        EXPECT_TRUE (keyboard->isVisible());

        auto& pad = keyboard->getPad().getOverlay();
        const auto keyX = 30.0f + (float) ((cycle * 37) % 600);
        pad.mouseDown (WidgetEvents::mouseAt (pad, keyX, 120.0f));
        lifetimeDragWheel (keyboard->getModWheel(), -20.0f - (float) (cycle % 10));
        lifetimeDragWheel (keyboard->getPitchWheel(), 15.0f);

        // The note player: Z plays, and its letter coming up releases it,
        // except in every fourth editor.
        auto& player = main.getFooter()->getNotePlayer();
        EXPECT_TRUE (player.keyPressed (juce::KeyPress ('Z')));

        pumpMessages (20);

        if (cycle % 2 == 0)
            pad.mouseUp (WidgetEvents::mouseAt (pad, keyX, 120.0f));
        if (cycle % 4 != 3)
            player.keyStateChanged (false);

        // Now and then a full paint of what the window shows, with the engine
        // moving under it (a paint costs the sanitized builds much).
        if (cycle % 5 == 0)
        {
            const auto picture = window->createComponentSnapshot (window->getLocalBounds(), true, 1.0f);
            EXPECT_TRUE (picture.isValid());
        }

        if (cycle % 5 == 4)
            main.runTopBarCommand (MainComp::keysCommand);

        pumpMessages (10);
        editor.reset();
        listenersLeftBehind += engine.stateListenerCount();
        engine.sendNoteOff (lifetimeEditorChannel, lifetimeMarkerNote);
    }

    // The host and the instrument go on with no editor open: a few blocks
    // and a burst more, however long the machine takes to run them.
    const int blocksAtClose = blocksRun.load(), floodAtClose = floodSent.load();
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return blocksRun.load() > blocksAtClose + 2 && floodSent.load() > floodAtClose; }));
    stop = true;
    audioThread.join();
    floodThread.join();

    EXPECT_TRUE (backend.waitUntilInputIdle ("tamro-in", hangLimitMilliseconds));
    EXPECT_TRUE (backend.waitUntilDelivered ("tamro-out", hangLimitMilliseconds));
    pumpMessages (50);

    EXPECT_EQ (listenersWhileOpen, lifetimeCycles);
    EXPECT_EQ (listenersLeftBehind, 0);
    EXPECT_EQ (engine.stateListenerCount(), 0);
    EXPECT_EQ (drainedCycles, lifetimeCycles);
    EXPECT_GT (blocksRun.load(), 0);
    EXPECT_GT (floodSent.load(), 0);

    // Nobody drained the queues since the last editor closed.
    const auto status = engine.takeStatusEvents();
    const auto parameters = engine.takeParameterEvents();
    EXPECT_GT (status.size(), 0u);
    EXPECT_LE (status.size(), (size_t) EngineQueues::QueueLimit);
    EXPECT_LE (parameters.size(), (size_t) EngineQueues::QueueLimit);

    // Each note-on has its note-off: the host's, and the keyboard's and the
    // note player's, each editor's before it had gone, also when it went
    // with a note held.
    std::vector<EngineNotes::Note> hostNotes, editorNotes;
    int editorsChecked = 0;

    for (const auto& note : EngineNotes::notesIn (takeSent()))
    {
        if (note.channel != lifetimeEditorChannel)
        {
            hostNotes.push_back (note);
        }
        else if (note == EngineNotes::off (lifetimeEditorChannel, lifetimeMarkerNote))
        {
            EXPECT_GE (editorNotes.size(), 4u) << "editor " << editorsChecked;
            EXPECT_EQ (EngineNotes::stillSounding (editorNotes), (std::vector<std::pair<int, int>> {})) << "editor " << editorsChecked;
            editorNotes.clear();
            ++editorsChecked;
        }
        else
        {
            editorNotes.push_back (note);
        }
    }

    EXPECT_EQ (editorsChecked, lifetimeCycles);
    EXPECT_GT (hostNotes.size(), 0u);
    EXPECT_TRUE (EngineNotes::stillSounding (hostNotes).empty());
}
