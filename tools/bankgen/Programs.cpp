// The factory program bank.
//
// Programs are planned by category (layers, parameter definitions, the chains
// they use and the controller assignments), sized so that the bank matches
// the factory bank size, then written out. Each assignment puts its parameter
// on a controller that the program page draws as the parameter needs (a knob,
// or a switch), and an organ's drawbars and switches on the controllers its
// layout binds to them. Every program's controller rows are
// worked out from the written bytes as loading it onto a fresh channel with its
// own chains would give them.
//
// programs.tsv, one row per program with a payload, tab-separated, header first:
//   number, name (the 20 stored bytes), category, layers, organ (1 when byte 157
//   is 'x'), size, effectBlockOffset, effectEntries, assignmentOffset,
//   assignmentCount, insertChain, aux1Chain, aux2Chain, level (signed), pan (signed),
//   programList, insertList, aux1List, aux2List (controller numbers in list
//   order, comma-separated, empty when none),
//   controllerNames (ctl=name for every controller the load sets, ascending,
//   joined with '|'; a name may be empty), controllerValues (ctl=value the same
//   way, values signed).

#include "BankGen.h"
#include "EffectCodes.h"
#include "ParameterRoles.h"
#include "RecordReading.h"
#include "params/ControllerKindTable.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <stdexcept>

