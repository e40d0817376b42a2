/*
 * Starts a MidiCntrState against a temporary folder, a watching MIDI backend and a settable
 * millisecond clock. It checks what the second start-up stage makes of the settings file, the host
 * path and the port-names file, then the queues and value paths the engine offers. Each test
 * writes the files it needs before calling start(). WatchingBackend passes every call to a
 * VirtualMidiBackend, recording each open and, when an input opens for the engine, a snapshot of
 * the engine's state; that snapshot is how the order of start-up steps is checked. The clock reads
 * the fixture's atomic now, so tests can move time across the 32-bit wrap.
 */
#include "engine/MidiCntrState.h"
#include "standins/VirtualMidiBackend.h"
#include "support/FactoryModel.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <functional>

// The engine's second start-up stage (settings into flags, host and latency,
// the saved ports), the queues it offers and the values the instrument sends.
namespace
{
/** Records which direction was opened when, and what the engine under
    construction had set up by the time its input opened. */
class WatchingBackend : public MidiBackend
{
public:
    // Fields start at -1 and false, so a test can tell an untouched snapshot apart; seen marks
    // that one was taken at all.
    struct AtInputOpening
    {
        bool seen = false;
        int hostIsLogic = -1;
        int latencyMode = -1;
        bool forwardHostMidi = false;
        bool programChangeViaAutomation = false;
        int programOnChannel16 = -1;
        bool outputAlreadyOpen = false;
    };

    juce::Array<juce::MidiDeviceInfo> getAvailableInputs() override { return devices.getAvailableInputs(); }
    juce::Array<juce::MidiDeviceInfo> getAvailableOutputs() override { return devices.getAvailableOutputs(); }

    std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier, juce::MidiInputCallback& callback) override
    {
        opened.add ("in:" + identifier);

        // Only a callback that is a MidiCntrState is snapshotted. The state is read before the
        // call is forwarded, so it shows what the engine had set up when it asked for its input,
        // including whether its output was already open. A null ports counts as output not open.
        if (auto* engine = dynamic_cast<MidiCntrState*> (&callback))
        {
            atInput.seen = true;
            atInput.hostIsLogic = engine->hostIsLogic.load();
            atInput.latencyMode = engine->latency.getLatencyMode();
            atInput.forwardHostMidi = engine->forwardHostMidi.load();
            atInput.programChangeViaAutomation = engine->programChangeViaAutomation.load();
            atInput.programOnChannel16 = engine->loadedPrograms[15].load();
            atInput.outputAlreadyOpen = engine->ports != nullptr && engine->ports->isOutputOpen();
        }

        return devices.openInput (identifier, callback);
    }

    std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) override
    {
        opened.add ("out:" + identifier);
        return devices.openOutput (identifier);
    }

    // The real devices: tests add named devices here and every open is passed through, so the
    // engine gets working ports.
    VirtualMidiBackend devices;
    // Opens in call order, each written as "in:" or "out:" plus the device identifier rather than
    // its display name.
    juce::StringArray opened;
    AtInputOpening atInput;
};

// Appends its id to a shared vector on each stateChanged, so the vector records both how many
// calls came and in which order the listeners ran.
class StateListenerCount : public stateListener
{
public:
    explicit StateListenerCount (std::vector<int>& calledOrder, int id)
        : order (calledOrder)
        , number (id)
    {
    }
    void stateChanged() override { order.push_back (number); }

private:
    std::vector<int>& order;
    int number;
};

// Counts change messages; a JUCE ChangeBroadcaster delivers them asynchronously and merges pending
// ones, so several changes before a pump can arrive as one.
class ChangeCount : public juce::ChangeListener
{
public:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};

class EngineStart : public ::testing::Test
{
protected:
    // Every test here needs the factory banks, so a build without them skips rather than fails.
    void SetUp() override
    {
        if (! FactoryModel::factoryBanksBuiltIn())
            GTEST_SKIP() << "no factory banks in this build";
    }

    // Builds a fresh engine on the fixture's folder and backend. The default host path does not
    // set hostIsLogic. The clock lambda reads now on each call, so later changes to now reach the
    // running engine.
    std::unique_ptr<MidiCntrState> start (const juce::String& hostPath = "/usr/bin/tamrohost")
    {
        return std::make_unique<MidiCntrState> (
            folder.getFolder(), &backend, [this]
            { return now.load(); },
            juce::File (hostPath));
    }

