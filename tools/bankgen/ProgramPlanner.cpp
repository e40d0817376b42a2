// Plans the factory programs by category: their layers, parameter
// definitions, the chains they use and their controller assignments (see
// AssignmentPlanner), then sizes them so that the bank matches the factory
// bank size.

#include "ProgramPlanner.h"
#include "AssignmentPlanner.h"
#include "ChainChoice.h"
#include "ParameterRoles.h"
#include "RecordReading.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace bankgen
{
namespace
{
// Organ programs before this index in their range are marked organs, with ZXJ names, one or two
// layers and organ insert chains; the other 34 of the 110 get two to four layers.
constexpr int organPrograms = 76;

// The factory programs, by category, in bank order.
struct CategoryRange
{
    // First and last program numbers, both included.
    int first;
    int last;
    int category;
};

// Numbers outside these ranges, 1520 to 2042 and from 2048 up, stay absent; plan walks the ranges
// in this order, which fixes the order of the random draws.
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

// Indexed by Category value, so row 0 is empty; each row ends at nullptr.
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

// The first variant is empty, so a kept variant may leave the name as it is.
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

// Appended after a category's own names, skipping any already there, which leaves every category
// at least 33 names for the largest definition count.
const char* const commonParams[] = { "Volume", "Pan", "Cutoff", "Resonance", "Attack", "Decay", "Sustain", "Release",
                                     "Env Depth", "LFO Rate", "LFO Depth", "Vibrato Depth", "Tremolo Depth", "Brightness",
                                     "Velo Sens", "Tune", "Fine Tune", "Detune", "Portamento", "Bend Range", "Mod Depth",
                                     "Chorus Send", "Reverb Send", "Delay Send", "Drive", "Tone", "Layer Bal", "Key Track",
                                     "Filt Env", "Amp Env", "Noise", "Sub Level", "Width" };

// Plans every program from one rng with a fixed seed, so the same draws in the same order give the
// same bank; the chain choice is read once from the finished chain bank.
class ProgramPlanner
{
public:
    explicit ProgramPlanner (const BankPayloads& chainBank)
        : rng (0x9B0C7A11ull)
        , chains (describeChains (chainBank))
    {
    }

    // The assignment planner refers to this planner's own members.
    ProgramPlanner (const ProgramPlanner&) = delete;
    ProgramPlanner& operator= (const ProgramPlanner&) = delete;

    // setFixedPrograms overwrites some random programs and marks the edge ones fixed, and only
    // after that can fitSizes leave them alone while it sizes the rest.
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
    // Declared after rng and chains, so both are built before the planner that holds them.
    AssignmentPlanner assigner { rng, chains };
    // Names handed out so far, for uniqueName.
    std::set<std::string> usedNames;

    // Draws one entry at random, each equally likely.
    int pickOf (const std::vector<int>& items)
    {
        return items[(std::size_t) rng.range (0, (int) items.size() - 1)];
    }

    // The variant is drawn even when unused, and kept in two of three draws when the result stays
    // within 20 characters, e.g. "ZXJ Gospel" plus " Hall" gives 15.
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
                // The first 24 drum programs are kits of 8 to 24 layers; four of them later become
                // 32-layer kits.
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

    // Seven in ten values are drawn from 0 to 127, the rest are 0xFFFF; the form is drawn for
    // every definition, drawbar and switch names included.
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

        // Four in a hundred other names lose their closing 0.
        if (form < 4)
        {
            d.text.pop_back();
        }
        else if (form < 8)
        {
            // A renamed parameter keeps the end of its longer old name.
            const std::string leftOver = "Depth";
            // Appends the last 1 to 4 letters of "Depth" after the closing 0: a draw of 2 stores
            // "Cutoff", 0, "th".
            d.text.insert (d.text.end(), leftOver.end() - rng.range (1, 4), leftOver.end());
        }

        return d;
    }

    // Pairs the first count names, category names first, with count distinct ids from 1 to 120 in
    // rising order, picked by a partial shuffle. An organ's list opens with its nine drawbars and
    // nine switches, so an organ count of 18 or more defines them all.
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
            // Three in a hundred non-role definitions move to 129 to 248, clear of the drawn ids
            // of 120 or less.
            const auto beyond = rng.range (0, 99) < 3 && ! hasRole (name);
            const auto id = beyond ? 128 + ids[(std::size_t) i] : ids[(std::size_t) i];
            defs.push_back (makeDefinition (id, name));
        }

        return defs;
    }

    // Every draw below happens in a fixed order, so adding, removing or reordering one changes all
    // later programs.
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
        // One level in four is -12 to -1, the rest 0 to 6; one pan in five leaves the centre.
        p.level = rng.range (0, 3) == 0 ? rng.range (-12, -1) : rng.range (0, 6);
        p.pan = rng.range (0, 4) == 0 ? rng.range (-32, 32) : 0;
        p.insertSwitches = rng.range (0, 3) == 0 ? 1 : 0;
        // One draw per statement (see Rng).
        p.aux1Send = rng.range (0, 80);
        // Bit 0x80 is set on one AUX 1 send in four and one AUX 2 send in six.
        p.aux1Send |= rng.range (0, 3) == 0 ? 0x80 : 0;
        p.aux2Send = rng.range (0, 60);
        p.aux2Send |= rng.range (0, 5) == 0 ? 0x80 : 0;
        p.sampleBase = rng.range (1, 4000);

        // Nine in ten programs get an insert chain: an organ chain for marked organs, otherwise a
        // named or any chain with even odds; chains not drawn stay 0.
        if (rng.range (0, 9) > 0)
            p.insertChain = p.organMarker ? pickOf (chains.organs) : pickOf (rng.range (0, 1) == 0 ? chains.named : chains.any);

        // Nineteen in twenty take a reverb chain on AUX 1, nine in ten a delay chain on AUX 2.
        if (rng.range (0, 19) > 0)
            p.aux1Chain = pickOf (chains.reverbs);

        if (rng.range (0, 9) > 0)
            p.aux2Chain = pickOf (chains.delays);

        auto defCount = rng.range (6, 18);
        // Gives 6 to 24 definitions; a marked organ then takes at least 18 to 23, e.g. draws 10
        // and 3 give 13, raised to 22 by an extra draw of 4.
        defCount = std::clamp (defCount + rng.range (0, 6), 6, 33);

        // An organ defines at least its drawbars and its switches.
        if (p.organMarker)
            defCount = std::max (defCount, 2 * organRoles + rng.range (0, 5));

        p.definitions = randomDefinitions (category, defCount);
        // Asks for 3 to 14 assignments for a marked organ, 3 to 32 otherwise.
        auto wanted = p.organMarker ? rng.range (3, 14) : rng.range (3, 24);

        if (! p.organMarker)
            wanted += rng.range (0, 8);

        p.assignments = assigner.randomAssignments (p, wanted);

        // A starting tail only; fitSizes moves it.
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
        // Drops the randomly drawn name from the used set before the fixed name is chosen.
        usedNames.erase (first.name);
        first.name = uniqueName ("ZXJ Full Organ", usedNames);
        first.layers = 1;
        first.insertChain = 2562;
        first.aux1Chain = 2638;
        first.aux2Chain = 1557;
        // Only the first three drawbars stand at 127.
        const int drawbarValues[] = { 127, 127, 127, 0, 0, 0, 0, 0, 0 };
        // By switch; definition 69 is the chorus/vibrato depth. The brake has none.
        const int switchIds[] = { -1, 60, 61, 69, 62, 63, 64, 65, 66 };
        const int switchValues[] = { 0, 127, 127, 0, 127, 0, 127, 127, 127 };
        // Ids used here: 1 and 2, drawbars 21 to 29, the pedal 40, switches 60 to 66 and 69, and
        // 67, 68, 70 and 71 for the level knobs; ids 80 and up are the insert chain's.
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

        // Source 1 assignments: nine drawbars, the pedal on controller 64 and the eight switches
        // after the brake, each on its page controller.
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

        // With the rotor speed among ids 80 to 100, it alone takes the brake's controller 80, and
        // the other twenty ids take the twenty knob controllers in order.
        for (int id = 80; id <= 100; ++id)
            first.assignments.push_back (id == rotor->first ? Assignment { 4, id, 0, switchControllers[0] } : Assignment { 4, id, 64, *knob++ });

        // Sources 2 and 3, the second sharing controller 64 with the pedal: 41 assignments in all,
        // within the limit of 45.
        first.assignments.push_back ({ 2, 110, 50, 9 });
        first.assignments.push_back ({ 3, 115, 30, 64 });

        // Sources 5 to 7 take no controller: the real assignment after them wins.
        auto& skipper = programs[sourceSkipper];
        const auto real = std::find_if (skipper.assignments.begin(), skipper.assignments.end(), [] (const Assignment& a)
                                        { return a.source >= 1 && a.source <= 4; });
        // The controller of the first assignment from sources 1 to 4, which the two skipped ones
        // copy.
        const auto taken = real->controller;
        // Room first, so the three inserted at the front leave the total at 45 or less.
        makeRoom (skipper, 3);
        skipper.assignments.insert (skipper.assignments.begin(), { { 5, 3, 64, taken }, { 6, 1, 16, taken }, { 7, 2, 0, 1 } });

        // Odd bytes: value 0xFF, controllers 0 and 32, a negative controller,
        // an id beyond a signed byte; on a parameter that is a knob.
        auto& odd = programs[oddAssignments];
        // The first definition an assignment byte can name that is neither a drawbar nor a switch.
        const auto oddDefinition = std::find_if (odd.definitions.begin(), odd.definitions.end(), [] (const Definition& d)
                                                 { return d.id <= 127 && ! hasRole (nameFromBytes (d.text, 0, (int) d.text.size())); });

        if (oddDefinition == odd.definitions.end())
            throw std::runtime_error ("programs: the program of odd assignments has no knob parameter");

        const auto oddId = oddDefinition->id;
        // A name stored behind a leading length byte, which readers step over.
        oddDefinition->text = nameText ("\x05Vib Rate");
        makeRoom (odd, 5);
        // 0x85 is the negative controller and 0x90 the id above a signed byte; all five go in
        // front of the random assignments.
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
        // The first organ chain whose first parameter id is at most 127 and is not one of this
        // program's drawbars or switches.
        const auto sharing = std::find_if (chains.organs.begin(), chains.organs.end(), [this, &definesRole] (int n)
                                           { const auto& ids = chains.paramIds[(std::size_t) n]; return ! ids.empty() && ids.front() <= 127 && ! definesRole (ids.front()); });

        if (sharing == chains.organs.end())
            throw std::runtime_error ("programs: no organ chain can share an id with a program");

        shared.insertChain = *sharing;
        const auto chainId = chains.paramIds[(std::size_t) shared.insertChain].front();
        // Removes the program's own definition of that id, so the program defines it once, under
        // the new name.
        shared.definitions.erase (std::remove_if (shared.definitions.begin(), shared.definitions.end(),
                                                  [chainId] (const Definition& d)
                                                  { return d.id == chainId; }),
                                  shared.definitions.end());
        shared.definitions.push_back ({ chainId, 64, nameText ("Shared Param") });
        // Replanned with the new definitions and chain; then the source 4 assignment of the shared
        // id goes in front, on controller 93.
        shared.assignments = assigner.randomAssignments (shared, 20);
        makeRoom (shared, 1);
        shared.assignments.insert (shared.assignments.begin(), { 4, chainId, 77, 93 });

        // Controller 64 for a switch of the program's own, and again, later,
        // for its AUX 2 chain: the first keeps it.
        auto& doubled = programs[doubledController];
        // Uses the program's own pedal when it has one; otherwise adds one under the lowest free
        // id from 1 up.
        auto pedalId = AssignmentPlanner::idOf (doubled, "Sustain Pedal");

        if (pedalId < 0)
        {
            pedalId = 1;

            while (std::any_of (doubled.definitions.begin(), doubled.definitions.end(), [pedalId] (const Definition& d)
                                { return d.id == pedalId; }))
                ++pedalId;

            doubled.definitions.push_back ({ pedalId, 0, nameText ("Sustain Pedal") });
        }

        // Two additions: the pedal on 64 first, source 3 on 64 last.
        makeRoom (doubled, 2);
        doubled.assignments.insert (doubled.assignments.begin(), { 1, pedalId, 127, 64 });
        doubled.assignments.push_back ({ 3, 1, 20, 64 });

        programs[noBlockInsert].insertChain = 1277;

        // The four largest drum kits, the first of them the largest program.
        for (auto n : drumKits)
        {
            auto& kit = programs[(std::size_t) n];
            kit.layers = 32;
            // Only the first kit is fixed; the others stay free for fitSizes.
            kit.fixedSize = n == drumKits[0];
        }

        auto& largest = programs[(std::size_t) drumKits[0]];
        // Sets the tail so the size is exactly maxProgramSize: with the 32-layer block at 10425,
        // 300 definition bytes and 20 assignments the rest is 10809, so the tail is 1141.
        largest.tail = maxProgramSize - (programSize (largest) - largest.tail);

        auto& smallest = programs[smallestProgram];
        smallest.layers = 1;
        smallest.definitions = randomDefinitions (smallest.category, 6);
        smallest.assignments = assigner.randomAssignments (smallest, minAssignments);
        // Cut to exactly five after planning.
        smallest.assignments.resize (minAssignments);
        smallest.fixedSize = true;
        // The same for the smallest size: with one layer (568), 100 definition bytes and five
        // assignments the rest is 692, so the tail is 885.
        smallest.tail = minProgramSize - (programSize (smallest) - smallest.tail);

        auto& most = programs[mostDefinitions];
        most.definitions = randomDefinitions (most.category, 33);

        // Strips the added 128 from any id drawn beyond a byte, giving back its drawn id, so all
        // 33 stay distinct and nameable.
        for (auto& d : most.definitions)
            d.id &= 0x7F;

        most.assignments.clear();

        // Each on a controller of its own, of its kind.
        const auto knobs = assigner.knobControllers (false);
        const auto toggles = assigner.toggleControllers (false);
        std::size_t nextKnob = 0, nextToggle = 0;

        // 45 assignments over 33 definitions, so the first 12 get two each; each takes a fresh
        // controller of its kind, and at() throws if a list runs out.
        for (int i = 0; i < maxAssignments; ++i)
        {
            const auto id = most.definitions[(std::size_t) (i % 33)].id;

            if (isOnOffName (assigner.shownName (most, id)))
                most.assignments.push_back ({ 1, id, assigner.switchValue(), toggles.at (nextToggle++) });
            else
                most.assignments.push_back ({ 1, id, rng.range (0, 127), knobs.at (nextKnob++) });
        }

        programs[longestTail].tail = maxTail;
        programs[longestTail].fixedSize = true;
        programs[shortestTail].tail = minTail;
        programs[shortestTail].layers = 4;
        programs[shortestTail].fixedSize = true;

        // Holds the four edge programs to every factory limit before sizing.
        for (const auto* p : { &largest, &smallest, &programs[longestTail], &programs[shortestTail] })
            if (p->tail < minTail || p->tail > maxTail || programSize (*p) < minProgramSize || programSize (*p) > maxProgramSize)
                throw std::runtime_error ("programs: a program at the edge of the factory sizes cannot be sized");
    }

    /** Trims the assignments so that extra more stay within the factory's
        largest count. */
    static void makeRoom (ProgramPlan& p, int extra)
    {
        // Trims from the end, so extras that callers insert at the front survive: 44 with 3 extra
        // become 42, then 45.
        if ((int) p.assignments.size() + extra > maxAssignments)
            p.assignments.resize ((std::size_t) (maxAssignments - extra));
    }

    void fitSizes (std::vector<ProgramPlan>& programs)
    {
        std::vector<ProgramPlan*> free;
        long long total = 0;

        // Absent programs add nothing to the total.
        for (auto& p : programs)
        {
            if (! p.present)
                continue;

            // Pulls each free program one byte inside the tail and size limits, so only fixed
            // programs hold the extremes; the throw means the rest of the program leaves no tail
            // inside the limits.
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

        // At most 1001 passes, each moving every free program by at most one share.
        for (int pass = 0; total != programPayloadTotal; ++pass)
        {
            if (pass > 1000)
                throw std::runtime_error ("programs: cannot reach the bank size");

            const auto remaining = programPayloadTotal - total;
            // A truncated even share of what is left; e.g. 3000 bytes over 1500 free programs is 2
            // each, and a share below one becomes a single byte.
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
                // Room strictly inside both the tail and the size limits; each free program starts
                // inside them, so lowest is at most 0 and highest at least 0.
                const auto lowest = (long long) std::max (minTail + 1 - p->tail, minProgramSize + 1 - size);
                const auto highest = (long long) std::min (maxTail - 1 - p->tail, maxProgramSize - 1 - size);
                want = std::min (std::max (want, lowest), highest);
                // The size changes one for one with the tail, so total stays exact.
                p->tail += (int) want;
                total += want;
            }
        }
    }
};
} // namespace

// The planner lives only for this call and is never copied, since its assignment planner refers to
// its members.
std::vector<ProgramPlan> planPrograms (const BankPayloads& chainBank)
{
    ProgramPlanner planner (chainBank);
    return planner.plan();
}
} // namespace bankgen
