#include "engine/MidiCntrState.h"
#include "model/ModelLock.h"
#include "tests/support/BankBuilder.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace
{
//==============================================================================
// Synthetic programs and chains in the instrument's byte layout.

struct Definition
{
    int id;
    std::string name;
};

struct Assignment
{
    int source, id, value, controller; // stored as bytes: 0xFF is -1
};

void putByte (juce::MemoryBlock& b, size_t pos, int v)
{
    if (pos >= b.getSize())
        b.ensureSize (pos + 1, true);
    static_cast<juce::uint8*> (b.getData())[pos] = (juce::uint8) (v & 0xFF);
}

void putWord (juce::MemoryBlock& b, size_t pos, int v)
{
    putByte (b, pos, v >> 8);
    putByte (b, pos + 1, v);
}

void append (juce::MemoryBlock& b, std::initializer_list<int> bytes)
{
    for (auto v : bytes)
        putByte (b, b.getSize(), v);
}

/** A definition block: word 0x0102, count, then per entry 2 zero bytes, id,
    an unused word, the name length and the name with a closing zero. */
juce::MemoryBlock definitionBlock (const std::vector<Definition>& definitions, int countOverride = -1)
{
    juce::MemoryBlock b;
    append (b, { 0x01, 0x02 });
    const auto count = countOverride >= 0 ? countOverride : (int) definitions.size();
    append (b, { count >> 8, count });

    for (const auto& d : definitions)
    {
        const auto t = (int) d.name.size() + 1;
        append (b, { 0, 0, d.id >> 8, d.id, 0xFF, 0xFF, t >> 8, t });
        b.append (d.name.data(), d.name.size());
        append (b, { 0 });
    }

    return b;
}

struct ProgramPlan
{
    juce::String name { "Fixture" };
    int layers = 1;
    int insertChain = 0, aux1Chain = 0, aux2Chain = 0;
    int level = 0, pan = 0;
    int insertSwitches = 0, aux1Send = 0, aux2Send = 0;
    std::vector<Definition> definitions;
    std::vector<Assignment> assignments;
    int assignmentCountOverride = -1;
    juce::MemoryBlock effectBlockOverride; // used whole when not empty
};

juce::MemoryBlock programPayload (const ProgramPlan& plan)
{
    const auto effectBlock = plan.layers == 32 ? 10425 : 250 + 318 * plan.layers;
    auto b = BankBuilder::makePayload (plan.name, effectBlock);
    putByte (b, 60, plan.layers);
    putByte (b, 80, plan.level);
    putByte (b, 83, plan.pan);
    putByte (b, 108, plan.insertSwitches);
    putWord (b, 109, plan.insertChain);
    putByte (b, 111, plan.aux1Send);
    putByte (b, 112, plan.aux2Send);
    putWord (b, 121, plan.aux1Chain);
    putWord (b, 133, plan.aux2Chain);

    const auto effects = plan.effectBlockOverride.isEmpty() ? definitionBlock (plan.definitions) : plan.effectBlockOverride;
    b.append (effects.getData(), effects.getSize());

    const auto m = plan.assignmentCountOverride >= 0 ? plan.assignmentCountOverride : (int) plan.assignments.size();
    append (b, { 0x00, 0x03, m >> 8, m });
    for (const auto& a : plan.assignments)
        append (b, { a.source, a.id, a.value, a.controller });

    append (b, { 0x11, 0x22, 0x33, 0x44 }); // further program data
    return b;
}

/** A chain of one effect whose parameter-name block is nameBlock, which ends
    the record. */
juce::MemoryBlock chainPayload (const juce::String& name, const juce::MemoryBlock& nameBlock)
{
    constexpr int marker = 30; // 26 + 4 x one effect
    auto b = BankBuilder::makePayload (name, marker + 350);
    putWord (b, 20, 0x000A);
    putByte (b, marker, 0x14);
    putByte (b, marker + 349, 1); // one effect
    append (b, { 0, 4, 0, 3, 0, 0, 0, 13 }); // id 4, 13 parameter words
    for (int i = 0; i < 26; ++i)
        append (b, { 0 });
    b.append (nameBlock.getData(), nameBlock.getSize());
    return b;
}

juce::MemoryBlock chainPayload (const juce::String& name, const std::vector<Definition>& definitions)
{
    return chainPayload (name, definitionBlock (definitions));
}

//==============================================================================
/** An engine started on a folder holding the given programs and chains (and
    a one-setup bank), so no factory bank is touched. */
class Fixture
{
public:
    Fixture (std::map<int, juce::MemoryBlock> programs, std::map<int, juce::MemoryBlock> chains)
    {
        // Every record needs a successor to be readable.
        const auto closeOff = [] (std::map<int, juce::MemoryBlock>& records)
        {
            const auto last = records.empty() ? 1 : records.rbegin()->first;
            records[last + 1] = BankBuilder::makePayload ("end", 30);
        };
        closeOff (programs);
        closeOff (chains);

        std::map<int, juce::MemoryBlock> setups { { 1, BankBuilder::makePayload ("Setup", 400) } };
        closeOff (setups);

        write (ObjectType::Program, programs);
        write (ObjectType::FxChain, chains);
        write (ObjectType::Setup, setups);

        engine = std::make_unique<MidiCntrState> (folder);
    }

    MidiCntrState& operator*() { return *engine; }
    MidiCntrState* operator->() { return engine.get(); }

    juce::String name (int channel, int controller) const
    {
        return engine->parameterTable.nameCode (ParameterTable::controllerRowOf (channel, controller));
    }

    int value (int channel, int controller) const
    {
        return engine->parameterTable.value (ParameterTable::controllerRowOf (channel, controller));
    }

    int mixer (int channel, int kind) const { return engine->parameterTable.value (ParameterTable::mixerRowOf (channel, kind)); }

    using Lists = std::array<std::vector<int>, 4>; // Program, Insert, AUX 1, AUX 2

    Lists lists (int channel) const
    {
        const auto& l = engine->channelControllers;
        const auto read = [channel] (const ChannelControllerLists::Counts& counts, const ChannelControllerLists::Controllers& controllers)
        {
            std::vector<int> out;
            for (int i = 0; i < counts[(size_t) channel]; ++i)
                out.push_back (controllers[(size_t) (channel * 128 + i)]);
            return out;
        };
        return { read (l.programCounts, l.programControllers),
                 read (l.insertCounts, l.insertControllers),
                 read (l.aux1Counts, l.aux1Controllers),
                 read (l.aux2Counts, l.aux2Controllers) };
    }

private:
    void write (ObjectType type, const std::map<int, juce::MemoryBlock>& records)
    {
        const auto bank = BankBuilder::makeBank (type, records);
        ZJQClass::bankFileFor (folder, toInt (type)).replaceWithData (bank.getData(), bank.getSize());
    }

    TemporaryFolder temporary { "controllers-" };
    const juce::File folder = temporary.getFolder();
    std::unique_ptr<MidiCntrState> engine; // goes before its folder
};

using Lists = Fixture::Lists;

// Chains shared by the tests below.
enum Chain
{
    insertA = 10,
    aux1A = 11,
    aux2A = 12,
    emptyBlock = 13, // a name block without entries (4 bytes)
    shortBlock = 14, // one entry with a 3-character name: 15 bytes
    insertB = 15,
};

std::map<int, juce::MemoryBlock> standardChains()
{
    return {
        { insertA, chainPayload ("Insert A", { { 20, "Drive" }, { 10, "InsertsOwnCutoff" } }) },
        { aux1A, chainPayload ("Aux1 A", { { 30, "Delay Time" } }) },
        { aux2A, chainPayload ("Aux2 A", { { 40, "Depth" }, { 41, "Rate" } }) },
        { emptyBlock, chainPayload ("No names", std::vector<Definition> {}) },
        { shortBlock, chainPayload ("Short", { { 30, "Mix" } }) },
        { insertB, chainPayload ("Insert B", { { 20, "Gain Boost" } }) },
    };
}

// Program 2: definitions and assignments over every source.
ProgramPlan richProgram()
{
    ProgramPlan p;
    p.name = "Rich";
    p.insertChain = insertA;
    p.aux1Chain = aux1A;
    p.aux2Chain = aux2A;
    p.definitions = { { 10, "Cutoff" }, { 11, "Resonance" } };
    p.assignments = {
        { 1, 10, 50, 74 }, // program: Cutoff on 74
        { 4, 20, 60, 74 }, // Insert on 74 again: the first assignment keeps it
        { 4, 20, 61, 75 }, // Insert: Drive on 75
        { 2, 30, 5, 76 }, // AUX 1: Delay Time on 76
        { 3, 40, 0xFF, 77 }, // AUX 2: Depth on 77, stored value -1
        { 5, 10, 9, 78 }, // source 5: ignored, leaves 78 free
        { 1, 11, 12, 78 }, // program: Resonance on 78
        { 6, 11, 1, 79 }, // source 6 and 7: ignored
        { 7, 11, 1, 79 },
        { 1, 10, 3, 0 }, // bank select and negative controllers: ignored
        { 1, 10, 3, 32 },
        { 1, 10, 3, 0x80 },
        { 1, 10, 3, 0xFF },
        { 1, 99, 7, 80 }, // an id no list defines: empty name
        { 4, 10, 8, 81 }, // defined by program and Insert chain: the program's name
        { 0, 10, 8, 82 }, // source 0: ignored
    };
    return p;
}

std::map<int, juce::MemoryBlock> standardPrograms()
{
    ProgramPlan plain;
    plain.name = "Plain";
    plain.definitions = { { 1, "Brightness" } };
    plain.assignments = { { 1, 1, 100, 20 }, { 1, 1, 100, 20 }, { 1, 1, 100, 20 }, { 1, 1, 100, 20 } };

    return { { 1, programPayload (plain) }, { 2, programPayload (richProgram()) } };
}
} // namespace

