#include "host/Lv2Bundles.h"
#include "support/MessagePump.h"
#include "support/PluginDataFiles.h"
#include "support/RunAsCopy.h"
#include "variant/PresetBankWords.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <vector>

// The plug-in wired to the emulated instrument, loaded the way a host loads
// it. The instrument answers what reaches it (see tests/variant): a note-on
// is played back, a plain controller comes back as a note-off carrying its
// number and value, an AddressedEdit group as bank select MSBs (kind, four
// address fields, value field high and low) closed by an all-notes-off of
// value 0, a program select as two bank select MSBs (the program's high and
// low halves) closed by an all-notes-off of value 1, and each clock tick as
// a note-on on channel 16, key 127, velocity 1 (start 2, continue 3, stop 4).
// The plug-in copies those answers to its MIDI output, so the host sees what
// the instrument received.
namespace
{
using Bytes = std::vector<juce::uint8>;
using Hosted = juce::AudioPluginInstance::HostedParameter;

constexpr double rate = 48000.0;
constexpr int blockSize = 512;

struct PlayHead : public juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setTimeSignature (TimeSignature { 4, 4 });
        info.setPpqPosition (ppq);
        info.setTimeInSamples ((juce::int64) (ppq / 2.0 * rate));
        info.setTimeInSeconds (ppq / 2.0);
        info.setIsPlaying (playing);
        return info;
    }

    void advance (int samples)
    {
        if (playing)
            ppq += samples / rate * 2.0;
    }

    double ppq = 0.0;
    bool playing = false;
};

struct Edit
{
    int channel, kind;
    std::vector<int> address;
    int value;
};

struct Select
{
    int channel, program;
};

/** A run of bank select MSBs on one channel closed by an all-notes-off. */
struct Group
{
    int channel, closing;
    std::vector<int> parts;
};

bool isClockAnswer (const Bytes& m, int velocity)
{
    return m == Bytes { 0x9F, 127, (juce::uint8) velocity };
}