    /** A settings file of the defaults with some items replaced. */
    void writeSettings (std::initializer_list<std::pair<int, const char*>> items)
    {
        // Starts from the defaults so that only the listed items differ from them.
        SettingsFile settings;
        settings.useDefaults();
        for (const auto& item : items)
            settings.set (item.first, item.second);
        ASSERT_TRUE (settings.save (folder.getFolder().getChildFile (SettingsFile::fileName)));
    }

    void writePortNames (const juce::String& input, const juce::String& output)
    {
        // Slot 0 is read back as the input name and slot 1 as the output name; the third slot is
        // always written as NONE here.
        PortNamesFile names;
        names.setName (0, input);
        names.setName (1, output);
        names.setName (2, "NONE");
        ASSERT_TRUE (names.write (folder.getFolder().getChildFile (PortNamesFile::fileName)));
    }

    TemporaryFolder folder;
    WatchingBackend backend;
    std::atomic<juce::uint32> now { 1000 };
};
} // namespace

TEST_F (EngineStart, DefaultSettingsGiveTheDefaultFlags)
{
    // With no settings or port-names file written, the engine starts from its defaults.
    const auto engine = start();

    EXPECT_EQ (engine->currentChannel.load(), 1);
    EXPECT_FALSE (engine->sendClock.load());
    EXPECT_TRUE (engine->forwardHostMidi.load());
    EXPECT_FALSE (engine->copyInstrumentMidiToHost.load());
    EXPECT_TRUE (engine->programChangeViaAutomation.load());
    EXPECT_FALSE (engine->bulkMode.load());
    EXPECT_FALSE (engine->inputMuted());
    EXPECT_EQ (engine->hostIsLogic.load(), 0);
    EXPECT_EQ (engine->latency.getLatencyMode(), 0);
    EXPECT_EQ (engine->sendLatency(), 0);

    EXPECT_EQ (engine->sampleRate.load(), 44100.0);
    EXPECT_EQ (engine->blockSize.load(), 0);
    EXPECT_EQ (engine->sampleRateIndex.load(), 0);
    EXPECT_EQ (engine->currentArrangement.load(), 0);
    EXPECT_EQ (engine->keyboardOctave.load(), 3);
    EXPECT_EQ (engine->keyboardVelocity.load(), 100);
    EXPECT_FALSE (engine->keyboardShown.load());
    EXPECT_FALSE (engine->editorOpenedBefore.load());
    EXPECT_TRUE (engine->getModelName().isEmpty());
    EXPECT_FALSE (engine->plugBank.holdsWholeBank()); // the processor fills it

    // The model as start-up leaves it: program 1 on every channel.
    for (int channel = 0; channel < 16; ++channel)
        EXPECT_EQ (engine->parameterTable.value (ParameterTable::mixerRowOf (channel, MixerRow::program)), 1);
}

TEST_F (EngineStart, FlagsAndChannelItemFromTheSettings)
{
    // As the expectations below show, items 43, 8, 46 and 47 drive sendClock, forwardHostMidi,
    // copyInstrumentMidiToHost and programChangeViaAutomation, and item 42 is the channel item.
    // Item 46 given as " 1" still reads as set.
    writeSettings ({ { 43, "1" }, { 8, "0" }, { 46, " 1" }, { 47, "0" }, { 42, "7" } });
    auto engine = start();

    EXPECT_TRUE (engine->sendClock.load());
    EXPECT_FALSE (engine->forwardHostMidi.load());
    EXPECT_TRUE (engine->copyInstrumentMidiToHost.load());
    EXPECT_FALSE (engine->programChangeViaAutomation.load());

    // The channel always starts at 1; a valid channel item is kept as it is.
    EXPECT_EQ (engine->currentChannel.load(), 1);
    EXPECT_EQ (engine->settings.get (42), "7");
    // The first engine is released before the second starts, so only one engine uses the folder
    // and backend at a time.
    engine.reset();

    // Any other value (or a flag that does not read as exactly 1) is replaced.
    writeSettings ({ { 42, "17" }, { 43, "2" }, { 8, "01" } });
    engine = start();
    // Channel item 17 is written back as "1". Item 43 as "2" leaves sendClock off, and item 8 as
    // "01" leaves forwardHostMidi at its default of on.
    EXPECT_EQ (engine->settings.get (42), "1");
    EXPECT_FALSE (engine->sendClock.load());
    EXPECT_TRUE (engine->forwardHostMidi.load());
}