//==============================================================================
TEST (ChannelControllers, FirstAssignmentOfAControllerWinsOverAllSources)
{
    Fixture f (standardPrograms(), standardChains());
    f->loadProgramToChannel (2, 5);

    EXPECT_EQ (f.lists (5), (Lists { { { 74, 78, 80 }, { 75, 81 }, { 76 }, { 77 } } }));

    const std::tuple<int, const char*, int> rows[] = {
        { 74, "Cutoff", 50 },
        { 75, "Drive", 61 },
        { 76, "Delay Time", 5 },
        { 77, "Depth", -1 },
        { 78, "Resonance", 12 },
        { 80, "", 7 },
        { 81, "Cutoff", 8 },
    };
    for (const auto& [controller, name, value] : rows)
    {
        EXPECT_EQ (f.name (5, controller), juce::String (name)) << controller;
        EXPECT_EQ (f.value (5, controller), value) << controller;
    }

    // Ignored sources and controllers leave their rows as built.
    for (int controller : { 0, 32, 79, 82, 127 })
    {
        EXPECT_EQ (f.name (5, controller), "") << controller;
        EXPECT_EQ (f.value (5, controller), 0) << controller;
    }
    EXPECT_EQ (f->parameterDisplayName (ParameterTable::controllerRowOf (5, 80)), "MIDI 80");
    EXPECT_EQ (f->parameterDisplayName (ParameterTable::controllerRowOf (5, 74)), "Cutoff");

    // Other channels keep program 1.
    EXPECT_EQ (f.lists (4), (Lists { { { 20 }, {}, {}, {} } }));
    EXPECT_EQ (f.name (4, 74), "");
}

