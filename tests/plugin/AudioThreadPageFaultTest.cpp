#include "plugin/VanticAudioProcessor.h"
#include "tests/support/ProcessorHarness.h"
#include "tests/support/SanitizedBuild.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sys/resource.h>
#include <thread>

// The first write to a page of fresh memory faults, and the system then
// finds and clears a page: a wait the audio thread must never take. The
// queues it pushes to are left untouched until the processor is prepared.
namespace
{
long minorFaultsOfThisThread()
{
    rusage usage {};
    getrusage (RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

/** One output whose opening waits for the test: the thread that opens it
    holds the ports' lock for as long as the test wants. Its port only
    counts, without allocating. */
class HeldOpenBackend : public MidiBackend
{
public:
    struct Output : public MidiOutputPort
    {
        void startBackgroundThread() override {}
        void sendBlockOfMessages (const juce::MidiBuffer&, double, double) override {}
    };

    juce::Array<juce::MidiDeviceInfo> getAvailableInputs() override { return {}; }
    juce::Array<juce::MidiDeviceInfo> getAvailableOutputs() override { return { juce::MidiDeviceInfo ("Held", "held") }; }
    std::unique_ptr<MidiInputPort> openInput (const juce::String&, juce::MidiInputCallback&) override { return nullptr; }

    std::unique_ptr<MidiOutputPort> openOutput (const juce::String&) override
    {
        if (holdOpens)
        {
            opening = true;
            release.wait();
        }

        return std::make_unique<Output>();
    }

    std::atomic<bool> holdOpens { false }, opening { false };
    juce::WaitableEvent release;
};

/** A processor as a host has it once it prepared it to play. */
struct PreparedProcessor
{
    PreparedProcessor()
    {
        auto& engine = harness.create (&backend).engine;
        engine.ports->updateDeviceList (false);
        engine.openPort (false, 0);
        harness.processor->setRateAndBufferSizeDetails (48000.0, 512);
        harness.processor->prepareToPlay (48000.0, 512);
    }

    HeldOpenBackend backend; // outlives the processor
    ProcessorHarness harness;
};

void waitFor (const std::atomic<bool>& flag)
{
    while (! flag)
        std::this_thread::yield();
}

/** The pushes of an audio thread (and of the MIDI input thread, for the
    host's changes), each queue filled whole, on a thread of their own: the
    minor page faults the pushes took there. The engine's lock is free for
    the queued events, then the test holds it while the ports' lock is held
    by a thread that opens the output: the host's automation is then kept
    and the blocks sent wait in the ports' queue. */
long faultsOfPushesFillingEveryQueue (PreparedProcessor& subject)
{
    auto& engine = subject.harness.processor->engine;
    std::atomic<bool> eventsPushed { false }, locksHeld { false };
    long faults = 0;

    std::thread audioThread ([&]
                             {
                                 // Its stack's pages, before the count begins.
                                 volatile char stack[256 * 1024];
                                 for (size_t i = 0; i < sizeof (stack); i += 1024)
                                     stack[i] = 0;

                                 const MIDI_PORTS_Control::NonBlockingSends audio;
                                 const auto before = minorFaultsOfThisThread();

                                 for (int i = 0; i < EngineQueues::QueueLimit; ++i)
                                 {
                                     engine.pushStatusEvent (0x09000000 | i);
                                     engine.pushParameterEventWithoutWaiting (i % 2000, i);
                                 }

                                 for (int i = 0; i < HostChangeQueue::capacity; ++i)
                                     engine.queueHostParameterChange (i % 2000, i);

                                 auto counted = minorFaultsOfThisThread() - before;
                                 eventsPushed = true;
                                 waitFor (locksHeld);
                                 const auto beforeHeld = minorFaultsOfThisThread();

                                 for (int i = 0; i < EngineQueues::QueueLimit; ++i)
                                     engine.pushParameterEventWithoutWaiting (i % 2000, i);

                                 const uint8_t noteOn[] = { 0x90, 60, 100 };
                                 for (int i = 0; i < MIDI_PORTS_Control::sendQueueCapacity; ++i)
                                     engine.ports->sendNow (noteOn, 3);

                                 counted += minorFaultsOfThisThread() - beforeHeld;
                                 faults = counted; });

    waitFor (eventsPushed);
    engine.engineLock.enter();
    subject.backend.holdOpens = true;
    std::thread opener ([&]
                        { engine.ports->openOutput (0); });
    waitFor (subject.backend.opening);
    locksHeld = true;
    audioThread.join();

    subject.backend.release.signal();
    opener.join();
    engine.engineLock.exit();
    return faults;
}
} // namespace

TEST (AudioThreadPageFaults, PushesIntoEveryQueueAfterPrepareTakeNone)
{
    if (sanitizedBuild)
        GTEST_SKIP() << "the sanitizers' shadow memory faults on its own";

    // The same pushes on another processor first, so that this program's
    // code and the thread's first steps have their pages already.
    PreparedProcessor warmUp, subject;
    faultsOfPushesFillingEveryQueue (warmUp);

    EXPECT_EQ (faultsOfPushesFillingEveryQueue (subject), 0);
}
