/*
 * Tests where the processor keeps its arrangements and what it exposes to the host. On
 * construction it reads a bank file from the harness folder, or falls back to factory arrangements
 * when the file is missing or unusable. It writes that file, and a current-arrangement file, on
 * destruction. The tests also check that host state chunks read back byte for byte and that
 * restoring one leaves the values and the current program alone. Partial, foreign, null and
 * oversized chunks are covered too. The last tests check the bus layout and that prepareToPlay
 * rounds the sample rate down and empties MIDI bound for the host.
 */
#include "plugin/ArrangementFiles.h"
#include "plugin/VanticAudioProcessor.h"
#include "tests/support/ArrangementBytes.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ParameterRows.h"
#include "tests/support/ProcessorHarness.h"

#include <gtest/gtest.h>

using namespace ArrangementBytes;

namespace
{
/** A bank whose 64 records all differ from the factory ones and from each
    other, each named after its index. */
Bytes patternedBank (int seed)
{
    // Builds 64 records of 300 bytes, each with its own name, programs, multi and playing mode, so
    // any record or byte out of place shows up in a comparison.
    Bytes bank;

    for (int index = 0; index < 64; ++index)
    {
        Arrangement arrangement;
        arrangement.name = "Song " + std::to_string (index) + " of " + std::to_string (seed);
        for (int channel = 0; channel < 16; ++channel)
            arrangement.programs[(size_t) channel] = 1 + (index * 16 + channel + seed) % 8191;
        arrangement.multi = 1 + index;
        arrangement.playingMode = 1 + index % 2;

        auto bytes = record (arrangement, false);
        const auto carried = pattern (300, seed + index);
        // The first 67 bytes keep what record wrote, and the bytes from offset 67 onward are
        // overwritten with a seeded pattern so they differ between records and between seeds.
        std::copy (carried.begin() + 67, carried.end(), bytes.begin() + 67);
        bank.insert (bank.end(), bytes.begin(), bytes.end());
    }

    return bank;
}

Bytes stateOf (VanticAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return bytesOf (block);
}

std::vector<juce::String> programNames (VanticAudioProcessor& processor)
{
    std::vector<juce::String> names;
    for (int i = 0; i < processor.getNumPrograms(); ++i)
        names.push_back (processor.getProgramName (i));
    return names;
}
} // namespace

//==============================================================================
TEST (ProcessorState, AFirstStartOffersTheFactoryArrangementsAndSavesThemAtTheEnd)
{
    ProcessorHarness harness;
    ASSERT_FALSE (harness.folder.exists());
    auto& processor = harness.create();

    EXPECT_EQ (processor.getNumPrograms(), 64);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    // Names are space-padded to 24 characters; the 61 blank slots read as 24 dashes.
    EXPECT_EQ (processor.getProgramName (0), "EDM                     ");
    EXPECT_EQ (processor.getProgramName (1), "Hip Hop                 ");
    EXPECT_EQ (processor.getProgramName (2), "Rock                    ");
    for (int i = 3; i < 64; ++i)
        EXPECT_EQ (processor.getProgramName (i), juce::String::repeatedString ("-", 24)) << i;

    // Nothing applied: channel 1 still has the program the engine started with.
    EXPECT_EQ (processor.engine.parameterTable.value (programRow (0)), 1);

    harness.destroy();

    const auto bankFile = ArrangementFiles::bankFile (harness.folder);
    const auto currentFile = ArrangementFiles::currentArrangementFile (harness.folder);
    ASSERT_TRUE (bankFile.existsAsFile());
    ASSERT_TRUE (currentFile.existsAsFile());
    // 19227 bytes is the 27-byte header plus 64 records of 300 bytes; the current-arrangement file
    // is 329 bytes.
    EXPECT_EQ (bankFile.getSize(), 19227);
    EXPECT_EQ (currentFile.getSize(), 329);

    juce::MemoryBlock saved;
    bankFile.loadFileAsData (saved);
    Bytes factory;
    for (const auto& arrangement : { edm(), hipHop(), rock() })
    {
        const auto bytes = record (arrangement, true);
        factory.insert (factory.end(), bytes.begin(), bytes.end());
    }
    for (int i = 3; i < 64; ++i)
    {
        const auto bytes = record (blank(), true);
        factory.insert (factory.end(), bytes.begin(), bytes.end());
    }
    // The saved bank must equal the three factory arrangements followed by 61 blank records, all
    // made with the true flag, under the bank header.
    EXPECT_EQ (bytesOf (saved), bankChunk (factory));
}

TEST (ProcessorState, TheBankFileOfTheLastSessionNamesThePrograms)
{
    ProcessorHarness first;
    // Renames made in one session must come back from the bank file in the next, which shares the
    // first harness's folder.
    first.create().changeProgramName (5, "Live set");
    first.processor->changeProgramName (63, "Encore");
    const auto saved = stateOf (*first.processor);
    first.destroy();

    ProcessorHarness second (first.folder);
    auto& processor = second.create();
    EXPECT_EQ (processor.getProgramName (5), "Live set                ");
    EXPECT_EQ (processor.getProgramName (63), "Encore                  ");
    EXPECT_EQ (stateOf (processor), saved);
}

