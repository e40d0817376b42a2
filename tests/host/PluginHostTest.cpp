/*
 * Loads the built VST3 and LV2 plug-ins through JUCE's hosting classes and checks what a host
 * sees. That is a stereo effect with MIDI in and out that passes audio unchanged, one named
 * parameter per table row, 64 programs, state that survives a set-and-get round trip and carries
 * over to a second instance, and an editor that can be opened and closed again and again. Each
 * TEST_P runs once per format named by its parameter: load finds the single plug-in and makes an
 * instance at 48 kHz with 512-sample blocks. rowOf and rowsOf map parameters to rows by their ids,
 * and StateChunk takes the plug-in's own bytes out of each format's state wrapper and puts them
 * back.
 */
#include "host/Lv2Bundles.h"
#include "support/MessagePump.h"
#include "support/PluginDataFiles.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <signal.h>

#include <cstring>
#include <vector>

namespace
{
struct Format
{
    const char* name;
    juce::File bundle;
};

// Climbs from the shared object past its architecture folder and Contents to the bundle folder.
juce::File vst3Bundle()
{
    // .../Tessarin VST.vst3/Contents/x86_64-linux/Tessarin VST.so
    return BuiltPlugins::vst3().getParentDirectory().getParentDirectory().getParentDirectory();
}

juce::File lv2Bundle()
{
    // An LV2 bundle is simply the folder that holds its binary.
    return BuiltPlugins::lv2().getParentDirectory();
}

using Hosted = juce::AudioPluginInstance::HostedParameter;

// 16 channels of 16 mixer rows (256), 16 channels of 128 controller rows (2048) and 10 global
// rows: 2314.
constexpr int numRows = 2314;

/** The row a parameter stands for, by its id: the index itself in VST3,
    "...:row<index>" in LV2. -1 for a parameter of the format's own. */
int rowOf (const Hosted& parameter, bool isVst3)
{
    const auto id = parameter.getParameterID();

    // containsOnly is true for an empty string, so the emptiness check keeps an empty id from
    // reading as row 0.
    if (isVst3)
        return id.containsOnly ("0123456789") && id.isNotEmpty() ? id.getIntValue() : -1;

    // For an LV2 id, only the part after the last colon counts; for example, "...:row42" gives row
    // 42.
    const auto symbol = id.fromLastOccurrenceOf (":", false, false);
    return symbol.startsWith ("row") && symbol.substring (3).containsOnly ("0123456789") ? symbol.substring (3).getIntValue() : -1;
}

/** The plug-in's own parameters, indexed by row; null where a row is missing. */
std::vector<Hosted*> rowsOf (juce::AudioPluginInstance& plugin, bool isVst3)
{
    // Rows start out null, so a row with no parameter stays null and the test reports that row by
    // number.
    std::vector<Hosted*> rows ((size_t) numRows, nullptr);

    // The dynamic_cast skips parameters that are not HostedParameter, and rows outside 0 to 2313
    // are ignored.
    for (auto* parameter : plugin.getParameters())
        if (auto* hosted = dynamic_cast<Hosted*> (parameter))
            if (const auto row = rowOf (*hosted, isVst3); row >= 0 && row < numRows)
                rows[(size_t) row] = hosted;

    return rows;
}

/** The host's name of each row, from the table's name codes. */
juce::String expectedName (int row)
{
    // Mixer rows cycle through these 16 names per channel.
    static const char* const mixerNames[16] = { "RFU", "Insert Out", "FX Alloc", "RFU", "Aux 1 Level", "AUX 1 Out",
                                                "RFU", "Aux 2 Level", "AUX 2 Out", "Pan", "Level", "Program",
                                                "Solo", "Mute", "Program Bank", "Program No." };
    static const char* const globalNames[10] = { "RFU Multi", "Playing Mode", "AUX 1 Override", "AUX 1 Ovr On/Off",
                                                 "AUX 1 Ovr Mod", "AUX 2 Override", "AUX 2 Ovr On/Off",
                                                 "AUX 2 Ovr Mod", "Multi Bank No", "Multi Prog No" };

    // The name comes from row % 16 and the channel from row / 16 + 1; for example, row 26 gives
    // "Level Ch.2".
    if (row < 256)
        return juce::String (mixerNames[row % 16]) + " Ch." + juce::String (row / 16 + 1);

    // Rows 2304 to 2313 take globalNames 0 to 9 with no channel suffix.
    if (row >= 2304)
        return globalNames[row - 2304];

    return {}; // controller rows: see controllerNameIsValid
}

bool controllerNameIsValid (const juce::String& name, int row)
{
    // A controller row is 256 + 128 * (channel - 1) + controller, so row 300 is controller 44 on
    // channel 1.
    const auto channel = (row - 256) / 128 + 1;
    const auto controller = (row - 256) % 128;
    const auto suffix = " Ch." + juce::String (channel);

    if (! name.endsWith (suffix))
        return false;

    const auto stem = name.dropLastCharacters (suffix.length());
    // The name is accepted if it is the generic "MIDI <n>" for its own controller, or any other
    // non-empty stem that does not start with "MIDI ". For row 300, "MIDI 44 Ch.1" passes and
    // "MIDI 7 Ch.1" fails.
    return stem == "MIDI " + juce::String (controller) || (stem.isNotEmpty() && ! stem.startsWith ("MIDI "));
}

/** The arrangement bank inside a host's state of the plug-in: VST3 keeps
    the plug-in's bytes in base64 under "IComponent", LV2 as a string
    property in the state's Turtle text. */
struct StateChunk
{
    static juce::MemoryBlock extract (const juce::MemoryBlock& state, bool isVst3)
    {
        juce::MemoryBlock chunk;

        // A VST3 state is JUCE's binary XML form, with the plug-in's bytes as base64 text in the
        // IComponent element; if either is missing, the result is an empty block.
        if (isVst3)
        {
            if (auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize()))
                if (auto* component = xml->getChildByName ("IComponent"))
                    chunk.fromBase64Encoding (component->getAllSubText());
        }
        else
        {
            chunk.fromBase64Encoding (lv2Text (state));
        }

