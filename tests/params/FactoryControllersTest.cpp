/*
 * Tests factory program loading on one MidiCntrState built over a fresh temporary folder and
 * shared by every test in the suite. Before each load a test calls makeFresh on its channel, so
 * definitions, controller rows and the current program left by an earlier load cannot leak into
 * the next result. After a load, the helpers take the model lock and read the channel's four
 * controller lists and its rows in the parameter table. The tests then compare what they find with
 * fixed start-up values, with the kind each controller is drawn as, or with the rows of a
 * generator manifest read from TAMRO_FACTORY_MANIFEST_DIR.
 */
#include "engine/MidiCntrState.h"
#include "model/ModelLock.h"
#include "params/ControllerKindTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace
{
/** One engine on an empty folder, so every bank is the factory bank; shared
    by the tests of this file, which leave every channel they use fresh. */
class FactoryEngine : public ::testing::Test
{
protected:
    // Runs once before the first test. createTempFile only picks an unused name in the temp
    // directory, so the engine starts with nothing stored there. The folder is made first because
    // the engine is constructed from it.
    static void SetUpTestSuite()
    {
        folder = new juce::File (juce::File::createTempFile ("factory-engine"));
        engine = new MidiCntrState (*folder);
    }

    // Runs once after the last test. The engine is deleted before its folder is removed, and both
    // pointers are reset to null.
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
        // The lock covers every write below, because the edit tables, loadedPrograms and the
        // parameter table are engine state. Assigning a default ProgramEditTables drops all of the
        // channel's definitions and assignments, and -1 leaves the channel with no current
        // program.
        const ScopedModelLock hold (&engine->model.getLock());
        engine->model.programEdits[channel]->getTables() = ProgramEditTables();
        engine->loadedPrograms[(size_t) channel] = -1;

        // Every one of the 128 controller rows gets an empty name code and value 0. That is
        // exactly what the manifest test expects for any controller its row does not list.
        for (int c = 0; c < 128; ++c)
        {
            engine->parameterTable.setNameCode (ParameterTable::controllerRowOf (channel, c), {});
            engine->parameterTable.setValue (ParameterTable::controllerRowOf (channel, c), 0);
        }
    }

    /** Every controller in the channel's four lists, in list order. */
    static std::vector<int> assignedControllers (int channel)
    {
        // Each list is a per-channel count plus a flat array with 128 slots per channel, so entry
        // i of channel ch sits at ch * 128 + i. For example, channel 9's third entry is at index
        // 1154.
        const ScopedModelLock hold (&engine->model.getLock());
        const auto& l = engine->channelControllers;
        std::vector<int> controllers;

        // The brace list of pointer pairs lets one loop walk the program, insert, AUX 1 and AUX 2
        // lists in that order. A controller that sits in two lists is pushed twice.
        for (const auto& [counts, entries] : { std::make_pair (&l.programCounts, &l.programControllers),
                                               std::make_pair (&l.insertCounts, &l.insertControllers),
                                               std::make_pair (&l.aux1Counts, &l.aux1Controllers),
                                               std::make_pair (&l.aux2Counts, &l.aux2Controllers) })
            for (int i = 0; i < (*counts)[(size_t) channel]; ++i)
                controllers.push_back ((*entries)[(size_t) (channel * 128 + i)]);

        return controllers;
    }

    // Gives the name code of the channel's row for that controller, or an empty string when the
    // row is unnamed.
    static juce::String rowName (int channel, int controller)
    {
        return engine->parameterTable.nameCode (ParameterTable::controllerRowOf (channel, controller));
    }

    // Renders the four lists as comma-joined controller numbers separated by tabs, in the same
    // shape as the manifest's four list columns joined with tabs. For example, a program list of
    // 64 and 7 with three empty lists gives "64,7\t\t\t".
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

// Both stay null until SetUpTestSuite runs.
juce::File* FactoryEngine::folder = nullptr;
MidiCntrState* FactoryEngine::engine = nullptr;

/** The generator's record of every program: one map per row, by column name. */
std::vector<std::map<juce::String, juce::String>> readProgramManifest()
{
    // Only lines that are wholly empty are dropped; lines made only of whitespace are kept. An
    // empty file gives no rows at all.
    const auto file = juce::File (TAMRO_FACTORY_MANIFEST_DIR).getChildFile ("programs.tsv");
    juce::StringArray lines;
    file.readLines (lines);
    lines.removeEmptyStrings (false);

    std::vector<std::map<juce::String, juce::String>> rows;
    if (lines.isEmpty())
        return rows;

    // The first line names the columns. Every later line maps header[c] to fields[c], so extra
    // fields are ignored, and a short line gets empty strings for its missing columns because
    // StringArray returns an empty string out of range.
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

// The organ layout's drawbars and switches are the CONTROLS page's faders
// (slots 0 to 8, footage order) and switches (slots 18 to 26).
constexpr int factoryOrganRoles = 9;
constexpr int factoryFirstSwitchSlot = 18;

// Listed in slot order: slot k of the CONTROLS faders should carry factoryDrawbarNames[k].
const char* const factoryDrawbarNames[factoryOrganRoles] = { "Drawbar 16'", "Drawbar 5 1/3'", "Drawbar 8'", "Drawbar 4'", "Drawbar 2 2/3'",
                                                             "Drawbar 2'", "Drawbar 1 3/5'", "Drawbar 1 1/3'", "Drawbar 1'" };

/** Parameters that only switch something on or off, by the name their row
    shows; a name the instrument kept left-over characters of an older one
    after counts by its beginning. Every other named parameter runs over a
    range. */
const char* const factoryOnOffParameters[] = {
    "Brake", "Vib/Chorus On", "VC Chorus", "VC Deep", "Perc On", "Perc Soft", "Perc Fast", "Perc Third", "Key Click", // organ switches
    "Sustain Pedal", "Soft Pedal", "Sync", "Palm Mute", // other program parameters
    "Rotor Speed", "Trem Sync", "Auto Pan", "Bypass", // effect-chain parameters
};

// Matches by prefix, so a name counts as on/off when it starts with any entry. An empty name never
// matches, because every entry has text.
bool factoryIsOnOff (const juce::String& name)
{
    return std::any_of (std::begin (factoryOnOffParameters), std::end (factoryOnOffParameters), [&name] (const char* p)
                        { return name.startsWith (p); });
}

// Needs an exact match, unlike factoryIsOnOff, so a drawbar name with extra characters is not
// counted.
bool factoryIsDrawbarName (const juce::String& name)
{
    return std::any_of (std::begin (factoryDrawbarNames), std::end (factoryDrawbarNames), [&name] (const char* d)
                        { return name == d; });
}

// Asks ControllerKindTable whether the controller is drawn as a toggle. The kind test compares
// this with the kind implied by the row's name.
bool factoryDrawsAToggle (int controller)
{
    return ControllerKindTable::kindOf (controller) == ControllerKindTable::Kind::toggle;
}

/** "ctl=text|ctl=text" as a map. */
std::map<int, juce::String> splitPairs (const juce::String& joined)
{
    // For example, "7=Volume|64=Sustain" gives {7: "Volume", 64: "Sustain"}. Empty items from "||"
    // are skipped, and a repeated controller keeps its last text. Everything after the first '='
    // is kept whole, while an item with no '=' maps its leading number to an empty text.
    std::map<int, juce::String> pairs;
    for (const auto& item : juce::StringArray::fromTokens (joined, "|", {}))
        if (item.isNotEmpty())
            pairs[item.upToFirstOccurrenceOf ("=", false, false).getIntValue()] = item.fromFirstOccurrenceOf ("=", false, false);
    return pairs;
}
} // namespace

// Right after construction, all 16 channels must show program 1's chain values, a centred pan and
// its list sizes.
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
        // ASSERT rather than EXPECT, so the first AUX 1 entry is read only when the list has one.
        ASSERT_EQ (l.aux1Counts[(size_t) ch], 1);
        EXPECT_EQ (l.aux1Controllers[(size_t) ch * 128], 9);
        EXPECT_EQ (l.aux2Counts[(size_t) ch], 0); // its one AUX 2 assignment names 64, which the program took
    }

    // Definition 69 of program 1 names controller 83.
    juce::String definition69;
    {
        // Looks up the definition whose id is 69 among the edit tables of channel 0.
        const ScopedModelLock hold (&engine->model.getLock());
        const auto& tables = engine->model.programEdits[0]->getTables();
        EXPECT_EQ (tables.assignmentCount, 41);
        for (int k = 0; k < tables.programCount; ++k)
            if (tables.programIds[k] == 69)
                definition69 = tables.programNames[k];
    }
    EXPECT_TRUE (definition69.isNotEmpty());
    EXPECT_EQ (engine->parameterDisplayName (ParameterTable::controllerRowOf (0, 83)), definition69);
    EXPECT_TRUE (factoryIsOnOff (definition69)) << definition69;

    // Its own: controller 64, the nine drawbars and the switches but the
    // brake, which its insert chain's rotor speed takes.
    std::set<int> ownControllers { 64 };
    for (int slot = 0; slot < factoryOrganRoles; ++slot)
        ownControllers.insert (controlsPageControllers[(size_t) slot]);
    for (int slot = factoryFirstSwitchSlot + 1; slot < factoryFirstSwitchSlot + factoryOrganRoles; ++slot)
        ownControllers.insert (controlsPageControllers[(size_t) slot]);

    const ScopedModelLock hold (&engine->model.getLock());
    const auto& l = engine->channelControllers;
    // Compared as a set, so the order of the list does not matter.
    const std::set<int> programList (l.programControllers.begin(), l.programControllers.begin() + l.programCounts[0]);
    EXPECT_EQ (programList, ownControllers);
    // The brake controller from slot 18 must sit in the insert list, and its row must be named
    // after the insert chain's parameter.
    const auto brake = controlsPageControllers[factoryFirstSwitchSlot];
    EXPECT_NE (std::find (l.insertControllers.begin(), l.insertControllers.begin() + l.insertCounts[0], brake),
               l.insertControllers.begin() + l.insertCounts[0]);
    EXPECT_EQ (rowName (0, brake), "Rotor Speed");
}

