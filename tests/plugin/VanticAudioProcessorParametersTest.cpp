/*
 * Checks the processor's host parameter interface over all 2314 rows. It covers the mapping
 * between a row's integer range and the host's 0..1 value, and clamping and rounding. It also
 * covers what setting a row stores and reports by its send type, and the names, text, ids and
 * defaults. One processor is shared by the whole suite, so a test relying on row values sets them
 * first, and SetUp drains the event queue so each test sees only its own events.
 */
#include "plugin/VanticAudioProcessor.h"
#include "tests/support/ParameterRows.h"
#include "tests/support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace
{
// Mixer rows come sixteen to a channel, and controller rows 128 to a channel after the 256 mixer
// rows. For example, controllerRow (4, 74) = 256 + 512 + 74 = 842, and the last, controllerRow
// (15, 127), is 2303.
constexpr int panRow (int channel) { return channel * 16 + MixerRow::pan; }
constexpr int controllerRow (int channel, int cc) { return 256 + channel * 128 + cc; }

// One processor for the whole file: building one loads every bank.
class ProcessorParameters : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Created once for the suite and deleted in TearDownTestSuite; every test reaches it
        // through processor().
        harness = new ProcessorHarness();
        harness->create();
    }

    static void TearDownTestSuite()
    {
        delete harness;
        harness = nullptr;
    }

    void SetUp() override { events(); }

    static VanticAudioProcessor& processor() { return *harness->processor; }
    static ParameterTable& table() { return processor().engine.parameterTable; }

    /** The parameter events the processor reported since the last call:
        one for every value it sent to the instrument. */
    static std::vector<std::pair<int, int>> events()
    {
        // Each word carries the row in bits 32 to 47 and the value in its low 16 bits. The value
        // is read as signed so negatives come back: a low half of 0xFFA0 gives -96.
        std::vector<std::pair<int, int>> result;

        for (auto word : processor().engine.takeParameterEvents())
            result.emplace_back ((int) ((word >> 32) & 0xFFFF), (int) (juce::int16) (word & 0xFFFF));

        return result;
    }

    static ProcessorHarness* harness;
};

ProcessorHarness* ProcessorParameters::harness = nullptr;

using Events = std::vector<std::pair<int, int>>;
} // namespace

//==============================================================================
TEST_F (ProcessorParameters, EveryLegalValueOfEveryRowSurvivesTheTripThroughTheHost)
{
    ASSERT_EQ (processor().getNumParameters(), 2314);

    // Every integer from low to high must map to a host value inside 0..1 and back to itself, so
    // the mapping loses no step of any row.
    for (int row = 0; row < processor().getNumParameters(); ++row)
    {
        const auto low = table().minValue (row), high = table().maxValue (row);
        ASSERT_LT (low, high) << row;

        for (int value = low; value <= high; ++value)
        {
            const auto x = processor().normalisedValue (row, value);
            ASSERT_GE (x, 0.0f);
            ASSERT_LE (x, 1.0f);
            ASSERT_EQ (processor().valueForNormalised (row, x), value) << "row " << row << " value " << value;
        }
    }
}

TEST_F (ProcessorParameters, TheHostReadsBackWhatItSetOnEveryRowThatKeepsIt)
{
    // Through the real calls: set, then read and set again, at both ends and
    // in the middle of every row's range. The chain rows keep nothing.
    for (int row = 0; row < processor().getNumParameters(); ++row)
    {
        const auto type = table().sendType (row);

        // The chain rows store nothing, so a read back could never match.
        if (type == SendType::insertChain || type == SendType::aux1Chain || type == SendType::aux2Chain)
            continue;

        const auto saved = table().value (row);
        const auto low = table().minValue (row), high = table().maxValue (row);

        for (auto value : { low, low + (high - low) / 2, high })
        {
            processor().setParameter (row, processor().normalisedValue (row, value));
            ASSERT_EQ (table().value (row), value) << row;
            ASSERT_EQ (processor().getParameter (row), processor().normalisedValue (row, value)) << row;
        }

        // Puts the row back so later tests on the shared processor start from its value; the
        // events these sets produce are drained at the end.
        table().setValue (row, saved);
    }

    events();
}