namespace bankgen
{
namespace
{
constexpr int bankRecords = 8192;
constexpr long long programPayloadTotal = 5806078 - 20 - 48LL * bankRecords;
constexpr int minProgramSize = 1577;
constexpr int maxProgramSize = 11950;
constexpr int minTail = 740;
constexpr int maxTail = 4388;
constexpr int organPrograms = 76;
constexpr int minAssignments = 5;
constexpr int maxAssignments = 45;

enum Category
{
    piano = 1,
    ePiano,
    clav,
    organ,
    stringsPad,
    brassWind,
    synth,
    guitarBass,
    drumPerc,
    misc,
    fm
};

// The factory programs, by category, in bank order.
struct CategoryRange
{
    int first;
    int last;
    int category;
};

const CategoryRange categoryRanges[] = {
    { 1, 110, organ },
    { 111, 280, piano },
    { 281, 430, ePiano },
    { 431, 490, clav },
    { 491, 730, stringsPad },
    { 731, 890, brassWind },
    { 891, 1150, synth },
    { 1151, 1320, guitarBass },
    { 1321, 1400, drumPerc },
    { 1401, 1470, misc },
    { 1471, 1519, fm },
    { 2043, 2047, misc },
};

// Programs that the rest of the factory data and its users rely on.
constexpr int fullOrgan = 1;
constexpr int sourceSkipper = 2; // assignments of sources 5 to 7 before real ones
constexpr int oddAssignments = 3; // value 0xFF, controllers 0, 32 and negative, id above 127
constexpr int sharedIds = 4; // an id that both the program and its insert chain define
constexpr int doubledController = 5; // controller 64 for a program parameter and for AUX 2
constexpr int smallestProgram = 1151;
constexpr int longestTail = 431;
constexpr int shortestTail = 891;
constexpr int mostDefinitions = 892;
constexpr int drumKits[] = { 1321, 1322, 1323, 1324 }; // the four 32-layer programs; the first is the largest
constexpr int noBlockInsert = 1401; // an insert chain whose block the readers cannot find

const char* const programNames[12][16] = {
    {},
    { "Concert Grand", "Studio Grand", "Bright Grand", "Upright Piano", "Honky Tonk", "Mellow Grand", "Piano & Pad",
      "Stage Grand", "Rock Piano", "Ballad Piano", "Classic Grand", "Warm Upright", "Jazz Grand", "Grand & Strings", nullptr },
    { "Tine EP", "Reed EP", "Suitcase EP", "Stage EP", "Bark EP", "Dyno EP", "Vintage Tines", "EP Chorus", "Soft Tines",
      "Phaser EP", "Pad EP", "Bell EP", "Tremolo EP", nullptr },
    { "Clavinet", "Funky Clav", "Wah Clav", "Clav Phase", "Harpsichord", "Cembalo", "Muted Clav", "Pluck Clav", nullptr },
    { "Pipe Organ", "Church Plenum", "Reed Organ", "Cathedral", "Combo Organ", "Positive Flute", "Theatre Organ",
      "Transistor Org", "Musette Accord", "Full Principal", nullptr },
    { "Full Strings", "Chamber Strings", "Slow Strings", "Pizzicato", "Warm Pad", "Analog Pad", "Choir Aahs", "Glass Pad",
      "Sweep Pad", "Celli Section", "Violins", "Tremolo Str", "Orchestra Tutti", "Air Pad", "Space Choir", nullptr },
    { "Brass Section", "Trumpet", "Solo Trombone", "French Horns", "Sax Section", "Tenor Sax", "Alto Sax", "Flute",
      "Clarinet", "Oboe", "Synth Brass", "Fall Brass", "Pan Flute", "Harmonica", nullptr },
    { "Analog Lead", "Saw Lead", "Square Lead", "Sync Lead", "Poly Synth", "Fat Lead", "Arp Pluck", "Resonant Sweep",
      "Hoover", "Unison Saws", "Soft Lead", "Brass Synth", "Bell Synth", "Seq Pulse", "Detune Pad", nullptr },
    { "Nylon Guitar", "Steel Guitar", "Jazz Guitar", "Clean Electric", "Overdrive Gtr", "Muted Guitar", "12 String",
      "Finger Bass", "Pick Bass", "Fretless Bass", "Slap Bass", "Upright Bass", "Synth Bass", "Acid Bass", nullptr },
    { "Studio Kit", "Rock Kit", "Jazz Brush Kit", "Dance Kit", "Latin Perc", "Orchestra Perc", "Vibraphone", "Marimba",
      "Xylophone", "Timpani", "Steel Drums", "Tubular Bells", "Glockenspiel", "Hand Drums", nullptr },
    { "Music Box", "Kalimba", "Sitar", "Koto", "Bagpipe", "Accordion", "Banjo", "Mandolin", "Harp", "Celesta", "Whistle",
      "Rain FX", "Wind Chimes", "Ocean Waves", nullptr },
    { "FM Tines", "FM Bell", "FM Bass", "FM Brass", "FM Clav", "FM Marimba", "FM Pad", "FM Lead", "FM Glass", "FM Organ",
      "FM Harp", "FM Strings", nullptr },
};

const char* const organStyles[] = { "Jazz", "Gospel", "Rock", "Blues", "Ballad", "Soul", "Full", "Mellow", "Perc",
                                    "Gritty", "Church", "Shuffle", "Soft 8'", "Screamer", "Chapel", "Swing", "Funk", "Prog" };

const char* const variants[] = { "", " 2", " Soft", " Bright", " Wide", " Dark", " Layer", " Split", " Mono", " Hall",
                                 " Vel", " Lite", " XL", " Stage", " Solo", " Ens" };

// Each category's own parameters, before the common ones. An organ's begin
// with its nine drawbars and the parameters of its nine switches.
const char* const categoryParams[12][24] = {
    {},
    { "Hammer", "Lid", "Damper Res", "String Res", "Key Off", "Pedal Noise", "Stretch Tune", "Soft Pedal", nullptr },
    { "Tine Bark", "Bell Level", "Pickup Pos", "Tremolo", "Key Off", "Hammer", nullptr },
    { "Pickup", "Mute Slider", "Key Off", "Wah", nullptr },
    { "Drawbar 16'", "Drawbar 5 1/3'", "Drawbar 8'", "Drawbar 4'", "Drawbar 2 2/3'", "Drawbar 2'", "Drawbar 1 3/5'",
      "Drawbar 1 1/3'", "Drawbar 1'", "Brake", "Vib/Chorus On", "VC Chorus", "VC Deep", "Perc On", "Perc Soft", "Perc Fast",
      "Perc Third", "Key Click", "Sustain Pedal", "Perc Level", "Click Level", "Leakage", "Overdrive", nullptr },
    { "Bow Attack", "Ensemble", "Vibrato", "Swell", nullptr },
    { "Breath", "Growl", "Fall", "Attack", nullptr },
    { "Osc Mix", "Osc Detune", "PWM", "Sync", nullptr },
    { "Pick Pos", "Fret Noise", "Slide", "Palm Mute", nullptr },
    { "Kick Tune", "Snare Tune", "HH Decay", "Room Mix", "Tom Tune", nullptr },
    { "Drone", "Texture", nullptr },
    { "Op Ratio", "Mod Index", "Feedback", "Carrier", nullptr },
};

const char* const commonParams[] = { "Volume", "Pan", "Cutoff", "Resonance", "Attack", "Decay", "Sustain", "Release",
                                     "Env Depth", "LFO Rate", "LFO Depth", "Vibrato Depth", "Tremolo Depth", "Brightness",
                                     "Velo Sens", "Tune", "Fine Tune", "Detune", "Portamento", "Bend Range", "Mod Depth",
                                     "Chorus Send", "Reverb Send", "Delay Send", "Drive", "Tone", "Layer Bal", "Key Track",
                                     "Filt Env", "Amp Env", "Noise", "Sub Level", "Width" };

// Controller numbers a program hands its parameters to, most likely first;
// each parameter takes the first free one of its kind (a knob or a switch).
const int controllerPool[] = { 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                               23, 24, 25, 26, 27, 28, 29, 30, 31, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91,
                               102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118,
                               119, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52,
                               53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 1, 2, 4, 5, 7, 8,
                               9, 10, 11 };

struct Definition
{
    int id = 0;
    int value = 0;
    Bytes text;
};

struct Assignment
{
    int source = 0;
    int id = 0;
    int value = 0;
    int controller = 0;
};

struct ProgramPlan
{
    bool present = false;
    std::string name;
    int category = 0;
    int subtype = 0;
    int layers = 1;
    bool organMarker = false;
    int switchBits = 0;
    int level = 0;
    int pan = 0; // centre
    int insertSwitches = 0;
    int insertChain = 0;
    int aux1Send = 0;
    int aux2Send = 0;
    int aux1Chain = 0;
    int aux2Chain = 0;
    std::vector<Definition> definitions;
    std::vector<Assignment> assignments;
    int tail = minTail;
    bool fixedSize = false;
    int sampleBase = 0;
};

int effectBlockAt (int layers)
{
    return layers == 32 ? 10425 : 250 + 318 * layers;
}

int definitionsSize (const ProgramPlan& p)
{
    auto size = 4;

    for (const auto& d : p.definitions)
        size += 8 + (int) d.text.size();

    return size;
}

int programSize (const ProgramPlan& p)
{
    return effectBlockAt (p.layers) + definitionsSize (p) + 4 + 4 * (int) p.assignments.size() + p.tail;
}

Bytes nameText (const std::string& s)
{
    Bytes b (s.begin(), s.end());
    b.push_back (0);
    return b;
}

/** What the programs need to know of the chains. */
struct ChainChoice
{
    std::vector<int> any; // every chain with a payload
    std::vector<int> reverbs, delays, organs, named;
    std::vector<std::vector<int>> paramIds; // by chain number: the ids its name block defines
    // By chain number: the names a controller row takes from it, by id.
    std::vector<std::vector<std::pair<int, std::string>>> shownNames;
};

ChainChoice describeChains (const BankPayloads& chains)
{
    ChainChoice c;
    c.paramIds.resize (chains.records.size());
    c.shownNames.resize (chains.records.size());

    for (std::size_t n = 1; n < chains.records.size(); ++n)
    {
        const auto& b = chains.records[n];

        if (b.empty())
            continue;

        const auto walk = walkChain (b);
        unsigned mask = 0;

        for (auto id : walk.ids)
            mask |= effectCategoryMask (id);

        if (walk.marker != 0)
        {
            const auto count = u16At (b, walk.endOffset + 2);
            long long h = walk.endOffset + 4;

            for (int j = 0; j < count; ++j)
            {
                c.paramIds[n].push_back (u16At (b, h + 2));
                h += 8 + u16At (b, h + 6);
            }
        }

        c.shownNames[n] = chainDefinitions (b);
        c.any.push_back ((int) n);

        if ((mask & (1u << 0)) != 0)
            c.reverbs.push_back ((int) n);

        if ((mask & ((1u << 7) | (1u << 1))) != 0)
            c.delays.push_back ((int) n);

        if ((mask & (1u << 6)) != 0)
            c.organs.push_back ((int) n);

        if (c.paramIds[n].size() >= 3)
            c.named.push_back ((int) n);
    }

    return c;
}

class ProgramPlanner
{
public:
    explicit ProgramPlanner (const BankPayloads& chainBank)
        : rng (0x9B0C7A11ull)
        , chains (describeChains (chainBank))
    {
    }