        return chunk;
    }

    /** The state with the plug-in's bytes replaced. */
    static juce::MemoryBlock replace (const juce::MemoryBlock& state, const juce::MemoryBlock& chunk, bool isVst3)
    {
        juce::MemoryBlock result;

        // Only the IComponent text is swapped; the rest of the XML is written back through the
        // same binary form.
        if (isVst3)
        {
            auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
            auto* component = xml->getChildByName ("IComponent");
            component->deleteAllTextElements();
            component->addTextElement (chunk.toBase64Encoding());
            juce::AudioProcessor::copyXmlToBinary (*xml, result);
        }
        else
        {
            const auto text = state.toString();
            // The old base64 text is replaced wherever it occurs in the Turtle, leaving the rest
            // of the text as it was.
            const auto replaced = text.replace (lv2Text (state), chunk.toBase64Encoding());
            result.append (replaced.toRawUTF8(), replaced.getNumBytesAsUTF8());
        }

        return result;
    }

    static juce::String lv2Text (const juce::MemoryBlock& state)
    {
        // Base64 never holds a quote, so the first quote after the opening one ends the value.
        return state.toString().fromFirstOccurrenceOf (":StateString> \"", false, false).upToFirstOccurrenceOf ("\"", false, false);
    }
};

class PluginHost : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override { removePluginFiles(); }

    bool isVst3() const { return juce::String (GetParam()) == "VST3"; }

    // Expects exactly one plug-in. On none it returns null after the failed expectation, so each
    // test's ASSERT_NE stops it there.
    std::unique_ptr<juce::AudioPluginInstance> load()
    {
        const juce::String format (GetParam());
        std::unique_ptr<juce::AudioPluginFormat> pluginFormat;
        juce::File bundle;

        if (format == "VST3")
        {
            pluginFormat = std::make_unique<juce::VST3PluginFormat>();
            bundle = vst3Bundle();
        }
        else
        {
            pluginFormat = std::make_unique<juce::LV2PluginFormat>();
            bundle = lv2Bundle();
        }

        EXPECT_TRUE (bundle.exists()) << bundle.getFullPathName();

        juce::OwnedArray<juce::PluginDescription> found;
        juce::String identifier = bundle.getFullPathName();

        // For LV2 the search goes by URI over our bundles' folders, since the format's search can
        // list other plug-ins of the LV2 world.
        if (format == "LV2")
            findLv2Plugin (*pluginFormat, TAMRO_LV2_URI, found);
        else
            pluginFormat->findAllTypesForFile (found, identifier);

        EXPECT_EQ (found.size(), 1);
        if (found.isEmpty())
            return {};

        // Kept as a member so that a test can check the description's name and instrument flag
        // after loading.
        description = *found[0];
        juce::String error;
        auto instance = pluginFormat->createInstanceFromDescription (description, 48000.0, 512, error);
        EXPECT_TRUE (instance != nullptr) << error;
        return instance;
    }

    juce::PluginDescription description;
};
} // namespace