class VariantHost : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        removePluginFiles();
        plugin = load();
        ASSERT_NE (plugin, nullptr);
        plugin->setPlayHead (&playHead);
        plugin->prepareToPlay (rate, blockSize);
    }

    void TearDown() override
    {
        if (plugin != nullptr)
        {
            plugin->releaseResources();
            plugin->setPlayHead (nullptr);
        }
    }

    bool isVst3() const { return juce::String (GetParam()) == "VST3"; }

    std::unique_ptr<juce::AudioPluginInstance> load()
    {
        std::unique_ptr<juce::AudioPluginFormat> format;
        juce::OwnedArray<juce::PluginDescription> found;

        if (isVst3())
        {
            // .../<name>.vst3/Contents/x86_64-linux/<name>.so
            const auto bundle = BuiltPlugins::variantVst3().getParentDirectory().getParentDirectory().getParentDirectory();
            format = std::make_unique<juce::VST3PluginFormat>();
            format->findAllTypesForFile (found, bundle.getFullPathName());
        }
        else
        {
            format = std::make_unique<juce::LV2PluginFormat>();
            findLv2Plugin (*format, TAMRO_VARIANT_LV2_URI, found);
        }

        EXPECT_EQ (found.size(), 1);
        if (found.isEmpty())
            return {};

        EXPECT_EQ (found[0]->name, "Tessarin VST Test Variant");
        juce::String error;
        auto instance = format->createInstanceFromDescription (*found[0], rate, blockSize, error);
        EXPECT_TRUE (instance != nullptr) << error;
        return instance;
    }

    /** One block with the host's MIDI; what the plug-in gives back is kept. */
    void runBlock (const juce::MidiBuffer& hostMidi = {})
    {
        juce::MidiBuffer midi (hostMidi);
        audio.clear();
        plugin->processBlock (audio, midi);
        playHead.advance (blockSize);

        for (const auto meta : midi)
            output.emplace_back (meta.data, meta.data + meta.numBytes);
    }

    /** Blocks in real time, the message thread served in between, until done
        says so (then a few more, so that a late duplicate shows) or the time
        is up; the default time only stops a hang. */
    bool runUntil (const std::function<bool()>& done, double milliseconds = hangLimitMilliseconds)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;

        while (juce::Time::getMillisecondCounterHiRes() < end)
        {
            pumpMessages (10);
            runBlock();

            if (done())
            {
                for (int i = 0; i < 20; ++i)
                {
                    pumpMessages (10);
                    runBlock();
                }

                return true;
            }
        }

        return false;
    }

    int count (const std::function<bool (const Bytes&)>& matches) const
    {
        int n = 0;

        for (const auto& m : output)
            n += matches (m) ? 1 : 0;

        return n;
    }

    int countOf (const Bytes& message) const
    {
        return count ([&] (const Bytes& m)
                      { return m == message; });
    }

    std::vector<Group> groups() const
    {
        std::vector<Group> result;
        std::vector<int> parts[16];

        for (const auto& m : output)
        {
            if (m.size() != 3 || (m[0] & 0xF0) != 0xB0)
                continue;

            const auto channel = m[0] & 0x0F;
            auto& collected = parts[channel];

            if (m[1] == 0)
            {
                collected.push_back (m[2]);
            }
            else if (m[1] == 123)
            {
                result.push_back ({ channel, m[2], collected });
                collected.clear();
            }
        }

        return result;
    }

    /** The AddressedEdit groups the instrument answered, in order. */
    std::vector<Edit> edits() const
    {
        std::vector<Edit> result;

        for (const auto& g : groups())
            if (g.closing == 0 && g.parts.size() == 7)
                result.push_back ({ g.channel, g.parts[0], { g.parts.begin() + 1, g.parts.begin() + 5 }, g.parts[5] * 128 + g.parts[6] - 8192 });

        return result;
    }

    /** The program selects the instrument answered, in order. */
    std::vector<Select> selects() const
    {
        std::vector<Select> result;

        for (const auto& g : groups())
            if (g.closing == 1 && g.parts.size() == 2)
                result.push_back ({ g.channel, g.parts[0] * 128 + g.parts[1] });

        return result;
    }

    /** Runs blocks in real time until nothing has come back for 300 ms, then
        forgets what came back: whatever the plug-in sent at start is
        through. Output that never stops for the hang limit fails the test. */
    void settle()
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + hangLimitMilliseconds;
        auto quietSince = juce::Time::getMillisecondCounterHiRes();

        while (true)
        {
            if (juce::Time::getMillisecondCounterHiRes() >= end)
            {
                ADD_FAILURE() << "the plug-in's output never went quiet";
                break;
            }

            const auto before = output.size();
            pumpMessages (10);
            runBlock();

            const auto now = juce::Time::getMillisecondCounterHiRes();

            if (output.size() != before)
                quietSince = now;
            else if (now - quietSince > 300.0)
                break;
        }

        output.clear();
    }

    /** Milliseconds from the block that carries a host note at its first
        sample to the block in which the instrument's answer comes back. */
    double hostNoteRoundTrip (int key)
    {
        settle();
        const Bytes answer { 0x91, (juce::uint8) key, 99 };

        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (2, key, (juce::uint8) 99), 0);
        const auto start = juce::Time::getMillisecondCounterHiRes();
        runBlock (midi);

        while (juce::Time::getMillisecondCounterHiRes() < start + hangLimitMilliseconds)
        {
            if (countOf (answer) > 0)
                return juce::Time::getMillisecondCounterHiRes() - start;

            juce::Thread::sleep (1);
            runBlock();
        }

        return -1.0;
    }

    /** The host's parameter of a row: the index in VST3, "...:row<index>" in LV2. */
    Hosted* rowParameter (int row) const
    {
        for (auto* parameter : plugin->getParameters())
            if (auto* hosted = dynamic_cast<Hosted*> (parameter))
            {
                const auto id = hosted->getParameterID();

                if (isVst3() ? id == juce::String (row) : id.fromLastOccurrenceOf (":", false, false) == "row" + juce::String (row))
                    return hosted;
            }

        return nullptr;
    }

    PlayHead playHead;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::AudioBuffer<float> audio { 2, blockSize };
    std::vector<Bytes> output;
};
} // namespace

TEST_P (VariantHost, AHostNoteReachesTheInstrumentOnce)
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (2, 61, (juce::uint8) 99), 17);
    runBlock (midi);

    ASSERT_TRUE (runUntil ([this]
                           { return countOf ({ 0x91, 61, 99 }) > 0; }));
    EXPECT_EQ (countOf ({ 0x91, 61, 99 }), 1);

    // The host's own MIDI is never passed straight through.
    EXPECT_EQ (count ([] (const Bytes& m)
                      { return m.size() == 3 && (m[0] & 0xF0) == 0x90 && ! isClockAnswer (m, m[2]) && m != Bytes { 0x91, 61, 99 }; }),
               0);
}

TEST_P (VariantHost, AHostControllerRowChangeReachesTheInstrumentOnce)
{
    // Row 586: controller 74 on channel 3, 0..127.
    auto* row = rowParameter (586);
    ASSERT_NE (row, nullptr);

    settle();

    row->setValue (100.0f / 127.0f);
    ASSERT_TRUE (runUntil ([this]
                           { return countOf ({ 0x82, 74, 100 }) > 0; }));
    EXPECT_EQ (countOf ({ 0x82, 74, 100 }), 1);

    // Nothing else reached the instrument as a plain controller.
    EXPECT_EQ (count ([] (const Bytes& m)
                      { return m.size() == 3 && (m[0] & 0xF0) == 0x80; }),
               1);
}