TEST (ChannelControllers, LoadingAProgramSetsTheMixerRowsFromItsBytes)
{
    ProgramPlan p;
    p.insertChain = 0x1234;
    p.aux1Chain = 0x0203;
    p.aux2Chain = 8191;
    p.insertSwitches = 0xFE; // bit 0 clear
    p.aux1Send = 0x80 | 100;
    p.aux2Send = 0x7F;
    p.level = 0xF4; // -12
    p.pan = 0xE0; // -32
    auto programs = standardPrograms();
    programs[300] = programPayload (p);
    p.insertSwitches = 1;
    programs[301] = programPayload (p);

    Fixture f (programs, standardChains());
    const auto ch = 9;
    f->storeParameterValue (ParameterTable::mixerRowOf (ch, MixerRow::fxAlloc), 1);
    f->storeParameterValue (ParameterTable::mixerRowOf (ch, MixerRow::solo), 1);
    f->storeParameterValue (ParameterTable::mixerRowOf (ch, MixerRow::mute), 1);

    f->loadProgramToChannel (300, ch);

    const std::pair<int, int> expected[] = {
        { MixerRow::insertChain, 0x1234 },
        { MixerRow::insertOut, 0 },
        { MixerRow::fxAlloc, 1 },
        { MixerRow::aux1Chain, 0x0203 },
        { MixerRow::aux1Level, 100 },
        { MixerRow::aux1Out, 1 },
        { MixerRow::aux2Chain, 8191 },
        { MixerRow::aux2Level, 127 },
        { MixerRow::aux2Out, 0 },
        { MixerRow::pan, -32 },
        { MixerRow::level, -12 },
        { MixerRow::program, 300 },
        { MixerRow::solo, 1 },
        { MixerRow::mute, 1 },
        { MixerRow::programBank, 2 },
        { MixerRow::programNumber, 44 },
    };
    for (const auto& [kind, value] : expected)
        EXPECT_EQ (f.mixer (ch, kind), value) << "mixer row " << kind;
    EXPECT_EQ (f->loadedPrograms[ch].load(), 300);

    f->loadProgramToChannel (301, ch);
    EXPECT_EQ (f.mixer (ch, MixerRow::insertOut), 1);
}