// Tried on the program page, every factory program shows its parameters on
// the controls they need: what runs over a range on a knob, what switches on a
// switch, and an organ's drawbars and switches where its layout puts them.
// Judged by what wins on a channel with the program's own chains; a row left
// without a name is as good as unassigned.
TEST_F (FactoryEngine, EveryProgramPutsEachParameterOnAControlOfItsKind)
{
    // Program numbers 1 to 8191 are tried on channel 9. A record length of zero or less means
    // there is no program at that number.
    const auto& bank = engine->model.programBank->bank;
    const auto channel = 9;
    juce::StringArray faults;
    int programs = 0, organs = 0;

    for (int number = 1; number <= 8191; ++number)
    {
        if (bank.getRecordLength (number) <= 0)
            continue;

        ++programs;
        // Each load starts from a fresh channel, so each program is judged on its own.
        makeFresh (channel);
        engine->loadProgramToChannel (number, channel);
        const auto where = "program " + juce::String (number) + ", controller ";
        // The test treats a record whose byte 157 is 'x' as an organ.
        const auto organ = bank.getRecordByte (number, 157) == 'x';
        organs += organ ? 1 : 0;

        for (const int controller : assignedControllers (channel))
        {
            const auto name = rowName (channel, controller);

            // Unnamed rows are skipped. A row is reported when its name's on/off kind differs from
            // the controller's toggle kind, and the message says "switches" or "turns" according
            // to the controller's kind.
            if (name.isNotEmpty() && factoryIsOnOff (name) != factoryDrawsAToggle (controller))
                faults.add (where + juce::String (controller) + (factoryDrawsAToggle (controller) ? " switches " : " turns ") + name);

            // A drawbar name on a controller outside the first nine CONTROLS slots is reported as
            // a repeat.
            if (organ && factoryIsDrawbarName (name)
                && std::find (controlsPageControllers.begin(), controlsPageControllers.begin() + factoryOrganRoles, controller)
                       == controlsPageControllers.begin() + factoryOrganRoles)
                faults.add (where + juce::String (controller) + " repeats " + name);
        }

        // Putting organ in the loop condition makes the loop run zero times for other programs.
        for (int k = 0; organ && k < factoryOrganRoles; ++k)
        {
            const auto drawbar = controlsPageControllers[(size_t) k];
            const auto organSwitch = controlsPageControllers[(size_t) (factoryFirstSwitchSlot + k)];

            if (rowName (channel, drawbar) != factoryDrawbarNames[k])
                faults.add (where + juce::String (drawbar) + " is not the " + factoryDrawbarNames[k] + ": " + rowName (channel, drawbar));

            if (! factoryIsOnOff (rowName (channel, organSwitch)))
                faults.add (where + juce::String (organSwitch) + " is no switch: " + rowName (channel, organSwitch));
        }
    }

    // Leaves channel 9 fresh, as the class expects of every test.
    makeFresh (channel);
    EXPECT_EQ (programs, 1524);
    EXPECT_EQ (organs, 76);
    // Only the first 20 faults are printed, but the total count is always shown.
    EXPECT_TRUE (faults.isEmpty()) << faults.size() << " faults, the first:\n"
                                   << juce::StringArray (faults.begin(), juce::jmin (20, faults.size())).joinIntoString ("\n");
}