TEST_P (VariantHost, AHostLevelRowChangeReachesTheInstrumentAsOneAddressedEdit)
{
    // Row 42: the level of channel 3, -96..24 dB.
    auto* row = rowParameter (42);
    ASSERT_NE (row, nullptr);

    settle();

    row->setValue (56.0f / 120.0f); // -40 dB
    ASSERT_TRUE (runUntil ([this]
                           { return ! edits().empty(); }));

    const auto received = edits();
    ASSERT_EQ (received.size(), 1u);
    EXPECT_EQ (received[0].channel, 2);
    EXPECT_EQ (received[0].value, -40);

    // A second row of the same kind on another channel differs in its
    // channel and value only.
    output.clear();
    auto* other = rowParameter (10); // the level of channel 1
    ASSERT_NE (other, nullptr);
    other->setValue (76.0f / 120.0f); // -20 dB
    ASSERT_TRUE (runUntil ([this]
                           { return ! edits().empty(); }));

    const auto second = edits();
    ASSERT_EQ (second.size(), 1u);
    EXPECT_EQ (second[0].channel, 0);
    EXPECT_EQ (second[0].value, -20);
    EXPECT_EQ (second[0].kind, received[0].kind);
    EXPECT_EQ (second[0].address, received[0].address);
}

TEST_P (VariantHost, ClockFollowsThePlayingHost)
{
    playHead.playing = true;

    for (int i = 0; i < 20; ++i) // 10240 samples: 0.4267 quarter notes from 0
        runBlock();

    playHead.playing = false;
    ASSERT_TRUE (runUntil ([this]
                           { return count ([] (const Bytes& m)
                                           { return isClockAnswer (m, 4); })
                                    > 0; }));

    EXPECT_EQ (count ([] (const Bytes& m)
                      { return isClockAnswer (m, 1); }),
               11); // one per 1/24 quarter note: 0 .. 10/24
    EXPECT_EQ (count ([] (const Bytes& m)
                      { return isClockAnswer (m, 4); }),
               1);
}

TEST_P (VariantHost, AHostProgramChangeSendsTheArrangementsProgramSelects)
{
    // The second arrangement of a new bank, "Hip Hop".
    const int programs[16] = { 54, 878, 631, 628, 523, 306, 676, 840, 571, 894, 883, 930, 31, 126, 294, 993 };

    // The names are the records' 24 characters. An LV2 host lists the
    // programs in the order of their preset addresses, so the index is found
    // by name.
    ASSERT_EQ (plugin->getNumPrograms(), 64);
    int index = -1;

    for (int i = 0; i < 64; ++i)
        if (plugin->getProgramName (i) == juce::String ("Hip Hop").paddedRight (' ', 24))
            index = i;

    ASSERT_GE (index, 0);

    settle();
    plugin->setCurrentProgram (index);
    ASSERT_TRUE (runUntil ([this]
                           { return selects().size() >= 16; }));

    const auto received = selects();
    ASSERT_EQ (received.size(), 16u);

    for (int channel = 0; channel < 16; ++channel)
    {
        SCOPED_TRACE (channel);
        const auto on = std::count_if (received.begin(), received.end(), [&] (const Select& s)
                                       { return s.channel == channel; });
        EXPECT_EQ (on, 1);

        for (const auto& s : received)
            if (s.channel == channel)
                EXPECT_EQ (s.program, programs[channel]);
    }
}

// Run as it is, the host is no Logic and the user's delay at 48000 Hz (0 ms
// in new settings) applies; run by the test below as a copy named like Logic,
// Logic's latency mode applies, MEDIUM in new settings: 64 ms at 48000 Hz.
// The shortest of a few round trips stands for the delay: a busy machine only
// makes a trip longer. So under Logic every trip must be as long as its delay,
// and elsewhere one trip shorter than it is enough: a busy machine is given
// more trips to find one, rather than a failure.
TEST_P (VariantHost, TheSendDelayIsTheHostsOne)
{
    const bool underLogic = juce::SystemStats::getEnvironmentVariable ("TAMRO_HOST_IS_LOGIC", {}) == "1";
    ASSERT_EQ (juce::File::getSpecialLocation (juce::File::hostApplicationPath).getFileName().contains ("Logic"), underLogic);

    constexpr int fewTrips = 5, mostTrips = 60;
    double shortest = 1.0e9;

    for (int trip = 0; trip < (underLogic ? fewTrips : mostTrips) && (underLogic || shortest >= 64.0); ++trip)
    {
        const int key = 60 + trip % 5;
        const auto time = hostNoteRoundTrip (key);
        ASSERT_GE (time, 0.0) << "no answer to key " << key;
        shortest = std::min (shortest, time);
    }

    if (underLogic)
        EXPECT_GE (shortest, 64.0);
    else
        EXPECT_LT (shortest, 64.0);
}