TEST_F (EngineStart, OnlyLogicTakesTheLatencyModeOfTheSettings)
{
    struct Case
    {
        const char* hostPath;
        std::initializer_list<std::pair<int, const char*>> settings;
        int hostIsLogic;
        int latencyMode;
        int delayAt48k; // sampleRateIndex 1
    };

    // Item 10 reading as 333 is the marker: "0333" counts and "334" does not, and every start
    // leaves item 10 at 333. With the marker, item 17 gives the mode. Mode 400 takes its delay
    // from item 18 (12), while 401 and 402 give 62 and 64. Without hostIsLogic the mode stays 0
    // and item 12 supplies the delay at sampleRateIndex 1 (9).
    const Case cases[] = {
        // A first start under Logic: MEDIUM.
        { "/Applications/Logic Pro X.app/Contents/MacOS/Logic Pro X", {}, 1, 402, 64 },
        // Saved latency items are kept once marked.
        { "/Applications/Logic Pro X.app/Contents/MacOS/Logic Pro X", { { 10, "0333" }, { 17, "401" } }, 1, 401, 62 },
        { "/Applications/Logic Pro X.app/Contents/MacOS/Logic Pro X", { { 10, "333" }, { 17, "400" }, { 18, "12" } }, 1, 400, 12 },
        // Without the marker the latency items are reset.
        { "/Applications/Logic Pro X.app/Contents/MacOS/Logic Pro X", { { 10, "334" }, { 17, "403" } }, 1, 402, 64 },
        // Other hosts use the per-rate user delays, whatever item 17 says.
        { "/usr/bin/tamrohost", { { 10, "333" }, { 17, "401" }, { 12, "9" } }, 0, 0, 9 },
        // Live is decided first; lower-case "logic" is not Logic.
        { "/Applications/Ableton Live 7.0/Logic", {}, 0, 0, 0 },
        { "/usr/local/bin/logic", {}, 0, 0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.hostPath) + " " + juce::String (c.latencyMode));
        // The settings file is deleted each round so no item from an earlier case carries over.
        folder.getFolder().getChildFile (SettingsFile::fileName).deleteFile();
        writeSettings (c.settings);

        auto engine = start (c.hostPath);
        EXPECT_EQ (engine->hostIsLogic.load(), c.hostIsLogic);
        EXPECT_EQ (engine->latency.getLatencyMode(), c.latencyMode);
        EXPECT_EQ (engine->settings.numberAt (10), 333);

        // sendLatency is read with the index forced to 1, so the expected delay is the one at that
        // rate.
        engine->sampleRateIndex = 1;
        EXPECT_EQ (engine->sendLatency(), c.delayAt48k);
    }
}

TEST_F (EngineStart, SavedPortsOpenOutputFirstAndInputLast)
{
    // An extra input is listed first, so the saved input resolves to index 1 while the only output
    // is index 0.
    backend.devices.addInput ("Other In", "other-in");
    backend.devices.addInput ("Tamro In", "tamro-in");
    backend.devices.addOutput ("Tamro Out", "tamro-out");
    writePortNames ("Tamro In", "Tamro Out");
    // Item 8 as "0" turns forwardHostMidi off, and the input-time snapshot must already show that.
    writeSettings ({ { 8, "0" } });

    const auto engine = start ("/Applications/Logic Pro X.app/Contents/MacOS/Logic Pro X");

    // The output opens before the input, and each entry carries the device identifier.
    EXPECT_EQ (backend.opened, juce::StringArray ("out:tamro-out", "in:tamro-in"));
    EXPECT_EQ (engine->ports->getSelectedInput(), 1);
    EXPECT_EQ (engine->ports->getSelectedOutput(), 0);
    EXPECT_TRUE (engine->ports->isInputOpen());
    EXPECT_TRUE (engine->ports->isOutputOpen());

    // When the input opened, the flags, the host, the latency, the model and
    // the output were all in place.
    ASSERT_TRUE (backend.atInput.seen);
    // The snapshot proves the order of steps: hostIsLogic from the path, mode 402 on a first
    // start, the flags from the settings, program 1 already loaded on channel index 15, and the
    // output open, all before the input was requested.
    EXPECT_EQ (backend.atInput.hostIsLogic, 1);
    EXPECT_EQ (backend.atInput.latencyMode, 402);
    EXPECT_FALSE (backend.atInput.forwardHostMidi);
    EXPECT_TRUE (backend.atInput.programChangeViaAutomation);
    EXPECT_EQ (backend.atInput.programOnChannel16, 1);
    EXPECT_TRUE (backend.atInput.outputAlreadyOpen);
}