TEST (ProcessorState, AnUnusableBankFileGivesTheFactoryArrangements)
{
    struct Case
    {
        const char* what;
        Bytes content;
    };

    // Three unusable files: a header followed by too few bytes, a changed first header byte, and
    // an empty file; each must give the factory arrangements.
    auto shortOne = bankChunk (patternedBank (1));
    shortOne.resize (100);
    auto foreign = bankChunk (patternedBank (2));
    foreign[0] = 'X';

    const Case cases[] = { { "100 bytes with the right header", shortOne }, { "another header", foreign }, { "empty", {} } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ProcessorHarness harness;
        ASSERT_TRUE (harness.folder.createDirectory());
        ASSERT_TRUE (ArrangementFiles::bankFile (harness.folder).replaceWithData (c.content.data(), c.content.size()));

        auto& processor = harness.create();
        EXPECT_EQ (processor.getProgramName (0), "EDM                     ");
        EXPECT_EQ (processor.getProgramName (40), juce::String::repeatedString ("-", 24));
    }
}

TEST (ProcessorState, StateSetAndReadBackIsByteIdentical)
{
    ProcessorHarness harness;
    auto& processor = harness.create();

    for (auto seed : { 3, 4 })
    {
        // Each chunk is set and read back unchanged; the second seed fully replaces the first, as
        // the name check afterwards shows.
        const auto chunk = bankChunk (patternedBank (seed));
        const auto exact = exactCopy (chunk);
        processor.setStateInformation (exact.get(), (int) chunk.size());
        EXPECT_EQ (stateOf (processor), chunk);
    }

    EXPECT_EQ (processor.getProgramName (7), juce::String ("Song 7 of 4").paddedRight (' ', 24));
}

TEST (ProcessorState, StateSavedByOneInstanceGivesAnotherTheSameProgramsAndValues)
{
    ProcessorHarness first, second;
    auto& a = first.create();
    auto& b = second.create();

    const auto chunk = bankChunk (patternedBank (9));
    a.setStateInformation (chunk.data(), (int) chunk.size());
    const auto saved = stateOf (a);

    b.setStateInformation (saved.data(), (int) saved.size());
    EXPECT_EQ (programNames (b), programNames (a));
    EXPECT_EQ (stateOf (b), saved);

    // Choosing the same program puts the same values in both.
    a.setCurrentProgram (12);
    b.setCurrentProgram (12);
    // Rows 0..2313 are compared through the host-facing getParameter, so both instances must hold
    // the same normalised values after choosing arrangement 12.
    for (int row = 0; row < 2314; ++row)
        ASSERT_EQ (b.getParameter (row), a.getParameter (row)) << row;
}

TEST (ProcessorState, RestoringStateChangesNeitherTheValuesNorTheCurrentProgram)
{
    ProcessorHarness harness;
    auto& processor = harness.create();
    processor.setCurrentProgram (2);
    pumpMessages (50);

    std::vector<int> before;
    for (int row = 0; row < 2314; ++row)
        before.push_back (processor.engine.parameterTable.value (row));
    processor.engine.takeParameterEvents();

    const auto chunk = bankChunk (patternedBank (5));
    // Setting state replaces the stored bank only: table values, current index and the event queue
    // stay as they were.
    processor.setStateInformation (chunk.data(), (int) chunk.size());
    pumpMessages (50);

    EXPECT_EQ (processor.getCurrentProgram(), 2);
    for (int row = 0; row < 2314; ++row)
        ASSERT_EQ (processor.engine.parameterTable.value (row), before[(size_t) row]) << row;
    EXPECT_TRUE (processor.engine.takeParameterEvents().empty());
}

TEST (ProcessorState, ForeignShortOrOversizedStateIsRejectedOrCutAndNeverReadPastItsEnd)
{
    ProcessorHarness harness;
    auto& processor = harness.create();
    const auto original = stateOf (processor);

    auto foreign = bankChunk (patternedBank (6));
    // A changed header byte, a 20-byte piece of header, an empty chunk, a null pointer and a
    // negative size must all leave the state as it was.
    foreign[3] = 'x';
    auto headerOnlyPart = bankChunk (patternedBank (6));
    headerOnlyPart.resize (20);

    for (const auto& bytes : { foreign, headerOnlyPart, Bytes {} })
    {
        const auto exact = exactCopy (bytes);
        processor.setStateInformation (exact.get(), (int) bytes.size());
        EXPECT_EQ (stateOf (processor), original);
    }

    processor.setStateInformation (nullptr, 0);
    processor.setStateInformation (original.data(), -5);
    EXPECT_EQ (stateOf (processor), original);

    // More than a bank: the extra bytes play no part.
    auto oversized = bankChunk (patternedBank (7));
    const auto expected = oversized;
    // 100000 extra bytes are ignored, so the read-back equals the bank without them.
    oversized.resize (oversized.size() + 100000, 0xEE);
    const auto exact = exactCopy (oversized);
    processor.setStateInformation (exact.get(), (int) oversized.size());
    EXPECT_EQ (stateOf (processor), expected);

    // A part of a bank replaces only what it holds.
    auto part = bankChunk (patternedBank (8));
    // 450 record bytes replace the first record and the first 150 bytes of the second; every byte
    // after them keeps seed 7's bank.
    part.resize (27 + 450);
    processor.setStateInformation (part.data(), (int) part.size());
    const auto after = stateOf (processor);
    EXPECT_TRUE (std::equal (part.begin() + 27, part.end(), after.begin() + 27));
    EXPECT_TRUE (std::equal (expected.begin() + 27 + 450, expected.end(), after.begin() + 27 + 450));
}