namespace
{
/** What the host hears of the plug-in's changes other than parameter
    values; a VST3 plug-in tells it on the plug-in's message thread. */
struct VariantHostChanges final : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.nonParameterStateChanged)
            ++nonParameterState;
    }

    std::atomic<int> nonParameterState { 0 };
};

juce::MemoryBlock variantTextBytes (const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

/** A bare bank chunk (which a bank file may be) whose 64 records are named
    "Loaded 1" to "Loaded 64". */
juce::MemoryBlock variantNamedBank()
{
    juce::MemoryBlock chunk (variantTextBytes ("Tamro_Plugin_BankVersion100"));
    for (int slot = 0; slot < 64; ++slot)
    {
        juce::MemoryBlock record (300, true);
        const auto name = ("Loaded " + juce::String (slot + 1)).paddedRight (' ', 24);
        record.copyFrom (name.toRawUTF8(), 0, 24);
        chunk.append (record.getData(), record.getSize());
    }
    return chunk;
}
} // namespace

// A rename and a bank load in the plug-in's PRESET BANK view: the host marks
// its project changed, and a VST3 host's program list shows the new names.
// (An LV2 host's program names are the preset labels of the plug-in's
// description, fixed when it was built.)
TEST_P (VariantHost, ARenameAndABankLoadInThePresetBankViewReachTheHost)
{
    VariantHostChanges host;
    plugin->addListener (&host);

    const auto told = [&host] (int times)
    {
        return [&host, times]
        { return host.nonParameterState.load() >= times; };
    };

    juce::MidiBuffer rename;
    rename.addEvent (PresetBankWords::rename (4, "Renamed"), 0);
    runBlock (rename);
    ASSERT_TRUE (runUntil (told (1)));

    if (isVst3())
    {
        EXPECT_EQ (plugin->getProgramName (4), juce::String ("Renamed").paddedRight (' ', 24));
        EXPECT_EQ (plugin->getProgramName (3), juce::String::repeatedString ("-", 24));
    }

    const juce::TemporaryFile bankFile (".fxb");
    ASSERT_TRUE (bankFile.getFile().replaceWithData (variantNamedBank().getData(), variantNamedBank().getSize()));
    juce::MidiBuffer load;
    load.addEvent (PresetBankWords::loadBank (bankFile.getFile()), 0);
    runBlock (load);
    ASSERT_TRUE (runUntil (told (2)));

    if (isVst3())
        for (int slot = 0; slot < 64; ++slot)
            EXPECT_EQ (plugin->getProgramName (slot), ("Loaded " + juce::String (slot + 1)).paddedRight (' ', 24));

    EXPECT_EQ (host.nonParameterState.load(), 2) << "once each";
    plugin->removeListener (&host);
}

// The tests of what only a VST3 host sees: they exist for the VST3 alone, so
// that no instance is loaded for a test that has nothing to check on it.
namespace
{
class VariantHostVst3 : public VariantHost
{
};
} // namespace

// The plug-in tells a VST3 host of new names in the program list that JUCE's
// wrapper numbers after the plug-in's parameters and its own Bypass.
TEST_P (VariantHostVst3, TheVst3ProgramListFollowsTheParametersAndBypass)
{
    struct ComponentOf final : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::FUnknown* component = nullptr;
    } visitor;
    plugin->getExtensions (visitor);
    auto* component = visitor.component;
    ASSERT_NE (component, nullptr);
    Steinberg::Vst::IUnitInfo* units = nullptr;
    ASSERT_EQ (component->queryInterface (Steinberg::Vst::IUnitInfo_iid, reinterpret_cast<void**> (&units)), Steinberg::kResultOk);
    ASSERT_NE (units, nullptr);

    Steinberg::Vst::ProgramListInfo info {};
    EXPECT_EQ (units->getProgramListInfo (0, info), Steinberg::kResultOk);
    units->release();
    EXPECT_EQ (info.id, 2314 + 1);
    EXPECT_EQ (info.programCount, 64);
}

INSTANTIATE_TEST_SUITE_P (Formats, VariantHost, ::testing::Values ("VST3", "LV2"));
INSTANTIATE_TEST_SUITE_P (Formats, VariantHostVst3, ::testing::Values ("VST3"));

// This program, copied under a name like Logic's, for the delay test alone.
TEST (VariantHostUnderLogic, TheSendDelayComesFromLogicsLatencyTable)
{
    runCopyOfThisProgram ("Logic Pro X", "TAMRO_HOST_IS_LOGIC", "1", "*VariantHost.TheSendDelayIsTheHostsOne*", 2);
}
