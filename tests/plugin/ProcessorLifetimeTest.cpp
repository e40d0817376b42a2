#include "plugin/VanticAudioProcessor.h"
#include "standins/VirtualMidiBackend.h"
#include "tests/support/InstrumentEmulator.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ParameterRows.h"
#include "tests/support/StandInMidiDevices.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

// JUCE's LV2 wrapper creates and deletes the processor on the host's thread
// while JUCE's message thread runs the processor's callbacks.
namespace
{
/** A host that takes its time over each value it is told of, on the
    message thread, inside the processor's change callback. */
struct SlowHost : public juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override
    {
        ++values;
        std::this_thread::sleep_for (std::chrono::microseconds (200));
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::atomic<int> values { 0 };
};

struct ProcessorLifetime : public ::testing::Test
{
    ProcessorLifetime()
    {
        backend.addOutput ("Tamro MIDI", "tamro-out");
        backend.addInput ("Tamro MIDI", "tamro-in");

        // Saved ports: every processor opens them while it is being built.
        const auto first = create();
        first->engine.portNames.setName (0, "Tamro MIDI");
        first->engine.portNames.setName (1, "Tamro MIDI");
        first->engine.writePortNames();
    }

    std::unique_ptr<VanticAudioProcessor> create (MidiCntrState::Clock clock = {})
    {
        VanticAudioProcessor::EngineOptions options;
        options.dataFolder = folder.getFolder();
        options.midiBackend = &backend;
        options.clock = std::move (clock);
        return std::make_unique<VanticAudioProcessor> (options);
    }

    VirtualMidiBackend backend; // outlives every processor and engine
    TemporaryFolder folder;
    InstrumentEmulator instrument { backend, "tamro-out", "tamro-in" };
};

/** Keeps the message thread inside the first callback of ours that reaches
    it once armed: from the moment it is inside until the destroying thread
    has given up waiting for the message thread, and on until 3 s from its
    entry, which leaves a destructor that went on all the time it needs to
    free what the callback is in. */
struct LifetimeStall
{
    enum class Where
    {
        nowhere,
        hostListener,
        clock
    };

    void stayInsideIfArmedFor (Where where)
    {
        if (armed.load() != where || ! juce::MessageManager::existsAndIsCurrentThread() || entered.exchange (true))
            return;

        const auto entry = std::chrono::steady_clock::now();
        signal (inside);
        waitFor (givenUp);
        std::this_thread::sleep_until (entry + std::chrono::seconds (3));

        engineAliveOnLeaving = ! engineToken.expired();
        processorAliveOnLeaving = ! deleted.load();
    }

    void signal (std::atomic<bool>& flag)
    {
        {
            const std::lock_guard<std::mutex> hold (mutex);
            flag = true;
        }

        changed.notify_all();
    }

    void waitFor (const std::atomic<bool>& flag)
    {
        std::unique_lock<std::mutex> hold (mutex);
        changed.wait_for (hold, std::chrono::milliseconds (hangLimitMilliseconds), [&]
                          { return flag.load(); });
    }

    std::atomic<Where> armed { Where::nowhere };
    std::atomic<bool> entered { false }, inside { false }, givenUp { false }, deleted { false };
    std::atomic<bool> engineAliveOnLeaving { false }, processorAliveOnLeaving { false };

    /** Held by every copy of the engine's clock: expired once the engine is gone. */
    std::weak_ptr<int> engineToken;