    std::vector<ProgramPlan> plan()
    {
        std::vector<ProgramPlan> programs (bankRecords + 1);

        for (const auto& r : categoryRanges)
            for (int n = r.first; n <= r.last; ++n)
                programs[(std::size_t) n] = randomProgram (n, r.category, n - r.first);

        setFixedPrograms (programs);
        fitSizes (programs);
        return programs;
    }

private:
    Rng rng;
    ChainChoice chains;
    std::set<std::string> usedNames;

    int pickOf (const std::vector<int>& items)
    {
        return items[(std::size_t) rng.range (0, (int) items.size() - 1)];
    }

    std::string randomName (int category, bool zxj)
    {
        std::string base;

        if (zxj)
            base = std::string ("ZXJ ") + organStyles[rng.range (0, (int) std::size (organStyles) - 1)];
        else
            base = programNames[category][rng.range (0, listSize (programNames[category], 16) - 1)];

        const std::string variant = variants[rng.range (0, (int) std::size (variants) - 1)];

        if (base.size() + variant.size() <= 20 && rng.range (0, 2) > 0)
            base += variant;

        return uniqueName (base, usedNames);
    }

    int randomLayers (int category, int indexInCategory)
    {
        switch (category)
        {
            case organ:
                return indexInCategory < organPrograms ? rng.range (1, 2) : rng.range (2, 4);
            case piano:
                return rng.range (2, 6);
            case ePiano:
                return rng.range (1, 4);
            case clav:
                return rng.range (1, 3);
            case stringsPad:
                return rng.range (2, 6);
            case drumPerc:
                return indexInCategory < 24 ? rng.range (8, 24) : rng.range (1, 3);
            case fm:
                return rng.range (1, 6);
            default:
                return rng.range (1, 4);
        }
    }

    /** A parameter that the page shows as a drawbar or a switch: it keeps its
        name as stored, and an id that an assignment can name. */
    static bool hasRole (const std::string& name)
    {
        return isOnOffName (name) || isDrawbarName (name);
    }

    Definition makeDefinition (int id, const std::string& text)
    {
        Definition d;
        d.id = id;
        d.value = rng.range (0, 9) < 7 ? rng.range (0, 127) : 0xFFFF;
        d.text = nameText (text);
        const auto form = rng.range (0, 99);

        // A drawbar or a switch keeps the name the pages know it by.
        if (hasRole (text))
            return d;

        if (form < 4)
        {
            d.text.pop_back();
        }
        else if (form < 8)
        {
            // A renamed parameter keeps the end of its longer old name.
            const std::string leftOver = "Depth";
            d.text.insert (d.text.end(), leftOver.end() - rng.range (1, 4), leftOver.end());
        }

        return d;
    }

    std::vector<Definition> randomDefinitions (int category, int count)
    {
        std::vector<std::string> names;

        for (const auto* n : categoryParams[category])
        {
            if (n == nullptr)
                break;

            names.push_back (n);
        }

        for (auto* n : commonParams)
            if (std::find (names.begin(), names.end(), n) == names.end())
                names.push_back (n);

        std::vector<int> ids;

        for (int id = 1; id <= 120; ++id)
            ids.push_back (id);

        for (int i = 0; i < count; ++i)
            std::swap (ids[(std::size_t) i], ids[(std::size_t) rng.range (i, (int) ids.size() - 1)]);

        ids.resize ((std::size_t) count);
        std::sort (ids.begin(), ids.end());
        std::vector<Definition> defs;

        for (int i = 0; i < count; ++i)
        {
            // A few definitions carry ids beyond what an assignment byte can name.
            const auto& name = names[(std::size_t) i];
            const auto beyond = rng.range (0, 99) < 3 && ! hasRole (name);
            const auto id = beyond ? 128 + ids[(std::size_t) i] : ids[(std::size_t) i];
            defs.push_back (makeDefinition (id, name));
        }

        return defs;
    }