TEST_P (PluginHost, LoadsAsAStereoEffectWithMidiInAndOut)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    EXPECT_EQ (description.name, "Tessarin VST");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_TRUE (plugin->producesMidi());
    EXPECT_EQ (plugin->getTailLengthSeconds(), 0.0);
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 2);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);
}

// The Standalone takes the signals that ask a program to end; a plug-in never
// takes them from its host.
TEST_P (PluginHost, LeavesTheHostsSignalHandlersAlone)
{
    // The handlers are recorded before loading, and compared after loading and prepareToPlay, so
    // any handler installed by either step shows up.
    const int numbers[] { SIGTERM, SIGHUP, SIGINT };
    struct sigaction before[3] = {};

    for (size_t i = 0; i < 3; ++i)
        sigaction (numbers[i], nullptr, &before[i]);

    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 512);

    for (size_t i = 0; i < 3; ++i)
    {
        struct sigaction now = {};
        sigaction (numbers[i], nullptr, &now);
        EXPECT_EQ ((void*) now.sa_handler, (void*) before[i].sa_handler) << strsignal (numbers[i]);
    }
}

TEST_P (PluginHost, PassesAudioThroughUnchanged)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    plugin->prepareToPlay (48000.0, 512);
    // A sine with a different phase per channel, so a swap of the channels or any gain at all
    // breaks exact equality.
    juce::AudioBuffer<float> buffer (2, 512);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            buffer.setSample (ch, i, std::sin (0.01f * (float) i + (float) ch));

    const auto original = buffer;
    juce::MidiBuffer midi;
    plugin->processBlock (buffer, midi);
    plugin->releaseResources();

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (buffer.getSample (ch, i), original.getSample (ch, i));
}

TEST_P (PluginHost, OffersOneParameterPerTableRowWithTheRowsName)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    const auto rows = rowsOf (*plugin, isVst3());
    int found = 0;

    for (int row = 0; row < numRows; ++row)
    {
        ASSERT_NE (rows[(size_t) row], nullptr) << row;
        ++found;

        // For VST3, the plug-in's own parameters take indexes 0 to 2313, ahead of any the format
        // adds.
        if (isVst3())
            EXPECT_EQ (rows[(size_t) row]->getParameterIndex(), row) << "ours come first, by index";

        const auto name = rows[(size_t) row]->getName (1024);

        // Controller row names depend on the program being played, so they are checked by rule
        // rather than by a fixed name.
        if (row >= 256 && row < 2304)
            EXPECT_TRUE (controllerNameIsValid (name, row)) << row << " " << name;
        else
            EXPECT_EQ (name, expectedName (row)) << row;
    }

    EXPECT_EQ (found, numRows);
}

// At start every channel plays program 1, an organ: the rows of the organ
// page's drawbars and switches carry its parameters' names.
TEST_P (PluginHost, ChannelOnesDrawbarAndSwitchRowsAreNamedAtStart)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    const auto rows = rowsOf (*plugin, isVst3());

    // Each row is 256 + controller number for channel 1; for example, row 268 is controller 12.
    const struct
    {
        int row;
        const char* name;
    } drawbars[] = {
        { 268, "Drawbar 16' Ch.1" },
        { 269, "Drawbar 5 1/3' Ch.1" },
        { 278, "Drawbar 8' Ch.1" },
        { 279, "Drawbar 4' Ch.1" },
        { 280, "Drawbar 2 2/3' Ch.1" },
        { 281, "Drawbar 2' Ch.1" },
        { 282, "Drawbar 1 3/5' Ch.1" },
        { 283, "Drawbar 1 1/3' Ch.1" },
        { 284, "Drawbar 1' Ch.1" },
    };
    for (const auto& d : drawbars)
        EXPECT_EQ (rows[(size_t) d.row]->getName (1024), juce::String (d.name)) << d.row;

    // Rows 336 to 346 are controllers 80 to 90 on channel 1, without 84 and 89; each needs a name
    // of its own rather than the generic "MIDI <n>".
    for (const int row : { 336, 337, 338, 339, 341, 342, 343, 345, 346 })
    {
        const auto name = rows[(size_t) row]->getName (1024);
        EXPECT_TRUE (name.endsWith (" Ch.1") && name.length() > 5 && ! name.startsWith ("MIDI ")) << row << " " << name;
    }
}