TEST_F (ProcessorParameters, HostValuesOutsideZeroToOneAreClampedAndNaNCountsAsZero)
{
    const auto row = levelRow (3); // -96..24
    struct Case
    {
        float x;
        int expected;
    };

    // Level spans 120 steps from -96, so 0.5 gives -96 + 60 = -36. Values past either end clamp,
    // and NaN lands on -96 as 0 would.
    const Case cases[] = {
        { -0.5f, -96 },
        { 1.5f, 24 },
        { std::numeric_limits<float>::infinity(), 24 },
        { -std::numeric_limits<float>::infinity(), -96 },
        { std::numeric_limits<float>::quiet_NaN(), -96 },
        { 0.5f, -36 },
    };

    table().setValue (row, 0);

    for (const auto& c : cases)
    {
        processor().setParameter (row, c.x);
        EXPECT_EQ (table().value (row), c.expected) << c.x;
    }
}

TEST_F (ProcessorParameters, StoredValuesOutsideTheRangeReadAsItsEnds)
{
    const auto row = programRow (5); // 1..8191
    const auto saved = table().value (row);

    // 0 and 40000 lie outside 1..8191, and they read as 0.0 and 1.0 rather than past the ends.
    table().setValue (row, 0);
    EXPECT_EQ (processor().getParameter (row), 0.0f);
    table().setValue (row, 40000);
    EXPECT_EQ (processor().getParameter (row), 1.0f);
    table().setValue (row, std::numeric_limits<int32_t>::min());
    EXPECT_EQ (processor().getParameter (row), 0.0f);

    table().setValue (row, saved);
}

TEST_F (ProcessorParameters, AHalfRoundsToTheEvenNeighbour)
{
    // Pan spans 128 steps, so x = k / 128 gives a product of exactly k.
    const auto row = panRow (0);
    // Pan runs -64..64. Here 2.5 rounds down to 2 and 3.5 up to 4, both even, while 2.4 and 2.6
    // round to nearest, and 127.5 gives 128, the top at 64.
    const struct
    {
        float product;
        int expected;
    } cases[] = { { 2.5f, -64 + 2 }, { 3.5f, -64 + 4 }, { 2.4f, -64 + 2 }, { 2.6f, -64 + 3 }, { 127.5f, -64 + 128 } };

    for (const auto& c : cases)
        EXPECT_EQ (processor().valueForNormalised (row, c.product / 128.0f), c.expected) << c.product;
}

TEST_F (ProcessorParameters, ALevelSetByTheHostIsSentOnceAndNotAgainWhenUnchanged)
{
    const auto row = levelRow (0);
    table().setValue (row, -10);

    processor().setParameter (row, 0.8f);
    // From -10, 0.8 × 120 = 96 steps above -96 gives 0, reported once as the event (row, 0).
    EXPECT_EQ (table().value (row), 0);
    EXPECT_EQ (events(), (Events { { row, 0 } }));

    processor().setParameter (row, 0.8f);
    EXPECT_TRUE (events().empty());
}

