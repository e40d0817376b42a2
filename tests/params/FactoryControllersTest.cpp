#include "engine/MidiCntrState.h"
#include "model/ModelLock.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace
{
/** One engine on an empty folder, so every bank is the factory bank; shared
    by the tests of this file, which leave every channel they use fresh. */
class FactoryEngine : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        folder = new juce::File (juce::File::createTempFile ("factory-engine"));
        engine = new MidiCntrState (*folder);
    }

    static void TearDownTestSuite()
    {
        delete engine;
        engine = nullptr;
        folder->deleteRecursively();
        delete folder;
        folder = nullptr;
    }

    /** Forgets what earlier loads left on a channel: its definitions and
        assignments, its controller rows and its current program. */
    static void makeFresh (int channel)
    {
        const ScopedModelLock hold (&engine->model.getLock());
        engine->model.programEdits[channel]->getTables() = ProgramEditTables();
        engine->loadedPrograms[(size_t) channel] = -1;

        for (int c = 0; c < 128; ++c)
        {
            engine->parameterTable.setNameCode (ParameterTable::controllerRowOf (channel, c), {});
            engine->parameterTable.setValue (ParameterTable::controllerRowOf (channel, c), 0);
        }
    }

    static juce::String lists (int channel)
    {
        const ScopedModelLock hold (&engine->model.getLock());
        const auto& l = engine->channelControllers;
        juce::StringArray out;

        const auto add = [&out, channel] (const ChannelControllerLists::Counts& counts, const ChannelControllerLists::Controllers& controllers)
        {
            juce::StringArray items;
            for (int i = 0; i < counts[(size_t) channel]; ++i)
                items.add (juce::String (controllers[(size_t) (channel * 128 + i)]));
            out.add (items.joinIntoString (","));
        };

        add (l.programCounts, l.programControllers);
        add (l.insertCounts, l.insertControllers);
        add (l.aux1Counts, l.aux1Controllers);
        add (l.aux2Counts, l.aux2Controllers);
        return out.joinIntoString ("\t");
    }

    static juce::File* folder;
    static MidiCntrState* engine;
};

juce::File* FactoryEngine::folder = nullptr;
MidiCntrState* FactoryEngine::engine = nullptr;

/** The generator's record of every program: one map per row, by column name. */
std::vector<std::map<juce::String, juce::String>> readProgramManifest()
{
    const auto file = juce::File (TAMRO_FACTORY_MANIFEST_DIR).getChildFile ("programs.tsv");
    juce::StringArray lines;
    file.readLines (lines);
    lines.removeEmptyStrings (false);

    std::vector<std::map<juce::String, juce::String>> rows;
    if (lines.isEmpty())
        return rows;

    const auto header = juce::StringArray::fromTokens (lines[0], "\t", {});
    for (int i = 1; i < lines.size(); ++i)
    {
        const auto fields = juce::StringArray::fromTokens (lines[i], "\t", {});
        std::map<juce::String, juce::String> row;
        for (int c = 0; c < header.size(); ++c)
            row[header[c]] = fields[c];
        rows.push_back (std::move (row));
    }

    return rows;
}

/** "ctl=text|ctl=text" as a map. */
std::map<int, juce::String> splitPairs (const juce::String& joined)
{
    std::map<int, juce::String> pairs;
    for (const auto& item : juce::StringArray::fromTokens (joined, "|", {}))
        if (item.isNotEmpty())
            pairs[item.upToFirstOccurrenceOf ("=", false, false).getIntValue()] = item.fromFirstOccurrenceOf ("=", false, false);
    return pairs;
}
} // namespace

TEST_F (FactoryEngine, ProgramOneOnEveryChannelAtStartUp)
{
    for (int ch = 0; ch < 16; ++ch)
    {
        SCOPED_TRACE (ch);
        EXPECT_EQ (engine->parameterTable.value (ParameterTable::mixerRowOf (ch, MixerRow::insertChain)), 2562);
        EXPECT_EQ (engine->parameterTable.value (ParameterTable::mixerRowOf (ch, MixerRow::aux1Chain)), 2638);
        EXPECT_EQ (engine->parameterTable.value (ParameterTable::mixerRowOf (ch, MixerRow::aux2Chain)), 1557);
        EXPECT_EQ (engine->parameterTable.value (ParameterTable::mixerRowOf (ch, MixerRow::pan)), 0); // centred

        const ScopedModelLock hold (&engine->model.getLock());
        const auto& l = engine->channelControllers;
        EXPECT_EQ (l.programCounts[(size_t) ch], 18);
        EXPECT_EQ (l.insertCounts[(size_t) ch], 21);
        ASSERT_EQ (l.aux1Counts[(size_t) ch], 1);
        EXPECT_EQ (l.aux1Controllers[(size_t) ch * 128], 9);
        EXPECT_EQ (l.aux2Counts[(size_t) ch], 0); // its one AUX 2 assignment names 64, which the program took
    }

    // Definition 69 of program 1 names controller 83.
    juce::String definition69;
    {
        const ScopedModelLock hold (&engine->model.getLock());
        const auto& tables = engine->model.programEdits[0]->getTables();
        EXPECT_EQ (tables.assignmentCount, 41);
        for (int k = 0; k < tables.programCount; ++k)
            if (tables.programIds[k] == 69)
                definition69 = tables.programNames[k];
    }
    EXPECT_TRUE (definition69.isNotEmpty());
    EXPECT_EQ (engine->parameterDisplayName (ParameterTable::controllerRowOf (0, 83)), definition69);
}

TEST_F (FactoryEngine, EveryProgramOnAFreshChannelGivesTheRowsTheGeneratorRecorded)
{
    const auto manifest = readProgramManifest();
    ASSERT_GT (manifest.size(), 1000u);

    const auto channel = 6;
    int checked = 0;

    for (const auto& row : manifest)
    {
        const auto number = row.at ("number").getIntValue();
        SCOPED_TRACE ("program " + juce::String (number).toStdString());

        makeFresh (channel);
        engine->loadProgramToChannel (number, channel);

        const auto expectedLists = row.at ("programList") + "\t" + row.at ("insertList") + "\t" + row.at ("aux1List") + "\t"
                                   + row.at ("aux2List");
        ASSERT_EQ (lists (channel), expectedLists);

        const auto names = splitPairs (row.at ("controllerNames"));
        const auto values = splitPairs (row.at ("controllerValues"));

        for (int c = 0; c < 128; ++c)
        {
            const auto r = ParameterTable::controllerRowOf (channel, c);
            const auto name = names.find (c);
            const auto value = values.find (c);
            ASSERT_EQ (engine->parameterTable.nameCode (r), name != names.end() ? name->second : juce::String()) << "controller " << c;
            ASSERT_EQ (engine->parameterTable.value (r), value != values.end() ? value->second.getIntValue() : 0) << "controller " << c;
        }

        ASSERT_EQ (engine->parameterTable.value (ParameterTable::mixerRowOf (channel, MixerRow::insertChain)), row.at ("insertChain").getIntValue());
        ASSERT_EQ (engine->parameterTable.value (ParameterTable::mixerRowOf (channel, MixerRow::level)), row.at ("level").getIntValue());
        const auto pan = engine->parameterTable.value (ParameterTable::mixerRowOf (channel, MixerRow::pan));
        ASSERT_EQ (pan, row.at ("pan").getIntValue());
        ASSERT_TRUE (pan >= -64 && pan <= 64) << pan;
        ++checked;
    }

    EXPECT_EQ (checked, (int) manifest.size());
}