TEST_F (EngineStart, SavedPortNamesMustMatchExactlyAndHaveThreeCharacters)
{
    // A two-character input device really exists, so its rejection comes from the length rule, not
    // from absence.
    backend.devices.addInput ("ab", "short-in");
    backend.devices.addInput ("Tamro In", "tamro-in");
    backend.devices.addOutput ("NONE", "none-out");

    struct Case
    {
        const char* input;
        const char* output;
        juce::StringArray expectedOpens;
    };

    // Per case: the two-character name is too short and the output is absent; lower-case names
    // fail to match; a trailing space spoils the input name, while an output device actually named
    // NONE opens like any other; an empty output name opens nothing while the input still opens.
    const Case cases[] = {
        { "ab", "Tamro Out", {} }, // too short / absent
        { "tamro in", "none", {} }, // case counts
        { "Tamro In ", "NONE", { "out:none-out" } }, // a device really called "NONE"
        { "Tamro In", "", { "in:tamro-in" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.input) + "|" + c.output);
        // The backend outlives each engine, so its record is cleared per case.
        backend.opened.clear();
        writePortNames (c.input, c.output);

        const auto engine = start();
        EXPECT_EQ (backend.opened, c.expectedOpens);

        // Names that open nothing stay saved for a later start.
        EXPECT_EQ (engine->portNames.getInputName(), juce::String (c.input));
    }
}

// What the start makes of the port-names file, and that the MIDI setup's
// save writes the names chosen since.
TEST_F (EngineStart, PortNamesFileIsWrittenWhenMissingOrTooShortAndADirectoryIsLeftAlone)
{
    // Expected file contents: three names, each followed by its own separator byte, with sizes
    // counting every byte; defaults is what the engine writes when it cannot use the file.
    const juce::MemoryBlock defaults ("NONE\x0fNONE\x10NONE\x11", 15);
    const juce::MemoryBlock named ("In A\x0fOut B\x10third\x11", 17);

    struct Case
    {
        const char* label;
        std::function<void (const juce::File&)> prepare;
        juce::String input;
        juce::String output;
        juce::MemoryBlock after; // empty: still a directory
    };

    // A missing, empty or two-byte file is rewritten with defaults. Four bytes with no separators
    // read as NONE names, but the file is left as it was. A directory is neither read nor
    // replaced.
    const Case cases[] = {
        { "missing", [] (const juce::File&) {}, "NONE", "NONE", defaults },
        { "empty", [] (const juce::File& f)
          { f.replaceWithData ("", 0); },
          "NONE", "NONE", defaults },
        { "two bytes", [] (const juce::File& f)
          { f.replaceWithData ("A\x0f", 2); },
          "NONE", "NONE", defaults },
        { "no separators", [] (const juce::File& f)
          { f.replaceWithData ("Port", 4); },
          "NONE", "NONE", juce::MemoryBlock ("Port", 4) },
        { "names", [&] (const juce::File& f)
          { f.replaceWithData (named.getData(), named.getSize()); },
          "In A", "Out B", named },
        { "directory", [] (const juce::File& f)
          { f.createDirectory(); },
          "NONE",
          "NONE",
          {} },
    };

    const auto file = folder.getFolder().getChildFile (PortNamesFile::fileName);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // deleteRecursively also removes the directory case before the next prepare.
        file.deleteRecursively();
        c.prepare (file);

        const auto engine = start();
        // Three names are held whatever the file contained.
        EXPECT_EQ (engine->portNames.getNames().size(), 3);
        EXPECT_EQ (engine->portNames.getInputName(), c.input);
        EXPECT_EQ (engine->portNames.getOutputName(), c.output);

        juce::MemoryBlock content;
        if (c.after.isEmpty())
            EXPECT_TRUE (file.isDirectory());
        else
            EXPECT_TRUE (file.loadFileAsData (content) && content == c.after);
    }

    // With no file the start writes the defaults. Setting slot 0 and calling loadPortNames (1)
    // then writes the changed name, keeping the other two as NONE. That gives 8 + 1 + 4 + 1 + 4 +
    // 1 = 19 bytes.
    file.deleteRecursively();
    const auto engine = start();
    engine->portNames.setName (0, "Tamro In");
    engine->loadPortNames (1);
    juce::MemoryBlock content;
    ASSERT_TRUE (file.loadFileAsData (content));
    EXPECT_EQ (content, juce::MemoryBlock ("Tamro In\x0fNONE\x10NONE\x11", 19));
}