    /** The name a controller row shows for an assignment of this id byte: the
        controller rebuild looks the id up in the program's definitions, then
        in its insert, AUX 1 and AUX 2 chains'; empty when none defines it. */
    std::string shownName (const ProgramPlan& p, int idByte) const
    {
        const auto id = (int) (std::int8_t) idByte;

        for (const auto& d : p.definitions)
            if (d.id == id)
                return nameFromBytes (d.text, 0, (int) d.text.size());

        for (const auto chain : { p.insertChain, p.aux1Chain, p.aux2Chain })
            for (const auto& [chainId, name] : chains.shownNames[(std::size_t) chain])
                if (chainId == id)
                    return name;

        return {};
    }

    /** The id of the program's definition of that name, -1 when there is none. */
    static int idOf (const ProgramPlan& p, const std::string& name)
    {
        for (const auto& d : p.definitions)
            if (nameFromBytes (d.text, 0, (int) d.text.size()) == name)
                return d.id;

        return -1;
    }

    int switchValue()
    {
        return rng.range (0, 1) * 127;
    }

    /** Controllers the page draws as knobs, in pool order from a random
        start; an organ's drawbars are not among them. */
    std::vector<int> knobControllers (bool organ)
    {
        std::vector<int> knobs;

        for (const auto c : controllerPool)
            if (ControllerKindTable::kindOf (c) == ControllerKindTable::Kind::knob && ! (organ && isDrawbarController (c)))
                knobs.push_back (c);

        std::rotate (knobs.begin(), knobs.begin() + rng.range (0, 40), knobs.end());
        return knobs;
    }

    /** Controllers the page draws as switches, but an organ's own switches. */
    std::vector<int> toggleControllers (bool organ)
    {
        std::vector<int> toggles;

        for (const auto c : ControllerKindTable::toggleControllers)
            if (! organ || std::find (std::begin (switchControllers), std::end (switchControllers), c) == std::end (switchControllers))
                toggles.push_back (c);

        std::rotate (toggles.begin(), toggles.begin() + rng.range (0, (int) toggles.size() - 1), toggles.end());
        return toggles;
    }

    /** An organ's drawbars and switches on the organ page's controllers, then
        about wanted other assignments of the program's and its chains'
        parameters, each on a controller that the page draws as a knob or as
        a switch, as the parameter is. */
    std::vector<Assignment> randomAssignments (const ProgramPlan& p, int wanted)
    {
        std::vector<Assignment> organ;

        if (p.organMarker)
        {
            for (int k = 0; k < organRoles; ++k)
                organ.push_back ({ 1, idOf (p, drawbarNames[k]), rng.range (0, 127), drawbarControllers[k] });

            for (int k = 0; k < organRoles; ++k)
                organ.push_back ({ 1, idOf (p, switchNames[k]), switchValue(), switchControllers[k] });

            for (const auto& a : organ)
                if (a.id < 0 || a.id > 127)
                    throw std::runtime_error ("programs: an organ program lacks a drawbar or a switch");
        }

        // Another assignment of an organ parameter's id would show its name
        // a second time.
        const auto organId = [&organ] (int idByte)
        {
            return std::any_of (organ.begin(), organ.end(), [idByte] (const Assignment& a)
                                { return a.id == idByte; });
        };

        std::vector<Assignment> candidates;

        auto value = [this]()
        { return rng.range (0, 127); };

        for (const auto& d : p.definitions)
            if (d.id <= 127 && rng.range (0, 9) < 8 && ! organId (d.id))
                candidates.push_back ({ 1, d.id, value(), 0 });

        const std::pair<int, int> chainSources[] = { { 4, p.insertChain }, { 2, p.aux1Chain }, { 3, p.aux2Chain } };

        for (const auto& [source, chain] : chainSources)
        {
            const auto& ids = chains.paramIds[(std::size_t) chain];
            const auto take = std::min ((int) ids.size(), source == 4 ? rng.range (0, 8) : rng.range (0, 2));

            for (int i = 0; i < take; ++i)
                if (! organId (ids[(std::size_t) i] & 0xFF))
                    candidates.push_back ({ source, ids[(std::size_t) i] & 0xFF, value(), 0 });
        }

        if ((int) candidates.size() > wanted)
        {
            // Keep program parameters first, as the instrument lists them.
            std::vector<Assignment> kept;

            for (std::size_t i = 0; i < candidates.size() && (int) kept.size() < wanted; ++i)
                if (rng.range (0, (int) (candidates.size() - i) - 1) < wanted - (int) kept.size())
                    kept.push_back (candidates[i]);

            candidates = kept;
        }

        // Pedals, aftertouch and the like: assignments the controller rows
        // skip. They also fill up a program with few parameters.
        if (rng.range (0, 9) == 0)
            for (int i = rng.range (1, 3); i > 0; --i)
                candidates.insert (candidates.begin() + rng.range (0, (int) candidates.size()),
                                   { rng.range (5, 7), rng.range (0, 15), value(), 0 });

        while ((int) candidates.size() < wanted || (int) (organ.size() + candidates.size()) < minAssignments)
            candidates.push_back ({ rng.range (5, 7), rng.range (0, 15), value(), 0 });

        if ((int) (organ.size() + candidates.size()) > maxAssignments)
            candidates.resize (maxAssignments - organ.size());

        const auto knobs = knobControllers (p.organMarker);
        const auto toggles = toggleControllers (p.organMarker);
        std::size_t nextKnob = 0, nextToggle = 0;
        // Controllers already held by an assignment that the rows take.
        std::vector<int> held;

        for (const auto& a : organ)
            held.push_back (a.controller);

        auto assignments = organ;

        for (auto a : candidates)
        {
            const auto taken = a.source >= 1 && a.source <= 4;
            const auto onOff = taken && isOnOffName (shownName (p, a.id));

            if (! held.empty() && rng.range (0, 99) < 6)
            {
                // A second assignment of a controller, which the first keeps.
                a.controller = held[(std::size_t) rng.range (0, (int) held.size() - 1)];
            }
            else if (onOff)
            {
                if (nextToggle == toggles.size())
                    continue; // no switch left for it

                a.controller = toggles[nextToggle++];
                a.value = switchValue();
            }
            else
            {
                a.controller = knobs[nextKnob++ % knobs.size()];
            }

            if (taken)
                held.push_back (a.controller);

            assignments.push_back (a);
        }

        return assignments;
    }

