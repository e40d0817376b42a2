#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <vector>

namespace juce
{
// JUCE's own dispatcher of the message thread's queue (not in its headers).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

// The plug-in wired to the emulated instrument, loaded the way a host loads
// it. The instrument answers what reaches it (see tests/variant): a note-on
// is played back, a plain controller comes back as a note-off carrying its
// number and value, an AddressedEdit group as bank select MSBs (kind, four
// address fields, value field high and low) closed by an all-notes-off, and
// each clock tick as a note-on on channel 16, key 127, velocity 1 (start 2,
// continue 3, stop 4). The plug-in copies those answers
// to its MIDI output, so the host sees what the instrument received.
namespace
{
using Bytes = std::vector<juce::uint8>;
using Hosted = juce::AudioPluginInstance::HostedParameter;

constexpr double rate = 48000.0;
constexpr int blockSize = 512;

void removePluginFiles()
{
    const auto home = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    ASSERT_TRUE (juce::File::isAbsolutePath (home));
    juce::File (home).getChildFile ("Vantic Tamro").deleteRecursively();
}

void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;

    while (juce::Time::getMillisecondCounterHiRes() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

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
            const auto bundle = juce::File (TAMRO_VARIANT_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();
            format = std::make_unique<juce::VST3PluginFormat>();
            format->findAllTypesForFile (found, bundle.getFullPathName());
        }
        else
        {
            const auto bundle = juce::File (TAMRO_VARIANT_LV2_BINARY).getParentDirectory();
            format = std::make_unique<juce::LV2PluginFormat>();

            for (const auto& id : format->searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()), true, false))
                if (id.isNotEmpty())
                    format->findAllTypesForFile (found, id);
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
        says so (then a few more, so that a late duplicate shows) or 5 s pass. */
    bool runUntil (const std::function<bool()>& done)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + 5000.0;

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

    /** The AddressedEdit groups the instrument answered, in order. */
    std::vector<Edit> edits() const
    {
        std::vector<Edit> result;
        std::vector<int> parts[16];

        for (const auto& m : output)
        {
            if (m.size() != 3 || (m[0] & 0xF0) != 0xB0)
                continue;

            auto& collected = parts[m[0] & 0x0F];

            if (m[1] == 0)
            {
                collected.push_back (m[2]);
            }
            else if (m[1] == 123)
            {
                if (collected.size() == 7)
                    result.push_back ({ m[0] & 0x0F, collected[0], { collected.begin() + 1, collected.begin() + 5 }, collected[5] * 128 + collected[6] - 8192 });

                collected.clear();
            }
        }

        return result;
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

    runUntil ([]
              { return true; }); // whatever the plug-in sends at start is through
    output.clear();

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

    runUntil ([]
              { return true; });
    output.clear();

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

INSTANTIATE_TEST_SUITE_P (Formats, VariantHost, ::testing::Values ("VST3", "LV2"));