TEST (ProcessorState, TheCurrentProgramStateIsTheCurrentValuesUnderTheCurrentName)
{
    ProcessorHarness harness;
    auto& processor = harness.create();

    juce::MemoryBlock chunk;
    processor.getCurrentProgramStateInformation (chunk);
    const auto bytes = bytesOf (chunk);
    ASSERT_EQ (bytes.size(), 329u);

    auto expected = edm();
    // With nothing applied yet, the chunk holds the engine's starting program 1 on every channel
    // under the current name, EDM; the remaining fields are read from the table rows shown.
    for (auto& program : expected.programs)
        program = 1; // what the engine started with
    expected.multi = processor.engine.parameterTable.value (2304);
    expected.playingMode = processor.engine.parameterTable.value (2305);
    expected.aux1Override = processor.engine.parameterTable.value (2306);
    expected.aux2Override = processor.engine.parameterTable.value (2309);
    EXPECT_EQ (bytes, arrangementChunk (record (expected, true)));
}

TEST (ProcessorState, RenamingAProgramMakesItCurrentWithoutApplyingIt)
{
    ProcessorHarness harness;
    auto& processor = harness.create();
    const auto programBefore = processor.engine.parameterTable.value (programRow (0));

    // Renaming slot 7 makes it current but applies nothing, so channel 1's program and the event
    // queue stay unchanged.
    processor.changeProgramName (7, "Ballad");
    pumpMessages (30);

    EXPECT_EQ (processor.getProgramName (7), "Ballad                  ");
    EXPECT_EQ (processor.getCurrentProgram(), 7);
    EXPECT_EQ (processor.engine.parameterTable.value (programRow (0)), programBefore);
    EXPECT_TRUE (processor.engine.takeParameterEvents().empty());
}

TEST (ProcessorState, TheHostSeesAStereoEffectThatAcceptsAndProducesMidi)
{
    ProcessorHarness harness;
    auto& processor = harness.create();

    // The processor presents as a stereo effect with one input and one output bus that both
    // accepts and produces MIDI, and reports no tail or latency.
    EXPECT_EQ (processor.getName(), "Tessarin VST");
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_TRUE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getInputChannelName (0), "1");
    EXPECT_EQ (processor.getOutputChannelName (1), "2");
    EXPECT_TRUE (processor.isInputChannelStereoPair (0));
    EXPECT_TRUE (processor.isOutputChannelStereoPair (0));

    processor.prepareToPlay (48000.0, 256);
    EXPECT_EQ (processor.getLatencySamples(), 0);
    processor.releaseResources();
}

TEST (ProcessorState, PreparingPlaybackTakesTheWholeSampleRateAndEmptiesTheHostMidi)
{
    ProcessorHarness harness;
    auto& processor = harness.create();

    const struct
    {
        double rate;
        double whole;
        int index;
    } cases[] = { { 44100.0, 44100.0, 0 }, { 47999.9, 47999.0, 0 }, { 48000.0, 48000.0, 1 }, { 88200.0, 88200.0, 2 }, { 96000.0, 96000.0, 3 }, { 176400.0, 176400.0, 4 }, { 192000.0, 192000.0, 5 }, { 22050.0, 22050.0, 0 } };

    for (const auto& c : cases)
    {
        const juce::uint8 noteOn[] = { 0x90, 60, 100 };
        // A note-on is queued for the host before prepareToPlay and again before releaseResources;
        // both calls must leave the queue empty.
        processor.engine.copyToHost (noteOn, 3);

        processor.prepareToPlay (c.rate, 333);
        EXPECT_EQ (processor.engine.sampleRate.load(), c.whole) << c.rate;
        EXPECT_EQ (processor.engine.sampleRateIndex.load(), c.index) << c.rate;
        EXPECT_EQ (processor.engine.blockSize.load(), 333);

        ToHostMidiBuffer left;
        processor.engine.takeToHostMessages (left);
        EXPECT_EQ (left.size(), 0) << c.rate;

        processor.engine.copyToHost (noteOn, 3);
        processor.releaseResources();
        processor.engine.takeToHostMessages (left);
        EXPECT_EQ (left.size(), 0) << c.rate;
    }
}