// An LV2 host makes its own value texts: these tests exist for the VST3 alone.
namespace
{
// A separate suite, so that it can be instantiated with VST3 alone.
class PluginHostVst3 : public PluginHost
{
};
} // namespace

TEST_P (PluginHostVst3, ShowsEachRowsValueAsItsText)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    auto rows = rowsOf (*plugin, true);

    // Maps a value in low..high to 0..1; for example, -40 dB on -96..24 gives 56 / 120, about
    // 0.467.
    const auto set = [&] (int row, int value, int low, int high)
    {
        rows[(size_t) row]->setValueNotifyingHost ((float) (value - low) / (float) (high - low));
    };

    // Row 10 is Level Ch.1, row 9 Pan Ch.1 and row 2305 Playing Mode, whose value 2 shows as
    // "MULTI".
    set (10, 0, -96, 24);
    EXPECT_EQ (rows[10]->getCurrentValueAsText(), "0 dB");
    set (10, -40, -96, 24);
    EXPECT_EQ (rows[10]->getCurrentValueAsText(), "-40 dB");
    set (9, 5, -64, 64);
    EXPECT_EQ (rows[9]->getCurrentValueAsText(), "R: 5");
    set (9, 0, -64, 64);
    EXPECT_EQ (rows[9]->getCurrentValueAsText(), "< 0 >");
    set (2305, 2, 1, 2);
    EXPECT_EQ (rows[2305]->getCurrentValueAsText(), "MULTI");
    set (2305, 1, 1, 2);
    EXPECT_EQ (rows[2305]->getCurrentValueAsText(), "PROGRAM");

    // A program number half names the whole program, as its program row does.
    for (int channel = 0; channel < 16; ++channel)
    {
        // Each channel's Program row (channel * 16 + 11) must show the same text as its Program
        // No. row (channel * 16 + 15).
        const auto programText = rows[(size_t) (channel * 16 + 11)]->getCurrentValueAsText();
        EXPECT_TRUE (programText.startsWith ("1 ")) << programText;
        EXPECT_EQ (rows[(size_t) (channel * 16 + 15)]->getCurrentValueAsText(), programText);
    }
}

TEST_P (PluginHost, OffersTheSixtyFourArrangementsAsItsPrograms)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    ASSERT_EQ (plugin->getNumPrograms(), 64);

    // Three named arrangements padded to 24 characters; the other 61 are 24 dashes.
    juce::StringArray expected { "EDM                     ", "Hip Hop                 ", "Rock                    " };
    for (int i = 3; i < 64; ++i)
        expected.add (juce::String::repeatedString ("-", 24));

    juce::StringArray names;
    for (int i = 0; i < 64; ++i)
        names.add (plugin->getProgramName (i));

    if (! isVst3())
    {
        // An LV2 host lists the presets in its own order.
        names.sort (false);
        expected.sort (false);
    }

    EXPECT_EQ (names, expected);
}