TEST (ChannelControllers, ThePanByteIsReadSignedAndHeldToThePanRow)
{
    const std::pair<int, int> cases[] = {
        // byte, Pan row
        { 0x00, 0 },
        { 0x20, 32 },
        { 0x40, 64 },
        { 0x41, 64 },
        { 0x7F, 64 },
        { 0xE0, -32 },
        { 0xC0, -64 },
        { 0xBF, -64 },
        { 0x80, -64 },
        { 0xFF, -1 },
    };

    auto programs = standardPrograms();
    ProgramPlan p;

    for (int i = 0; i < (int) std::size (cases); ++i)
    {
        p.pan = cases[i].first;
        programs[300 + i] = programPayload (p);
    }

    Fixture f (programs, standardChains());

    for (int i = 0; i < (int) std::size (cases); ++i)
    {
        f->loadProgramToChannel (300 + i, 3);
        EXPECT_EQ (f.mixer (3, MixerRow::pan), cases[i].second) << "byte " << cases[i].first;
    }
}

TEST (ChannelControllers, LoadingDoesNothingForTheCurrentProgramOrABadNumberOrChannel)
{
    Fixture f (standardPrograms(), standardChains());
    const auto levelRow = ParameterTable::mixerRowOf (0, MixerRow::level);

    f->storeParameterValue (levelRow, 7);
    f->loadProgramToChannel (1, 0); // already current since start-up
    f->loadProgramToChannel (0, 0);
    f->loadProgramToChannel (-3, 0);
    f->loadProgramToChannel (2, 16);
    f->loadProgramToChannel (2, -1);

    EXPECT_EQ (f.mixer (0, MixerRow::level), 7);
    EXPECT_EQ (f.mixer (0, MixerRow::program), 1);
    for (int ch = 0; ch < 16; ++ch)
        EXPECT_EQ (f->loadedPrograms[(size_t) ch].load(), 1);
}

TEST (ChannelControllers, AnAbsentProgramKeepsTheChannelsBytesButTakesTheNumber)
{
    Fixture f (standardPrograms(), standardChains());
    f->loadProgramToChannel (2, 3);
    f->loadProgramToChannel (3, 3); // the closing record: not readable
    f->loadProgramToChannel (2000, 3); // beyond the bank

    EXPECT_EQ (f.mixer (3, MixerRow::program), 2000);
    EXPECT_EQ (f.mixer (3, MixerRow::programBank), 15);
    EXPECT_EQ (f.mixer (3, MixerRow::programNumber), 80);
    EXPECT_EQ (f.mixer (3, MixerRow::insertChain), insertA); // from program 2's bytes
    EXPECT_EQ (f.lists (3), (Lists { { { 74, 78, 80 }, { 75, 81 }, { 76 }, { 77 } } }));
}