    ProgramPlan randomProgram (int number, int category, int indexInCategory)
    {
        ProgramPlan p;
        p.present = true;
        p.category = category;
        p.organMarker = category == organ && indexInCategory < organPrograms && number < 2043;
        p.name = randomName (category, p.organMarker);
        p.subtype = rng.range (0, 3);
        p.layers = randomLayers (category, indexInCategory);
        p.switchBits = rng.range (0, 3);
        p.level = rng.range (0, 3) == 0 ? rng.range (-12, -1) : rng.range (0, 6);
        p.pan = rng.range (0, 4) == 0 ? rng.range (-32, 32) : 0;
        p.insertSwitches = rng.range (0, 3) == 0 ? 1 : 0;
        p.aux1Send = rng.range (0, 80) | (rng.range (0, 3) == 0 ? 0x80 : 0);
        p.aux2Send = rng.range (0, 60) | (rng.range (0, 5) == 0 ? 0x80 : 0);
        p.sampleBase = rng.range (1, 4000);

        if (rng.range (0, 9) > 0)
            p.insertChain = p.organMarker ? pickOf (chains.organs) : pickOf (rng.range (0, 1) == 0 ? chains.named : chains.any);

        if (rng.range (0, 19) > 0)
            p.aux1Chain = pickOf (chains.reverbs);

        if (rng.range (0, 9) > 0)
            p.aux2Chain = pickOf (chains.delays);

        auto defCount = std::clamp (rng.range (6, 18) + rng.range (0, 6), 6, 33);

        // An organ defines at least its drawbars and its switches.
        if (p.organMarker)
            defCount = std::max (defCount, 2 * organRoles + rng.range (0, 5));

        p.definitions = randomDefinitions (category, defCount);
        const auto wanted = p.organMarker ? rng.range (3, 14) : rng.range (3, 24) + rng.range (0, 8);
        p.assignments = randomAssignments (p, wanted);

        p.tail = rng.range (1200, 3400);
        return p;
    }