TEST_P (PluginHost, StateSetAndReadBackIsByteIdentical)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    juce::MemoryBlock original;
    plugin->getStateInformation (original);
    auto chunk = StateChunk::extract (original, isVst3());
    // 27 header bytes plus 64 records of 300 bytes give 19227; the chunk begins with a
    // 17-character marker.
    ASSERT_GE (chunk.getSize(), 19227u);
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (chunk.getData()), 17), "Tamro_Plugin_Bank");

    // Every record changed, names included.
    auto* bytes = static_cast<juce::uint8*> (chunk.getData());
    // A printable pattern from 0x20 to 0x79 over every record byte, names included; for example,
    // byte 27 gets 0x20 + 189 % 90 = 0x29.
    for (size_t i = 27; i < 19227; ++i)
        bytes[i] = (juce::uint8) (0x20 + (i * 7) % 90);

    const auto crafted = StateChunk::replace (original, chunk, isVst3());
    plugin->setStateInformation (crafted.getData(), (int) crafted.getSize());

    juce::MemoryBlock readBack;
    plugin->getStateInformation (readBack);
    EXPECT_EQ (StateChunk::extract (readBack, isVst3()), chunk);
    // The whole state must match too, not just the chunk, so the wrapper around it is rebuilt
    // identically.
    EXPECT_EQ (readBack, crafted);
}

TEST_P (PluginHost, StateSavedByOneInstanceGivesAnotherTheSameProgramsAndValues)
{
    auto first = load();
    auto second = load();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    juce::MemoryBlock original;
    first->getStateInformation (original);
    auto chunk = StateChunk::extract (original, isVst3());
    ASSERT_GE (chunk.getSize(), 19227u);

    // Every record: channel 1 plays program 500 + index, channel 16 program
    // 8000 - index, Multi mode with multi 20 + index.
    auto* bytes = static_cast<juce::uint8*> (chunk.getData());
    for (int record = 0; record < 64; ++record)
    {
        // Record r starts at byte 27 + 300 * r, and put16 writes high byte first; for example, 507
        // for record 7 goes as 0x01 0xFB.
        auto* r = bytes + 27 + 300 * record;
        const auto put16 = [r] (int offset, int value)
        {
            r[offset] = (juce::uint8) (value >> 8);
            r[offset + 1] = (juce::uint8) (value & 0xFF);
        };
        put16 (24, 500 + record);
        put16 (24 + 30, 8000 - record);
        put16 (56, 20 + record);
        r[58] = 2;
    }

    const auto crafted = StateChunk::replace (original, chunk, isVst3());
    // The first instance takes the crafted state, and its own saved state then goes to the second
    // instance, so the second sees only what the first wrote.
    first->setStateInformation (crafted.getData(), (int) crafted.getSize());

    juce::MemoryBlock saved;
    first->getStateInformation (saved);
    second->setStateInformation (saved.getData(), (int) saved.getSize());

    juce::MemoryBlock restored;
    second->getStateInformation (restored);
    EXPECT_EQ (restored, saved);

    // A program chosen through the host in each brings that instance to the
    // restored arrangement's values. (An LV2 host lists the presets in an
    // order of its own, so the record behind a host index is worked out from
    // the values: channel 1 plays program 500 + record.)
    for (auto* plugin : { first.get(), second.get() })
    {
        plugin->prepareToPlay (48000.0, 512);
        // Host program index 7, chosen after prepareToPlay in both instances.
        plugin->setCurrentProgram (7);
    }

    // Program = bank row (channel * 16 + 14) scaled to 0..63, times 128, plus the Program No. row
    // scaled to 0..127. For example, program 507 is bank 3 (384) plus 123.
    const auto programOf = [this] (juce::AudioPluginInstance& plugin, int channel)
    {
        const auto rows = rowsOf (plugin, isVst3());
        return juce::roundToInt (rows[(size_t) (channel * 16 + 14)]->getValue() * 63.0f) * 128
               + juce::roundToInt (rows[(size_t) (channel * 16 + 15)]->getValue() * 127.0f);
    };

    // Blocks, the message thread served in between, until both instances
    // show a restored arrangement's programs: the host's side hears of the
    // values on its own timers, which a loaded machine may run late.
    const auto shown = [&]
    {
        for (auto* plugin : { first.get(), second.get() })
        {
            // Channel 1's program gives the record, and channel 16 must then play 8000 minus that
            // record.
            const auto record = programOf (*plugin, 0) - 500;
            if (record < 0 || record >= 64 || programOf (*plugin, 15) != 8000 - record)
                return false;
        }
        return true;
    };

    juce::AudioBuffer<float> audio (2, 512);
    const auto end = juce::Time::getMillisecondCounterHiRes() + hangLimitMilliseconds;
    // Runs at least 8 blocks, then keeps going until both instances show a restored arrangement or
    // the hang limit passes.
    for (int block = 0; block < 8 || (! shown() && juce::Time::getMillisecondCounterHiRes() < end); ++block)
    {
        pumpMessages (20);

        for (auto* plugin : { first.get(), second.get() })
        {
            juce::MidiBuffer midi;
            audio.clear();
            plugin->processBlock (audio, midi);
        }
    }

    for (auto* plugin : { first.get(), second.get() })
    {
        const auto rows = rowsOf (*plugin, isVst3());
        const auto record = programOf (*plugin, 0) - 500;
        ASSERT_TRUE (record >= 0 && record < 64) << programOf (*plugin, 0);

        // Only VST3 lists the programs in record order, so only there must index 7 be record 7.
        if (isVst3())
            EXPECT_EQ (record, 7);

        EXPECT_EQ (programOf (*plugin, 15), 8000 - record);
        // 1.0 is the top of Playing Mode's 1..2 range, which is Multi.
        EXPECT_EQ (rows[2305]->getValue(), 1.0f) << "Multi mode";
        // The Multi number row is normalised as (stored - 1) / 8190; for record 7 it holds 27,
        // giving 26 / 8190.
        EXPECT_EQ (rows[2304]->getValue(), (float) (20 + record - 1) / 8190.0f);
    }

    for (auto* plugin : { first.get(), second.get() })
        plugin->releaseResources();
}