TEST_F (EngineStart, QueuesAreReachedThroughTheEngine)
{
    // 0xFFFFFF00 is 256 ticks before the 32-bit counter wraps, so adding 300 below lands at 0x2C.
    now = 0xFFFFFF00u; // shortly before the counter wraps
    const auto engine = start();

    // The engine's lock and the queues' lock are the same object, so holding engineLock also
    // excludes queue access.
    EXPECT_EQ (&engine->engineLock, &engine->queues.getLock());

    std::vector<int> called;
    StateListenerCount first (called, 1), second (called, 2);
    engine->addStateListener (&first);
    engine->addStateListener (&second);
    engine->addStateListener (&first);

    engine->pushStatusEvent (0x03000000);
    engine->pushParameterEvent (2305, -1);
    // Two pushes, each calling the listeners once with second before first; the repeated add of
    // first produces no extra call.
    EXPECT_EQ (called, (std::vector<int> { 2, 1, 2, 1 }));

    EXPECT_EQ (engine->takeStatusEvents(), (std::vector<juce::uint32> { 0x03000000u }));
    // The word packs a 1 at bit 48, row 2305 in bits 32 to 47 and the value in the low 16 bits, so
    // -1 becomes 0xFFFF.
    EXPECT_EQ (engine->takeParameterEvents(), (std::vector<juce::uint64> { (1ull << 48) | (2305ull << 32) | 0xFFFFull }));
    // Taking empties the queue, so a second take returns nothing.
    EXPECT_TRUE (engine->takeStatusEvents().empty());

    engine->removeStateListener (&first);
    engine->removeStateListener (&second);
    engine->pushStatusEvent (0x04000000);
    // Once both listeners are removed a push calls no one, and the count stays at 4.
    EXPECT_EQ (called.size(), 4u);

    // Host changes: three pushes, one change message, all three pairs in order.
    ChangeCount announced;
    // Three changes queued before the message pump runs give one change callback, while
    // takeHostChanges still returns every pair in push order.
    engine->getHandlerComp().addChangeListener (&announced);
    engine->queueHostParameterChange (10, 1);
    engine->queueHostParameterChange (11, 2);
    engine->queueHostParameterChange (12, 3);
    pumpMessages (50);
    EXPECT_EQ (announced.count, 1);
    EXPECT_EQ (engine->takeHostChanges(), (std::vector<HostChange> { { 10, 1 }, { 11, 2 }, { 12, 3 } }));
    engine->getHandlerComp().removeChangeListener (&announced);

    // The wheels' echoes are stamped by the engine's clock; the half-second
    // limit holds across the counter's wrap.
    engine->echoModWheelToHost (0, 64);
    now = now + 300; // wrapped: 0x2C
    engine->echoPitchBendToHost (2, 8192);
    now = now + 250;
    engine->echoModWheelToHost (17, 1);
    engine->echoModWheelToHost (1, 128);
    const juce::uint8 note[] = { 0x90, 60, 100 };
    engine->copyToHost (note, 3);

    ToHostMidiBuffer taken;
    engine->takeToHostMessages (taken);
    ASSERT_EQ (taken.size(), 2);
    EXPECT_EQ (taken[0].bytes[0], 0xE1);
    EXPECT_EQ (taken[0].stamp, 0x2Cu);
    EXPECT_EQ (taken[1].bytes[0], 0x90);

    // clearToHostMessages drops what is pending, so the take after it finds nothing.
    engine->echoModWheelToHost (1, 5);
    engine->clearToHostMessages();
    engine->takeToHostMessages (taken);
    EXPECT_TRUE (taken.isEmpty());
}