TEST (ChannelControllers, PartsThatCannotBeReadKeepWhatTheyHeld)
{
    struct Case
    {
        const char* what;
        ProgramPlan second;
        Lists expected;
        std::vector<std::tuple<int, const char*, int>> rows;
    };

    const auto base = richProgram();
    std::vector<Case> cases;

    {
        // An effect block without entries skips the program part: the
        // assignments of the program before are rebuilt, with the chains of
        // this one (none, so every slot keeps its names).
        ProgramPlan p;
        p.assignments = { { 1, 1, 1, 1 }, { 1, 1, 1, 2 }, { 1, 1, 1, 3 }, { 1, 1, 1, 4 } };
        cases.push_back ({ "no program definitions", p, { { { 74, 78, 80 }, { 75, 81 }, { 76 }, { 77 } } }, { { 74, "Cutoff", 50 } } });
    }
    {
        // Fewer than four assignments keep the previous assignments, while
        // the new definitions rename them.
        ProgramPlan p;
        p.definitions = { { 10, "New Cutoff" } };
        p.assignments = { { 1, 10, 1, 90 }, { 1, 10, 1, 91 }, { 1, 10, 1, 92 } };
        cases.push_back ({ "three assignments", p, { { { 74, 78, 80 }, { 75, 81 }, { 76 }, { 77 } } }, { { 74, "New Cutoff", 50 }, { 78, "", 12 } } });
    }
    {
        // Chain 0 in a slot keeps that slot's names from the chain before.
        ProgramPlan p;
        p.definitions = { { 1, "Brightness" } };
        p.assignments = { { 2, 30, 9, 60 }, { 3, 41, 10, 61 }, { 4, 20, 11, 62 }, { 1, 1, 12, 63 } };
        cases.push_back ({ "chain 0 everywhere", p, { { { 63 }, { 62 }, { 60 }, { 61 } } }, { { 60, "Delay Time", 9 }, { 61, "Rate", 10 }, { 62, "Drive", 11 }, { 63, "Brightness", 12 } } });
    }
    {
        // A name block of 4 bytes keeps the slot's names; one of 10 to 19
        // bytes empties them.
        ProgramPlan p;
        p.definitions = { { 1, "Brightness" } };
        p.aux1Chain = emptyBlock;
        p.insertChain = shortBlock;
        p.assignments = { { 2, 30, 9, 60 }, { 4, 20, 11, 62 }, { 1, 1, 12, 63 }, { 1, 1, 12, 64 } };
        cases.push_back ({ "4-byte and 15-byte blocks", p, { { { 63, 64 }, { 62 }, { 60 }, {} } }, { { 60, "Delay Time", 9 }, { 62, "", 11 } } });
    }
    {
        // Fewer controllers: the lists shrink, rows only the old program
        // reached keep their names and values.
        ProgramPlan p;
        p.definitions = { { 10, "Cutoff 2" } };
        p.insertChain = insertB;
        p.assignments = { { 1, 10, 33, 74 }, { 4, 20, 34, 75 }, { 5, 10, 0, 76 }, { 6, 10, 0, 77 } };
        cases.push_back ({ "fewer controllers", p, { { { 74 }, { 75 }, {}, {} } }, { { 74, "Cutoff 2", 33 }, { 75, "Gain Boost", 34 }, { 76, "Delay Time", 5 }, { 77, "Depth", -1 }, { 78, "Resonance", 12 } } });
    }

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto programs = standardPrograms();
        programs[3] = programPayload (c.second);
        Fixture f (programs, standardChains());

        f->loadProgramToChannel (2, 7);
        f->loadProgramToChannel (3, 7);

        EXPECT_EQ (f.lists (7), c.expected);
        for (const auto& [controller, name, value] : c.rows)
        {
            EXPECT_EQ (f.name (7, controller), juce::String (name)) << controller;
            EXPECT_EQ (f.value (7, controller), value) << controller;
        }
    }
}