    void setFixedPrograms (std::vector<ProgramPlan>& programs)
    {
        // The first program: a drawbar organ through an amp and rotor, a hall
        // and a delay. Its drawbars and switches are where the organ page
        // shows them, but for the brake, which turns the insert chain's rotor
        // speed; the chain's other parameters are on knobs.
        auto& first = programs[fullOrgan];
        usedNames.erase (first.name);
        first.name = uniqueName ("ZXJ Full Organ", usedNames);
        first.layers = 1;
        first.insertChain = 2562;
        first.aux1Chain = 2638;
        first.aux2Chain = 1557;
        const int drawbarValues[] = { 127, 127, 127, 0, 0, 0, 0, 0, 0 };
        // By switch; definition 69 is the chorus/vibrato depth. The brake has none.
        const int switchIds[] = { -1, 60, 61, 69, 62, 63, 64, 65, 66 };
        const int switchValues[] = { 0, 127, 127, 0, 127, 0, 127, 127, 127 };
        first.definitions = { { 1, 100, nameText ("Volume") }, { 2, 64, nameText ("Tune") } };

        for (int k = 0; k < organRoles; ++k)
            first.definitions.push_back ({ 21 + k, drawbarValues[k], nameText (drawbarNames[k]) });

        first.definitions.push_back ({ 40, 0, nameText ("Sustain Pedal") });

        for (int k = 1; k < organRoles; ++k)
            first.definitions.push_back ({ switchIds[k], switchValues[k], nameText (switchNames[k]) });

        first.definitions.push_back ({ 67, 90, nameText ("Perc Level") });
        first.definitions.push_back ({ 68, 40, nameText ("Click Level") });
        first.definitions.push_back ({ 70, 20, nameText ("Leakage") });
        first.definitions.push_back ({ 71, 30, nameText ("Overdrive") });
        first.assignments.clear();

        for (int k = 0; k < organRoles; ++k)
            first.assignments.push_back ({ 1, 21 + k, drawbarValues[k], drawbarControllers[k] });

        first.assignments.push_back ({ 1, 40, 0, 64 });

        for (int k = 1; k < organRoles; ++k)
            first.assignments.push_back ({ 1, switchIds[k], switchValues[k], switchControllers[k] });

        // The insert chain's parameters 80 to 100.
        const auto& insertNames = chains.shownNames[(std::size_t) first.insertChain];
        const auto rotor = std::find_if (insertNames.begin(), insertNames.end(), [] (const auto& d)
                                         { return d.second == "Rotor Speed"; });

        if (rotor == insertNames.end())
            throw std::runtime_error ("programs: the first program's insert chain has no rotor speed");

        const int insertKnobs[] = { 14, 15, 16, 17, 18, 19, 20, 21, 30, 31, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42 };
        const auto* knob = std::begin (insertKnobs);

        for (int id = 80; id <= 100; ++id)
            first.assignments.push_back (id == rotor->first ? Assignment { 4, id, 0, switchControllers[0] } : Assignment { 4, id, 64, *knob++ });

        first.assignments.push_back ({ 2, 110, 50, 9 });
        first.assignments.push_back ({ 3, 115, 30, 64 });

        // Sources 5 to 7 take no controller: the real assignment after them wins.
        auto& skipper = programs[sourceSkipper];
        const auto real = std::find_if (skipper.assignments.begin(), skipper.assignments.end(), [] (const Assignment& a)
                                        { return a.source >= 1 && a.source <= 4; });
        const auto taken = real->controller;
        makeRoom (skipper, 3);
        skipper.assignments.insert (skipper.assignments.begin(), { { 5, 3, 64, taken }, { 6, 1, 16, taken }, { 7, 2, 0, 1 } });

        // Odd bytes: value 0xFF, controllers 0 and 32, a negative controller,
        // an id beyond a signed byte; on a parameter that is a knob.
        auto& odd = programs[oddAssignments];
        const auto oddDefinition = std::find_if (odd.definitions.begin(), odd.definitions.end(), [] (const Definition& d)
                                                 { return d.id <= 127 && ! hasRole (nameFromBytes (d.text, 0, (int) d.text.size())); });

        if (oddDefinition == odd.definitions.end())
            throw std::runtime_error ("programs: the program of odd assignments has no knob parameter");

        const auto oddId = oddDefinition->id;
        // A name stored behind a leading length byte, which readers step over.
        oddDefinition->text = nameText ("\x05Vib Rate");
        makeRoom (odd, 5);
        odd.assignments.insert (odd.assignments.begin(), { { 1, oddId, 0xFF, 95 },
                                                           { 1, oddId, 10, 0 },
                                                           { 4, oddId, 20, 32 },
                                                           { 1, oddId, 30, 0x85 },
                                                           { 1, 0x90, 40, 94 } });

        // The same id in the program and in its insert chain: the program's
        // name wins. Not the id of one of the organ's drawbars or switches.
        auto& shared = programs[sharedIds];
        const auto definesRole = [&shared] (int id)
        {
            return std::any_of (shared.definitions.begin(), shared.definitions.end(), [id] (const Definition& d)
                                { return d.id == id && hasRole (nameFromBytes (d.text, 0, (int) d.text.size())); });
        };
        const auto sharing = std::find_if (chains.organs.begin(), chains.organs.end(), [this, &definesRole] (int n)
                                           { const auto& ids = chains.paramIds[(std::size_t) n]; return ! ids.empty() && ids.front() <= 127 && ! definesRole (ids.front()); });

        if (sharing == chains.organs.end())
            throw std::runtime_error ("programs: no organ chain can share an id with a program");

        shared.insertChain = *sharing;
        const auto chainId = chains.paramIds[(std::size_t) shared.insertChain].front();
        shared.definitions.erase (std::remove_if (shared.definitions.begin(), shared.definitions.end(),
                                                  [chainId] (const Definition& d)
                                                  { return d.id == chainId; }),
                                  shared.definitions.end());
        shared.definitions.push_back ({ chainId, 64, nameText ("Shared Param") });
        shared.assignments = randomAssignments (shared, 20);
        makeRoom (shared, 1);
        shared.assignments.insert (shared.assignments.begin(), { 4, chainId, 77, 93 });

        // Controller 64 for a switch of the program's own, and again, later,
        // for its AUX 2 chain: the first keeps it.
        auto& doubled = programs[doubledController];
        auto pedalId = idOf (doubled, "Sustain Pedal");

        if (pedalId < 0)
        {
            pedalId = 1;

            while (std::any_of (doubled.definitions.begin(), doubled.definitions.end(), [pedalId] (const Definition& d)
                                { return d.id == pedalId; }))
                ++pedalId;

            doubled.definitions.push_back ({ pedalId, 0, nameText ("Sustain Pedal") });
        }

        makeRoom (doubled, 2);
        doubled.assignments.insert (doubled.assignments.begin(), { 1, pedalId, 127, 64 });
        doubled.assignments.push_back ({ 3, 1, 20, 64 });

        programs[noBlockInsert].insertChain = 1277;

        // The four largest drum kits, the first of them the largest program.
        for (auto n : drumKits)
        {
            auto& kit = programs[(std::size_t) n];
            kit.layers = 32;
            kit.fixedSize = n == drumKits[0];
        }

        auto& largest = programs[(std::size_t) drumKits[0]];
        largest.tail = maxProgramSize - (programSize (largest) - largest.tail);

        auto& smallest = programs[smallestProgram];
        smallest.layers = 1;
        smallest.definitions = randomDefinitions (smallest.category, 6);
        smallest.assignments = randomAssignments (smallest, minAssignments);
        smallest.assignments.resize (minAssignments);
        smallest.fixedSize = true;
        smallest.tail = minProgramSize - (programSize (smallest) - smallest.tail);

        auto& most = programs[mostDefinitions];
        most.definitions = randomDefinitions (most.category, 33);

        for (auto& d : most.definitions)
            d.id &= 0x7F;

        most.assignments.clear();

        // Each on a controller of its own, of its kind.
        const auto knobs = knobControllers (false);
        const auto toggles = toggleControllers (false);
        std::size_t nextKnob = 0, nextToggle = 0;

        for (int i = 0; i < maxAssignments; ++i)
        {
            const auto id = most.definitions[(std::size_t) (i % 33)].id;

            if (isOnOffName (shownName (most, id)))
                most.assignments.push_back ({ 1, id, switchValue(), toggles.at (nextToggle++) });
            else
                most.assignments.push_back ({ 1, id, rng.range (0, 127), knobs.at (nextKnob++) });
        }

        programs[longestTail].tail = maxTail;
        programs[longestTail].fixedSize = true;
        programs[shortestTail].tail = minTail;
        programs[shortestTail].layers = 4;
        programs[shortestTail].fixedSize = true;

        for (const auto* p : { &largest, &smallest, &programs[longestTail], &programs[shortestTail] })
            if (p->tail < minTail || p->tail > maxTail || programSize (*p) < minProgramSize || programSize (*p) > maxProgramSize)
                throw std::runtime_error ("programs: a program at the edge of the factory sizes cannot be sized");
    }