// Each manifest row's program is loaded on a fresh channel 6. The test then checks the four lists,
// the name and value of all 128 controller rows, the insert chain, the level and the pan. Every
// check is an ASSERT, so the first mismatch stops the whole test.
TEST_F (FactoryEngine, EveryProgramOnAFreshChannelGivesTheRowsTheGeneratorRecorded)
{
    const auto manifest = readProgramManifest();
    // Over 1000 rows guards against an empty or truncated manifest, which would otherwise let the
    // loop pass vacuously.
    ASSERT_GT (manifest.size(), 1000u);

    const auto channel = 6;
    int checked = 0;

    for (const auto& row : manifest)
    {
        // std::map::at throws std::out_of_range when the header lacks a column, which gtest
        // reports as a failure.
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
            // A controller absent from the manifest row must have an empty name code and value 0.
            ASSERT_EQ (engine->parameterTable.nameCode (r), name != names.end() ? name->second : juce::String()) << "controller " << c;
            ASSERT_EQ (engine->parameterTable.value (r), value != values.end() ? value->second.getIntValue() : 0) << "controller " << c;
        }

        ASSERT_EQ (engine->parameterTable.value (ParameterTable::mixerRowOf (channel, MixerRow::insertChain)), row.at ("insertChain").getIntValue());
        ASSERT_EQ (engine->parameterTable.value (ParameterTable::mixerRowOf (channel, MixerRow::level)), row.at ("level").getIntValue());
        const auto pan = engine->parameterTable.value (ParameterTable::mixerRowOf (channel, MixerRow::pan));
        ASSERT_EQ (pan, row.at ("pan").getIntValue());
        // Whatever the manifest says, the pan must stay within -64 to 64.
        ASSERT_TRUE (pan >= -64 && pan <= 64) << pan;
        ++checked;
    }

    // checked counts only the rows that passed every assertion, so equality means every manifest
    // row was checked.
    EXPECT_EQ (checked, (int) manifest.size());
}