TEST (ChannelControllers, ChangingAChainRebuildsFromTheKeptAssignments)
{
    Fixture f (standardPrograms(), standardChains());
    f->loadProgramToChannel (2, 1);

    // What an edit of the Insert chain row does before it stores the value.
    f->buildChannelControllers (1, insertB, aux1A, aux2A);
    EXPECT_EQ (f.name (1, 75), "Gain Boost");
    EXPECT_EQ (f.name (1, 81), "Cutoff");
    EXPECT_EQ (f.lists (1), (Lists { { { 74, 78, 80 }, { 75, 81 }, { 76 }, { 77 } } }));

    f->buildChannelControllers (16, 0, 0, 0); // no such channel
    f->buildChannelControllers (-1, 0, 0, 0);
}

TEST (ChannelControllers, DamagedBlocksAreReadOnlyAsFarAsTheyGo)
{
    // Definitions whose count or name lengths run past their block, an
    // assignment count past the program's end, damaged layer counts, chains
    // with runaway name blocks and effects: nothing is read outside the bytes
    // (the sanitizer builds check that), and what lies whole before the
    // damage is taken.
    const std::vector<Definition> cutoffAndResonance { { 10, "Cutoff" }, { 11, "Resonance" } };

    // The size walk reads the low byte of the count (2), the read the whole
    // count; the assignment count claims 65535 entries.
    ProgramPlan hugeCount;
    hugeCount.effectBlockOverride = definitionBlock (cutoffAndResonance, 0xFF02);
    hugeCount.assignments = { { 1, 10, 1, 70 }, { 1, 11, 2, 71 }, { 1, 11, 2, 71 }, { 1, 11, 2, 71 } };
    hugeCount.assignmentCountOverride = 0xFFFF;

    // The second name claims 0x7F0A bytes (its low byte, 10, is right).
    ProgramPlan longName;
    {
        auto block = definitionBlock (cutoffAndResonance);
        putWord (block, 4 + 15 + 6, 0x7F0A);
        longName.effectBlockOverride = block;
        longName.assignments = { { 1, 10, 1, 70 }, { 1, 11, 2, 71 }, { 1, 10, 3, 72 }, { 1, 11, 4, 73 } };
    }

    // A count whose low byte (255) walks far past the program: the effect
    // block's end, and so the assignments, cannot be found.
    ProgramPlan runawayCount;
    runawayCount.effectBlockOverride = definitionBlock (cutoffAndResonance, 0x00FF);
    runawayCount.assignments = { { 1, 10, 1, 70 }, { 1, 11, 2, 71 }, { 1, 10, 3, 72 }, { 1, 11, 4, 73 } };

    ProgramPlan badLayers;
    badLayers.layers = 0x80;
    badLayers.definitions = cutoffAndResonance;
    badLayers.assignments = { { 1, 10, 1, 70 }, { 1, 10, 1, 71 }, { 1, 10, 1, 72 }, { 1, 10, 1, 73 } };

    ProgramPlan runawayChains;
    runawayChains.definitions = { { 10, "Cutoff Freq" } };
    runawayChains.insertChain = 20;
    runawayChains.aux1Chain = 21;
    runawayChains.aux2Chain = 22;
    runawayChains.assignments = { { 4, 20, 1, 70 }, { 2, 30, 2, 71 }, { 3, 40, 3, 72 }, { 1, 10, 4, 73 } };

    auto programs = standardPrograms();
    programs[3] = programPayload (hugeCount);
    programs[4] = programPayload (longName);
    programs[5] = programPayload (runawayCount);
    programs[6] = programPayload (badLayers);
    programs[7] = programPayload (runawayChains);
    programs[8] = BankBuilder::makePayload ("Tiny", 22); // 21..23 bytes: the copy is empty
    programs[9] = BankBuilder::makePayload ("Only header", 70, 0xFF); // layer count byte 0xFF

    auto chains = standardChains();
    chains[20] = chainPayload ("Runaway count", definitionBlock ({ { 20, "Drive Level" } }, 0xFFFF));
    {
        auto block = definitionBlock ({ { 30, "Delay Time" }, { 31, "Feedback" } });
        putWord (block, 4 + 6, 0xFFFF); // the first name runs past the record
        chains[21] = chainPayload ("Runaway name", block);
    }
    {
        auto chain = chainPayload ("Runaway effects", std::vector<Definition> { { 40, "Depth" } });
        putByte (chain, 30 + 349, 0x7F); // 127 effects of runaway word counts
        putWord (chain, 30 + 350 + 6, 0xFFFF);
        chains[22] = chain;
    }

    Fixture f (programs, chains);

    f->loadProgramToChannel (3, 0);
    EXPECT_EQ (f.lists (0), (Lists { { { 70, 71 }, {}, {}, {} } }));
    EXPECT_EQ (f.name (0, 70), "Cutoff");
    EXPECT_EQ (f.name (0, 71), "Resonance");

    f->loadProgramToChannel (4, 1);
    EXPECT_EQ (f.lists (1), (Lists { { { 70, 71, 72, 73 }, {}, {}, {} } }));
    EXPECT_EQ (f.name (1, 70), "Cutoff");
    EXPECT_EQ (f.name (1, 71), ""); // its definition was not taken

    // Program 1's assignment (controller 20) stays; its definition is gone.
    f->loadProgramToChannel (5, 2);
    EXPECT_EQ (f.lists (2), (Lists { { { 20 }, {}, {}, {} } }));
    EXPECT_EQ (f.name (2, 70), "");

    f->loadProgramToChannel (6, 3); // no effect block at all: program 1 stays whole
    EXPECT_EQ (f.lists (3), (Lists { { { 20 }, {}, {}, {} } }));
    EXPECT_EQ (f.name (3, 20), "Brightness");

    f->loadProgramToChannel (7, 4);
    EXPECT_EQ (f.lists (4), (Lists { { { 73 }, { 70 }, { 71 }, { 72 } } }));
    EXPECT_EQ (f.name (4, 70), "Drive Level");
    EXPECT_EQ (f.name (4, 71), ""); // the runaway name gives no entry
    EXPECT_EQ (f.name (4, 73), "Cutoff Freq");

    f->loadProgramToChannel (8, 5);
    f->loadProgramToChannel (9, 6);
    EXPECT_EQ (f.mixer (5, MixerRow::program), 8);
    EXPECT_EQ (f.mixer (5, MixerRow::insertChain), 0);
    EXPECT_EQ (f.mixer (6, MixerRow::program), 9);
    EXPECT_EQ (f.lists (6), (Lists { { { 20 }, {}, {}, {} } }));
}