TEST_P (PluginHost, TheEditorOpensAndClosesTenTimesAndTheInstanceStillPlays)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 512);
    ASSERT_TRUE (plugin->hasEditor());

    // Recorded before the editor is ever opened, to show later that opening and closing it added
    // or removed no parameters.
    const auto parameterCount = plugin->getParameters().size();

    // Under a display each editor sits in a desktop window, as in a host;
    // without one it is only sized.
    const bool onDesktop = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();

    for (int opening = 0; opening < 10; ++opening)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr) << opening;
        EXPECT_EQ (plugin->getActiveEditor(), editor.get());
        EXPECT_GT (editor->getWidth(), 0);
        EXPECT_GT (editor->getHeight(), 0);

        std::unique_ptr<juce::DocumentWindow> window;

        if (onDesktop)
        {
            // The window does not own the editor, which the unique_ptr holds, so the window is
            // cleared before either goes.
            window = std::make_unique<juce::DocumentWindow> ("Tamro", juce::Colours::black, 0, true);
            window->setUsingNativeTitleBar (true);
            window->setContentNonOwned (editor.get(), true);
            window->setVisible (true);
        }
        else
        {
            editor->setSize (editor->getWidth(), editor->getHeight());
        }

        pumpMessages (100);

        // JUCE 7.0.5's XEmbedComponent answers a ConfigureNotify of the
        // plug-in's window with an asynchronous call on its raw this: a host
        // that deletes the editor with that call still queued crashes. Every
        // queued message runs before the editor goes.
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }

        if (window != nullptr)
        {
            window->clearContentComponent();
            window.reset();
        }

        editor.reset();
        // Once the editor is deleted, the processor must no longer report it as active.
        EXPECT_EQ (plugin->getActiveEditor(), nullptr);
        pumpMessages (20);
    }

    // The instance still passes audio through and keeps its parameters.
    juce::AudioBuffer<float> buffer (2, 512);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            buffer.setSample (ch, i, std::sin (0.01f * (float) i + (float) ch));

    const auto original = buffer;
    juce::MidiBuffer midi;
    // A note on and a note off inside the block: the MIDI must not change the audio either.
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 100);
    plugin->processBlock (buffer, midi);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (buffer.getSample (ch, i), original.getSample (ch, i));

    EXPECT_EQ (plugin->getParameters().size(), parameterCount);
    const auto rows = rowsOf (*plugin, isVst3());
    // Every row still has its parameter after the ten openings.
    for (int row = 0; row < numRows; ++row)
        ASSERT_NE (rows[(size_t) row], nullptr) << row;

    plugin->releaseResources();
}

// Each PluginHost test runs once as VST3 and once as LV2.
INSTANTIATE_TEST_SUITE_P (Formats, PluginHost, ::testing::Values ("VST3", "LV2"));
INSTANTIATE_TEST_SUITE_P (Formats, PluginHostVst3, ::testing::Values ("VST3"));