TEST_F (ProcessorParameters, WhatAHostSettingDoesDependsOnTheRowsSendType)
{
    struct Case
    {
        const char* what;
        int row;
        int from, to;
        bool stored;
        Events reported;
    };

    // Program, multi and bank rows are stored but report nothing, and the three chain rows are
    // neither stored nor reported. The rest are stored and reported with their new value,
    // including solo, though it sends nothing itself.
    const Case cases[] = {
        { "program row: only stored", programRow (2), 1, 700, true, {} },
        { "multi row: only stored", multiRow, 1, 300, true, {} },
        { "program bank half: only stored", bankRow (2), 0, 5, true, {} },
        { "insert chain: nothing at all", 16 * 2 + MixerRow::insertChain, 0, 40, false, {} },
        { "AUX 1 chain: nothing at all", 16 * 2 + MixerRow::aux1Chain, 0, 40, false, {} },
        { "AUX 2 chain: nothing at all", 16 * 2 + MixerRow::aux2Chain, 0, 40, false, {} },
        { "level: stored and sent", levelRow (2), -5, 7, true, { { levelRow (2), 7 } } },
        { "controller: stored and sent", controllerRow (4, 74), 3, 99, true, { { controllerRow (4, 74), 99 } } },
        { "solo (sends nothing itself): stored and reported", 16 * 2 + MixerRow::solo, 0, 1, true, { { 16 * 2 + MixerRow::solo, 1 } } },
        { "playing mode: stored and sent", modeRow, 1, 2, true, { { modeRow, 2 } } },
        { "AUX 2 override: stored and sent", 2309, 1, 1000, true, { { 2309, 1000 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case starts from its own from value with the queue drained, so one case's events
        // never show in the next.
        table().setValue (c.row, c.from);
        events();

        processor().setParameter (c.row, processor().normalisedValue (c.row, c.to));

        EXPECT_EQ (table().value (c.row), c.stored ? c.to : c.from);
        EXPECT_EQ (events(), c.reported);
    }
}

TEST_F (ProcessorParameters, TheMultiHalvesSendTheMultiTheyMakeTogether)
{
    table().setValue (multiRow, 7);
    table().setValue (multiNumberRow, 10);
    table().setValue (multiBankRow, 0);

    processor().setParameter (multiBankRow, processor().normalisedValue (multiBankRow, 1));
    // The multi is bank × 128 + number: 1 × 128 + 10 = 138, and later 1 × 128 + 20 = 148. Only the
    // halves are stored, never the multi row.
    EXPECT_EQ (events(), (Events { { multiRow, 138 } }));
    EXPECT_EQ (table().value (multiBankRow), 1);
    EXPECT_EQ (table().value (multiRow), 7) << "the multi row itself is not stored";

    processor().setParameter (multiNumberRow, processor().normalisedValue (multiNumberRow, 20));
    EXPECT_EQ (events(), (Events { { multiRow, 148 } }));

    processor().setParameter (multiNumberRow, processor().normalisedValue (multiNumberRow, 20));
    EXPECT_TRUE (events().empty()) << "an unchanged half sends nothing";
}

TEST_F (ProcessorParameters, TheProgramNumberHalfSendsTheWholeProgramEvenWhenUnchanged)
{
    const auto channel = 0;
    table().setValue (programRow (channel), 1);
    // The bank half is stored without any event; the program goes out when the number half is set.
    processor().setParameter (bankRow (channel), processor().normalisedValue (bankRow (channel), 3));
    EXPECT_TRUE (events().empty());

    for (int time = 0; time < 2; ++time)
    {
        processor().setParameter (numberRow (channel), processor().normalisedValue (numberRow (channel), 5));
        // 3 × 128 + 5 = 389, sent on both passes although the second sets the same number.
        EXPECT_EQ (events(), (Events { { programRow (channel), 389 } })) << time;
    }

    EXPECT_EQ (table().value (numberRow (channel)), 5);
    EXPECT_EQ (table().value (programRow (channel)), 1) << "the program row is not stored here";
}

TEST_F (ProcessorParameters, WithoutProgramChangesThroughAutomationTheNumberHalfDoesNothing)
{
    const auto channel = 6;
    table().setValue (numberRow (channel), 9);
    // With the flag off, the number half is neither stored nor reported. The flag is set back
    // right after the call, so later tests on the shared processor see it on.
    processor().engine.programChangeViaAutomation = false;

    processor().setParameter (numberRow (channel), processor().normalisedValue (numberRow (channel), 5));

    processor().engine.programChangeViaAutomation = true;
    EXPECT_EQ (table().value (numberRow (channel)), 9);
    EXPECT_TRUE (events().empty());
}

TEST_F (ProcessorParameters, RowsPastTheTableAreIgnored)
{
    // -1 and every row from 2314 up fall outside the table. Reads give 0 and empty strings, and
    // sets and edits report nothing.
    for (auto row : { -1, 2314, 5000 })
    {
        EXPECT_EQ (processor().getParameter (row), 0.0f);
        EXPECT_EQ (processor().getParameterName (row), juce::String());
        EXPECT_EQ (processor().getParameterText (row), juce::String());
        processor().setParameter (row, 0.5f);
        processor().applyParameterEdit (row, 3);
    }

    EXPECT_TRUE (events().empty());
}

//==============================================================================
TEST_F (ProcessorParameters, NamesFollowTheRowsGroup)
{
    const auto saved = table().nameCode (controllerRow (2, 74));
    // Clearing the name code shows the generic name. Channels are shown from 1, so channel 2 reads
    // Ch.3.
    table().setNameCode (controllerRow (2, 74), {});

    EXPECT_EQ (processor().getParameterName (levelRow (0)), "Level Ch.1");
    EXPECT_EQ (processor().getParameterName (programRow (15)), "Program Ch.16");
    EXPECT_EQ (processor().getParameterName (numberRow (9)), "Program No. Ch.10");
    EXPECT_EQ (processor().getParameterName (controllerRow (2, 74)), "MIDI 74 Ch.3");
    EXPECT_EQ (processor().getParameterName (modeRow), "Playing Mode");
    EXPECT_EQ (processor().getParameterName (multiRow), "RFU Multi");
    EXPECT_EQ (processor().getParameterName (multiBankRow), "Multi Bank No");

    // A name code replaces the generic part and keeps the channel suffix; the saved code is put
    // back after.
    table().setNameCode (controllerRow (2, 74), "Cutoff");
    EXPECT_EQ (processor().getParameterName (controllerRow (2, 74)), "Cutoff Ch.3");
    table().setNameCode (controllerRow (2, 74), saved);
}

TEST_F (ProcessorParameters, TheProgramNumberHalfsTextNamesTheWholeProgram)
{
    table().setValue (bankRow (0), 1);
    table().setValue (numberRow (0), 2);

    // Bank 1 and number 2 make program 1 × 128 + 2 = 130, and the number half's text is that whole
    // program formatted, not the 2 itself.
    EXPECT_EQ (processor().getParameterText (numberRow (0)), processor().engine.model.formatValue (2102, 130));
    EXPECT_EQ (processor().getParameterText (levelRow (0)),
               processor().engine.model.formatValue (table().formatCode (levelRow (0)), table().value (levelRow (0))));
}

TEST_F (ProcessorParameters, EveryRowHasAUniqueIdThatIsASymbol)
{
    std::set<juce::String> ids;

    for (int row = 0; row < processor().getNumParameters(); ++row)
    {
        const auto id = processor().getParameterID (row);
        ASSERT_TRUE (id.isNotEmpty());
        // An id must start with a letter or underscore and hold only ASCII letters, digits and
        // underscores; the set's size then shows all 2314 are distinct.
        ASSERT_TRUE (juce::CharacterFunctions::isLetter (id[0]) || id[0] == '_') << id;
        ASSERT_TRUE (id.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789")) << id;
        ids.insert (id);
    }

    EXPECT_EQ ((int) ids.size(), 2314);
}

TEST_F (ProcessorParameters, DefaultsAreTheValuesTheInstanceStartedWith)
{
    // A fresh processor is used because earlier tests have changed the shared one's values. Each
    // row's default must equal what it reads right after creation, and a row past the table reads
    // 0.
    ProcessorHarness fresh;
    auto& p = fresh.create();

    for (int row = 0; row < p.getNumParameters(); ++row)
        ASSERT_EQ (p.getParameterDefaultValue (row), p.getParameter (row)) << row;

    EXPECT_EQ (p.getParameterDefaultValue (2314), 0.0f);
}