TEST_F (EngineStart, InputMuteRunsOnTheEngineClockAcrossTheWrap)
{
    // 0xFFFFFC00 plus 2000 wraps to 0x3D0. The mute still holds after 1999 ticks and ends at
    // exactly 2000, so the elapsed time is measured correctly across the wrap.
    now = 0xFFFFFC00u;
    const auto engine = start();

    engine->inputMute.start();
    EXPECT_TRUE (engine->inputMuted());

    now = now + 1999;
    engine->inputMute.timerCallback();
    EXPECT_TRUE (engine->inputMuted());

    now = now + 1;
    engine->inputMute.timerCallback();
    EXPECT_FALSE (engine->inputMuted());
}

TEST_F (EngineStart, InstrumentValuesGoToTheTableTheHostAndTheEditor)
{
    const auto engine = start();
    // Whatever the start queued for the host is drained, so only this test's changes are compared.
    engine->takeHostChanges();

    // A program choice loads the program and reports its halves to the host.
    const auto programRow = ParameterTable::mixerRowOf (2, MixerRow::program);
    // 300 = 2 × 128 + 44, so the host gets 2 at row + 3 and 44 at row + 4. The row itself holds
    // 300, and because the flag is true one parameter event is queued.
    engine->applyParameterValue (programRow, 300, true);
    EXPECT_EQ (engine->loadedPrograms[2].load(), 300);
    EXPECT_EQ (engine->parameterTable.value (programRow), 300);
    EXPECT_EQ (engine->takeHostChanges(), (std::vector<HostChange> { { programRow + 3, 2 }, { programRow + 4, 44 } }));
    EXPECT_EQ (engine->takeParameterEvents(), (std::vector<juce::uint64> { EngineQueues::parameterEventWord (programRow, 300) }));

    // Without an event; any other row is reported, then stored.
    const auto levelRow = ParameterTable::mixerRowOf (4, MixerRow::level);
    // With the flag false the value is still stored and reported, but no parameter event is
    // queued.
    engine->applyParameterValue (levelRow, -20, false);
    EXPECT_EQ (engine->parameterTable.value (levelRow), -20);
    EXPECT_EQ (engine->takeHostChanges(), (std::vector<HostChange> { { levelRow, -20 } }));
    EXPECT_TRUE (engine->takeParameterEvents().empty());

    // A chain row rebuilds the channel's controller rows, then goes the same way.
    const auto chainRow = ParameterTable::mixerRowOf (5, MixerRow::aux1Chain);
    engine->applyParameterValue (chainRow, 3, true);
    EXPECT_EQ (engine->parameterTable.value (chainRow), 3);
    EXPECT_EQ (engine->takeHostChanges(), (std::vector<HostChange> { { chainRow, 3 } }));

    // Controllers: a changed value only, never the bank selects.
    const auto row = ParameterTable::controllerRowOf (3, 7);
    // Only the first of the two identical 99s counts as a change. Controllers 0 and 32 are not
    // stored, and channel 16 and controller 128 fall outside the accepted ranges, so exactly one
    // host change results.
    engine->receiveController (3, 7, 99);
    engine->receiveController (3, 7, 99);
    engine->receiveController (3, 0, 5);
    engine->receiveController (3, 32, 5);
    engine->receiveController (16, 7, 5);
    engine->receiveController (3, 128, 5);
    EXPECT_EQ (engine->parameterTable.value (row), 99);
    EXPECT_EQ (engine->takeHostChanges(), (std::vector<HostChange> { { row, 99 } }));
    EXPECT_EQ (engine->takeParameterEvents().size(), 2u); // the chain row's and this one's
    EXPECT_EQ (engine->parameterTable.value (ParameterTable::controllerRowOf (3, 0)), 0);
}