    std::mutex mutex;
    std::condition_variable changed;
};

/** A host that the stall keeps on the message thread as it is told of a value. */
struct StalledHost : public juce::AudioProcessorListener
{
    explicit StalledHost (LifetimeStall& s)
        : stall (s)
    {
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override
    {
        stall.stayInsideIfArmedFor (LifetimeStall::Where::hostListener);
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    LifetimeStall& stall;
};

/** The program bank file: missing in a new folder until an engine's end
    writes it there. */
constexpr const char* lifetimeProbeWrittenLast = "O_ProgramData.dat";

/** An environment variable set, or with nullptr removed, while it exists. */
class LifetimeProbeVariable
{
public:
    LifetimeProbeVariable (const char* variableName, const char* value)
        : name (variableName)
    {
        if (const auto* before = std::getenv (name))
            previous = std::string (before);

        if (value != nullptr)
            setenv (name, value, 1);
        else
            unsetenv (name);
    }

    ~LifetimeProbeVariable()
    {
        if (previous.has_value())
            setenv (name, previous->c_str(), 1);
        else
            unsetenv (name);
    }

private:
    const char* name;
    std::optional<std::string> previous;

    JUCE_DECLARE_NON_COPYABLE (LifetimeProbeVariable)
};

/** Destroys the processor on a thread of its own while this thread, the
    message thread, waits for it and runs no message, as a host whose lock
    the message thread waits for: true when the destructor gave the message
    thread up. */
bool destroyedWhileTheMessageThreadWaits (std::unique_ptr<VanticAudioProcessor>& processor)
{
    bool gaveUp = false;
    processor->afterGivingUpTheMessageThread = [&gaveUp]
    { gaveUp = true; };

    std::thread hostThread ([&processor]
                            { processor.reset(); });
    hostThread.join();
    return gaveUp;
}
} // namespace

TEST_F (ProcessorLifetime, BuiltAndDestroyedOffTheMessageThreadWhileItsCallbacksRun)
{
    const Watchdog watchdog ("ProcessorLifetime", 600);
    SlowHost host;
    std::atomic<bool> stop { false }, done { false };
    std::atomic<int> cycles { 0 }, opened { 0 };

    // Controllers with changing values: each one is a host change for the
    // message thread to hand on.
    std::thread floodThread ([&]
                             {
                                 for (int i = 0; ! stop; ++i)
                                 {
                                     instrument.sendToPlugin ({ (uint8_t) (0xB0 | (i % 16)), (uint8_t) (1 + i % 8), (uint8_t) (i % 128) });

                                     if (i % 4 == 0)
                                         std::this_thread::sleep_for (std::chrono::milliseconds (1));
                                 } });

    std::thread hostThread ([&]
                            {
                                for (int i = 0; i < 200; ++i)
                                {
                                    auto processor = create();
                                    opened += processor->engine.ports->isInputOpen() ? 1 : 0;

                                    {
                                        // JUCE reads its listener list unlocked while it notifies.
                                        const juce::MessageManagerLock whileAdding;
                                        processor->addListener (&host);
                                    }

                                    // Posts the arrangement's sending to the message thread.
                                    processor->setCurrentProgram (i % 3);
                                    processor->setParameter (levelRow (i % 16), (float) (i % 7) / 7.0f);
                                    std::this_thread::sleep_for (std::chrono::milliseconds (i % 4));

                                    processor.reset();
                                    ++cycles;
                                }

                                done = true; });

    while (! done)
        pumpMessages (1);

    hostThread.join();
    stop = true;
    floodThread.join();
    pumpMessages (50);

    EXPECT_EQ (cycles.load(), 200);
    EXPECT_EQ (opened.load(), 200);
    EXPECT_GT (host.values.load(), 0) << "the message thread ran the change callback meanwhile";
}

TEST_F (ProcessorLifetime, DestroyingWhileTheMessageThreadWaitsForTheHostsLockFinishes)
{
    const Watchdog watchdog ("ProcessorLifetime", 60);

    // The host's thread holds a lock of the host's while it deletes the
    // processor; the message thread waits for that lock meanwhile.
    auto processor = create();
    std::mutex hostLock;
    std::atomic<bool> locked { false };

    std::thread hostThread ([&]
                            {
                                const std::lock_guard<std::mutex> hold (hostLock);
                                locked = true;
                                processor.reset(); });

    while (! locked)
        std::this_thread::yield();

    {
        const std::lock_guard<std::mutex> wait (hostLock);
    }

    hostThread.join();
    EXPECT_EQ (processor, nullptr);

    // The wait gave up: the engine went to the message thread, and goes
    // there before the fixture's devices and folder.
    EXPECT_TRUE (pumpQueuedMessages());
}

TEST_F (ProcessorLifetime, DeletedWhileTheMessageThreadIsBusyFreesNothingInUse)
{
    const Watchdog watchdog ("ProcessorLifetime", 120);

    struct Case
    {
        const char* callback;
        LifetimeStall::Where stalledIn;
        bool inTheProcessor; // else in the engine alone
        std::function<void (ProcessorLifetime&, VanticAudioProcessor&)> trigger; // on the destroying thread
    };

    const Case cases[] = {
        // A program's two halves: the callback reads the engine again after the first.
        { "the processor's change listener, telling the host of a program", LifetimeStall::Where::hostListener, true, [] (ProcessorLifetime& f, VanticAudioProcessor&)
          { f.instrument.sendToPlugin ({ 0xC0, 5 }); } },
        { "the processor's arrangement sender, telling the host of the playing mode", LifetimeStall::Where::hostListener, true, [] (ProcessorLifetime&, VanticAudioProcessor& p)
          { p.setCurrentProgram (1); } },
        { "the engine's input mute timer, reading the clock", LifetimeStall::Where::clock, false, [] (ProcessorLifetime&, VanticAudioProcessor& p)
          { p.engine.inputMute.start (1); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.callback);
        LifetimeStall stall;
        StalledHost host (stall);

        auto token = std::make_shared<int> (0);
        stall.engineToken = token;
        auto processor = create ([&stall, token = std::move (token)]
                                 {
                                     juce::ignoreUnused (token);
                                     stall.stayInsideIfArmedFor (LifetimeStall::Where::clock);
                                     return juce::Time::getMillisecondCounter(); });
        processor->addListener (&host);
        processor->afterGivingUpTheMessageThread = [&stall]
        { stall.signal (stall.givenUp); };

        std::thread hostThread ([&]
                                {
                                    stall.armed = c.stalledIn;
                                    c.trigger (*this, *processor);
                                    stall.waitFor (stall.inside);
                                    processor.reset();
                                    stall.deleted = true; });

        EXPECT_TRUE (pumpMessagesUntil ([&]
                                        { return stall.deleted.load(); }));
        hostThread.join();

        // What was handed to the message thread goes there, before the
        // fixture's devices and folder.
        EXPECT_TRUE (pumpMessagesUntil ([&]
                                        { return stall.engineToken.expired(); }))
            << "the engine is never destroyed";

        EXPECT_TRUE (stall.entered.load());
        EXPECT_TRUE (stall.givenUp.load()) << "the destructor held the message thread after all";
        EXPECT_TRUE (stall.engineAliveOnLeaving.load()) << "the engine was freed under the callback";

        if (c.inTheProcessor)
        {
            EXPECT_TRUE (stall.processorAliveOnLeaving.load()) << "the processor was freed under the callback";
        }
    }
}

// An engine that outlives its processor may be freed with JUCE's message
// queue at shut-down, after the queue's socket is closed: its MIDI input
// thread must then no longer reach it, nor post anything of its own.
TEST_F (ProcessorLifetime, AnEngineLeftToTheMessageThreadHearsNothingMoreFromTheInstrument)
{
    const Watchdog watchdog ("ProcessorLifetime", 120);

    // Borrowed by the engines below, which go before these.
    StandInMidiDevices juceDevices;
    JuceMidiBackend juceBackend (juceDevices);

    struct Case
    {
        const char* input;
        bool throughJuce;
    };

    const Case cases[] = {
        { "the virtual backend's input, on its own thread", false },
        { "the plug-in's JUCE backend, JUCE's reader having seen the input started", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.input);

        VanticAudioProcessor::EngineOptions options;
        options.dataFolder = folder.getFolder();
        options.midiBackend = c.throughJuce ? static_cast<MidiBackend*> (&juceBackend) : &backend;
        auto processor = std::make_unique<VanticAudioProcessor> (options);
        auto& engine = processor->engine;

        if (c.throughJuce)
        {
            engine.ports->updateDeviceList (true);
            engine.openPort (true, 0);
        }

        ASSERT_TRUE (engine.ports->isInputOpen());

        // What JUCE's reader calls: it reads the input as started before it
        // calls, and may call after the input was stopped.
        auto* juceReader = juceDevices.startedInput();
        ASSERT_EQ (juceReader != nullptr, c.throughJuce);
        const auto droppedBefore = juceBackend.getDroppedSysExMessages();

        // The engine stays, handed to the message thread.
        EXPECT_TRUE (destroyedWhileTheMessageThreadWaits (processor));
        engine.takeStatusEvents();

        if (c.throughJuce)
        {
            // A note, and a SysEx message past the limit, whose dropping
            // would post the reopening of the devices.
            const std::vector<uint8_t> runaway ((size_t) JuceMidiBackend::maxSysExSize + 2, 0x11);
            juceReader->handleIncomingMidiMessage (nullptr, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
            juceReader->handlePartialSysexMessage (nullptr, runaway.data(), (int) runaway.size(), 0.0);
            EXPECT_EQ (juceBackend.getDroppedSysExMessages(), droppedBefore) << "the input's callback still ran";
        }
        else
        {
            EXPECT_FALSE (instrument.sendToPlugin ({ 0x90, 60, 100 })) << "the input still runs";
            EXPECT_TRUE (backend.waitUntilInputIdle ("tamro-in", hangLimitMilliseconds));
        }

        EXPECT_TRUE (engine.takeStatusEvents().empty()) << "the engine still hears the instrument";

        // The engine goes on the message thread, before what it borrows.
        EXPECT_TRUE (pumpQueuedMessages());
    }
}

// Run on its own (by ctest) the probe leaves its engine to JUCE's shut-down
// as this process ends, where the sanitizers check what that frees; the test
// below runs it in processes of its own, once with the message that hands
// the engine to the message thread left in the queue, once where that
// message cannot be posted since the message loop was told to stop.
TEST (ProcessorLifetimeProbe, LeavesItsEngineWhereTheMessageNeverRuns)
{
    const Watchdog watchdog ("ProcessorLifetimeProbe", 60);
    const auto loopStopped = juce::SystemStats::getEnvironmentVariable ("TAMRO_LIFETIME_PROBE_STOPPED", "0") == "1";
    const juce::File folder (juce::SystemStats::getEnvironmentVariable ("TAMRO_LIFETIME_PROBE_FOLDER",
                                                                        juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {}) + "/ProcessorLifetimeProbe"));

    // Borrowed by an engine that may go as late as JUCE's shut-down.
    static VirtualMidiBackend backend;

    if (loopStopped)
        juce::MessageManager::getInstance()->stopDispatchLoop();

    VanticAudioProcessor::EngineOptions options;
    options.dataFolder = folder;
    options.midiBackend = &backend;
    auto processor = std::make_unique<VanticAudioProcessor> (options);

    EXPECT_TRUE (destroyedWhileTheMessageThreadWaits (processor));

    // Where the loop was told to stop, the message thread may still be in a
    // callback of the engine's, or come to one posted before: nothing of it
    // goes until JUCE shuts down.
    EXPECT_FALSE (folder.getChildFile (lifetimeProbeWrittenLast).existsAsFile()) << "the engine must be left to JUCE's shut-down";
}

TEST_F (ProcessorLifetime, AnEngineWhoseMessageNeverRunsGoesAtJucesShutDown)
{
    struct Case
    {
        const char* place;
        const char* loopStopped;
    };

    const Case cases[] = {
        { "with the queue, after JUCE's timer thread and desktop", "0" },
        { "among JUCE's objects deleted at shut-down, the message loop told to stop", "1" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.place);
        const TemporaryFolder probeFolder;

        juce::ChildProcess probe;
        bool started = false;

        {
            // The probe runs whole, whichever shard of the tests this is.
            const LifetimeProbeVariable variables[] = {
                { "TAMRO_LIFETIME_PROBE_STOPPED", c.loopStopped },
                { "TAMRO_LIFETIME_PROBE_FOLDER", probeFolder.getFolder().getFullPathName().toRawUTF8() },
                { "GTEST_TOTAL_SHARDS", nullptr },
                { "GTEST_SHARD_INDEX", nullptr },
            };

            started = probe.start (juce::StringArray { juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                                       "--gtest_filter=ProcessorLifetimeProbe.*" });
        }

        ASSERT_TRUE (started);

        const auto output = probe.readAllProcessOutput();
        EXPECT_TRUE (probe.waitForProcessToFinish (hangLimitMilliseconds));
        EXPECT_EQ (probe.getExitCode(), 0u) << output;
        EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test.")) << output;
        EXPECT_TRUE (probeFolder.getFolder().getChildFile (lifetimeProbeWrittenLast).existsAsFile()) << "the engine never went";
    }
}