TEST (ChannelControllers, AThirtyTwoLayerProgramHasItsEffectBlockAt10425)
{
    ProgramPlan p;
    p.layers = 32;
    p.definitions = { { 10, "Cutoff" }, { 11, "Resonance" } };
    p.assignments = { { 1, 10, 1, 70 }, { 1, 11, 2, 71 }, { 1, 11, 2, 72 }, { 1, 11, 2, 73 } };
    auto programs = standardPrograms();
    programs[3] = programPayload (p);
    ASSERT_EQ (programs[3].getSize(), (size_t) (10425 + 4 + 15 + 18 + 4 + 16 + 4));

    Fixture f (programs, standardChains());
    f->loadProgramToChannel (3, 15);

    EXPECT_EQ (f.lists (15), (Lists { { { 70, 71, 72, 73 }, {}, {}, {} } }));
    EXPECT_EQ (f.name (15, 71), "Resonance");
}

TEST (ChannelControllers, NamesAndListsCanBeReadWhileAnotherThreadRebuilds)
{
    // Programs change on the MIDI input thread while the host reads names on
    // its own: every name read is one that some program gave, and the lists
    // read under the model lock are always whole.
    Fixture f (standardPrograms(), standardChains());
    std::atomic<bool> done { false };

    std::thread loader ([&f, &done]
                        {
                            for (int i = 0; i < 400; ++i)
                                f->loadProgramToChannel (i % 2 == 0 ? 2 : 1, 0);
                            done = true; });

    const std::set<juce::String> possible { "", "Brightness", "Cutoff", "Drive", "Delay Time", "Depth", "Resonance", "MIDI 20", "MIDI 74", "MIDI 75",
                                            "MIDI 76", "MIDI 77", "MIDI 78", "MIDI 80", "MIDI 81" };
    int reads = 0;

    while (! done || reads == 0)
    {
        for (int c : { 20, 74, 75, 76, 77, 78, 80, 81 })
            EXPECT_EQ (possible.count (f->parameterDisplayName (ParameterTable::controllerRowOf (0, c))), 1u);

        {
            const ScopedModelLock hold (&f->model.getLock());
            const auto lists = f.lists (0);
            std::set<int> seen;
            for (const auto& list : lists)
                for (auto controller : list)
                    EXPECT_TRUE (seen.insert (controller).second);
            EXPECT_TRUE (lists[0] == std::vector<int> { 20 } || lists[0] == (std::vector<int> { 74, 78, 80 }));
        }
        ++reads;
    }

    loader.join();
    EXPECT_EQ (f.lists (0), (Lists { { { 20 }, {}, {}, {} } })); // program 1 last
    EXPECT_EQ (f.name (0, 74), "Cutoff"); // program 2's rows keep their names
}