    /** Trims the assignments so that extra more stay within the factory's
        largest count. */
    static void makeRoom (ProgramPlan& p, int extra)
    {
        if ((int) p.assignments.size() + extra > maxAssignments)
            p.assignments.resize ((std::size_t) (maxAssignments - extra));
    }

    void fitSizes (std::vector<ProgramPlan>& programs)
    {
        std::vector<ProgramPlan*> free;
        long long total = 0;

        for (auto& p : programs)
        {
            if (! p.present)
                continue;

            if (! p.fixedSize)
            {
                // Inside the factory sizes, clear of the edges the fixed programs hold.
                p.tail = std::clamp (p.tail, minTail + 1, maxTail - 1);
                p.tail -= std::max (0, programSize (p) - (maxProgramSize - 1));
                p.tail += std::max (0, minProgramSize + 1 - programSize (p));

                if (p.tail <= minTail || p.tail >= maxTail)
                    throw std::runtime_error ("programs: a program does not fit the factory sizes");

                free.push_back (&p);
            }

            total += programSize (p);
        }

        for (int pass = 0; total != programPayloadTotal; ++pass)
        {
            if (pass > 1000)
                throw std::runtime_error ("programs: cannot reach the bank size");

            const auto remaining = programPayloadTotal - total;
            auto step = remaining / (long long) free.size();

            if (step == 0)
                step = remaining > 0 ? 1 : -1;

            for (auto* p : free)
            {
                const auto gap = programPayloadTotal - total;

                if (gap == 0)
                    break;

                const auto size = programSize (*p);
                auto want = std::clamp (step, -std::abs (gap), std::abs (gap));
                const auto lowest = (long long) std::max (minTail + 1 - p->tail, minProgramSize + 1 - size);
                const auto highest = (long long) std::min (maxTail - 1 - p->tail, maxProgramSize - 1 - size);
                want = std::min (std::max (want, lowest), highest);
                p->tail += (int) want;
                total += want;
            }
        }
    }
};

Bytes writeProgram (const ProgramPlan& p, Rng& rng)
{
    Bytes b ((std::size_t) programSize (p), 0);
    putText (b, 0, p.name, 20);
    const std::uint8_t family[] = { 'Z', 'J', 'Q', 0x04, 0x09, 'Z', 'J', 'Q', 0x03, 0x03 };
    std::copy (std::begin (family), std::end (family), b.begin() + 20);
    b[30] = (std::uint8_t) p.category;
    b[31] = (std::uint8_t) p.subtype;

    // Common settings: a sparse block that depends on the category.
    for (int i = 32; i < 249; ++i)
        if ((i * 7 + p.category) % 13 == 0)
            b[(std::size_t) i] = (std::uint8_t) ((i + p.category * 3) % 128);

    b[60] = (std::uint8_t) p.layers;
    b[61] = (std::uint8_t) p.switchBits;
    b[64] = 0x40;
    b[66] = 0x7F;
    b[80] = (std::uint8_t) (p.level & 0xFF);
    b[81] = 0;
    b[82] = 0;
    b[83] = (std::uint8_t) (p.pan & 0xFF);
    b[90] = 0x7F;
    b[108] = (std::uint8_t) p.insertSwitches;
    putU16 (b, 109, p.insertChain);
    b[111] = (std::uint8_t) p.aux1Send;
    b[112] = (std::uint8_t) p.aux2Send;
    putU16 (b, 121, p.aux1Chain);
    putU16 (b, 133, p.aux2Chain);
    b[157] = p.organMarker ? 'x' : 0;
    b[249] = 0x09;

    for (int k = 0; k < p.layers; ++k)
    {
        const auto at = (std::size_t) (250 + 318 * k);
        auto* layer = b.data() + at;

        if (p.category == drumPerc && p.layers >= 8)
        {
            layer[0] = layer[1] = (std::uint8_t) (35 + k);
            layer[2] = 0;
            layer[3] = 127;
        }
        else
        {
            // Velocity layers over the whole keyboard, a split for the rest.
            layer[0] = (std::uint8_t) (p.layers > 3 ? 0 : 21 + (k * 88) / p.layers);
            layer[1] = (std::uint8_t) (p.layers > 3 ? 127 : 21 + ((k + 1) * 88) / p.layers - 1);
            layer[2] = (std::uint8_t) (p.layers > 3 ? (k * 128) / p.layers : 0);
            layer[3] = (std::uint8_t) (p.layers > 3 ? ((k + 1) * 128) / p.layers - 1 : 127);
        }

        putU16 (b, at + 4, p.sampleBase + k);
        layer[6] = 100;
        layer[7] = 64;
        layer[8] = 64;

        for (int j = 9; j < 309; ++j)
            if (j % 10 == 0)
                layer[j] = (std::uint8_t) ((j / 10 + p.category) % 128);

        layer[9 + rng.range (0, 299)] = (std::uint8_t) rng.range (0, 127);
        std::copy_n ("LayerRFU", 8, layer + 309);

        if (k < 31)
            b[at + 317] = k + 1 < p.layers ? 0x09 : 0x00;
    }

    auto m = (std::size_t) effectBlockAt (p.layers);
    putU16 (b, m, 0x0102);
    putU16 (b, m + 2, (int) p.definitions.size());
    m += 4;

    for (const auto& d : p.definitions)
    {
        putU16 (b, m + 2, d.id);
        putU16 (b, m + 4, d.value);
        putU16 (b, m + 6, (int) d.text.size());
        std::copy (d.text.begin(), d.text.end(), b.begin() + (std::ptrdiff_t) (m + 8));
        m += 8 + d.text.size();
    }

    putU16 (b, m, 0x0003);
    putU16 (b, m + 2, (int) p.assignments.size());
    m += 4;

    for (const auto& a : p.assignments)
    {
        b[m] = (std::uint8_t) a.source;
        b[m + 1] = (std::uint8_t) (a.id & 0xFF);
        b[m + 2] = (std::uint8_t) (a.value & 0xFF);
        b[m + 3] = (std::uint8_t) (a.controller & 0xFF);
        m += 4;
    }

    // Further program data: arpeggiator, pattern and controller settings.
    for (int i = 0; i < p.tail; ++i)
    {
        auto& t = b[m + (std::size_t) i];

        if (i % 32 == 0)
            t = 0x01;
        else if (i % 32 == 1)
            t = (std::uint8_t) ((i / 32) % 128);
        else if (i % 32 == 4)
            t = (std::uint8_t) p.category;
        else if (i % 64 == 9)
            t = (std::uint8_t) rng.range (0, 127);
    }

    if (m + (std::size_t) p.tail != b.size())
        throw std::runtime_error ("programs: a program's layout does not add up");

    return b;
}

const Bytes& chainOrEmpty (const BankPayloads& chains, int n)
{
    static const Bytes none;
    return n > 0 && n < (int) chains.records.size() ? chains.records[(std::size_t) n] : none;
}

std::string programManifest (const BankPayloads& bank, const BankPayloads& chains)
{
    std::ostringstream out;
    out << "number\tname\tcategory\tlayers\torgan\tsize\teffectBlockOffset\teffectEntries\tassignmentOffset"
           "\tassignmentCount\tinsertChain\taux1Chain\taux2Chain\tlevel\tpan\tprogramList\tinsertList\taux1List"
           "\taux2List\tcontrollerNames\tcontrollerValues\n";

    for (std::size_t n = 1; n < bank.records.size(); ++n)
    {
        const auto& b = bank.records[n];

        if (b.empty())
            continue;

        const auto e = effectBlockOffset (b);
        const auto a = e + definitionBlockSize (b, e);
        const auto insert = u16At (b, 109), aux1 = u16At (b, 121), aux2 = u16At (b, 133);
        const auto rows = rebuildOnFreshChannel (b, chainOrEmpty (chains, insert), chainOrEmpty (chains, aux1), chainOrEmpty (chains, aux2));
        std::string names, values;

        for (const auto& [controller, name] : rows.names)
        {
            if (name.find_first_of ("\t\n|") != std::string::npos)
                throw std::runtime_error ("programs: a parameter name would break the manifest");

            names += (names.empty() ? "" : "|") + std::to_string (controller) + "=" + name;
            values += (values.empty() ? "" : "|") + std::to_string (controller) + "=" + std::to_string (rows.values.at (controller));
        }

        out << n << '\t' << std::string (b.begin(), b.begin() + 20) << '\t' << (int) (std::int8_t) b[30] << '\t' << (int) b[60]
            << '\t' << (b[157] == 'x' ? 1 : 0) << '\t' << b.size() << '\t' << e << '\t' << u16At (b, e + 2) << '\t' << a << '\t'
            << u16At (b, a + 2) << '\t' << insert << '\t' << aux1 << '\t' << aux2 << '\t' << (int) (std::int8_t) b[80] << '\t'
            << (int) (std::int8_t) b[83] << '\t' << joined (rows.lists[0]) << '\t' << joined (rows.lists[1]) << '\t' << joined (rows.lists[2])
            << '\t' << joined (rows.lists[3]) << '\t' << names << '\t' << values << '\n';
    }

    return out.str();
}
} // namespace

BankPayloads generatePrograms (const std::filesystem::path& manifestDir, const BankPayloads& chains)
{
    ProgramPlanner planner (chains);
    const auto plans = planner.plan();
    BankPayloads bank;
    bank.records.resize (bankRecords + 1);
    Rng rng (0x2F0A11CEull);

    for (int n = 1; n <= bankRecords; ++n)
        if (plans[(std::size_t) n].present)
            bank.records[(std::size_t) n] = writeProgram (plans[(std::size_t) n], rng);

    writeFileIfChanged (manifestDir / "programs.tsv", programManifest (bank, chains));
    return bank;
}
} // namespace bankgen