//==============================================================================
TEST (EngineStartUp, BuildsTheTableAndLoadsProgramOneOnEveryChannel)
{
    Fixture f (standardPrograms(), standardChains());

    EXPECT_EQ (f->parameterTable.size(), 2314);
    EXPECT_TRUE (f->programChangeViaAutomation.load());

    const std::array<int32_t, 27> expectedRows { 268, 269, 278, 279, 280, 281, 282, 283, 284, 327, 329, 328, 335, 270,
                                                 273, 274, 259, 265, 336, 337, 338, 339, 341, 342, 343, 345, 346 };
    EXPECT_EQ (f->kontrolsRows, expectedRows);

    for (int ch = 0; ch < 16; ++ch)
    {
        EXPECT_EQ (f->loadedPrograms[(size_t) ch].load(), 1);
        EXPECT_EQ (f.mixer (ch, MixerRow::program), 1);
        EXPECT_EQ (f.mixer (ch, MixerRow::programNumber), 1);
        EXPECT_EQ (f.name (ch, 20), "Brightness");
        EXPECT_EQ (f.value (ch, 20), 100);
    }

    f->buildParameterTable(); // once only
    EXPECT_EQ (f->parameterTable.size(), 2314);
    EXPECT_EQ (f.name (3, 20), "Brightness");
}

TEST (EngineStartUp, StoresValuesOnlyInsideTheTable)
{
    Fixture f (standardPrograms(), standardChains());

    f->storeParameterValue (2313, 99);
    f->storeParameterValue (-1, 5);
    f->storeParameterValue (2314, 5);
    f->storeParameterValue (1 << 30, 5);

    EXPECT_EQ (f->parameterTable.value (2313), 99);
    EXPECT_EQ (f->parameterTable.value (2314), 0);
    EXPECT_EQ (f->parameterTable.value (-1), 0);
    EXPECT_EQ (f->parameterTable.size(), 2314);

    EXPECT_EQ (f->parameterDisplayName (15), "Program No.");
    EXPECT_EQ (f->parameterDisplayName (ParameterTable::controllerRowOf (2, 20)), "Brightness");
    EXPECT_EQ (f->parameterDisplayName (2314), "N -00");
}

TEST (EngineStartUp, BankFilesLieInTheDataFolder)
{
    const auto folder = juce::File::createTempFile ("engine-files");
    const auto parent = folder.getParentDirectory();
    {
        MidiCntrState engine (folder); // no bank files: the factory banks
        EXPECT_EQ (engine.programBankFile(), folder.getChildFile ("O_ProgramData.dat"));
        EXPECT_EQ (engine.setupBankFile(), folder.getChildFile ("O_SetupData.dat"));
        EXPECT_EQ (engine.fxChainBankFile(), folder.getChildFile ("O_FX_Chain_Data.dat"));
        EXPECT_TRUE (folder.getChildFile ("tavriniptamro.dat").existsAsFile()); // written at start-up
    }
    EXPECT_EQ (folder.getParentDirectory(), parent);
    folder.deleteRecursively();

    MidiCntrState defaultEngine;
    EXPECT_EQ (defaultEngine.programBankFile(), UserDataFolder::tamro().getChildFile ("O_ProgramData.dat"));
}
