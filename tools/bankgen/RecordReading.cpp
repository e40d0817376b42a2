/*
 * Reads generated records back through byte and 16-bit reads that return 0 outside the buffer, so
 * short or malformed records give zeros rather than out-of-range access. A chain is walked from a
 * marker found near its start, past a fixed span to a signed effect count and variable-length
 * entries; its definition block starts where the walk ends. rebuildOnFreshChannel parses a
 * program's definition and assignment blocks, adds the three chains' definitions, and turns the
 * assignments into per-list controller numbers, names and values.
 */
#include "RecordReading.h"

namespace bankgen
{
int byteAt (const Bytes& b, long long pos)
{
    // Negative positions and positions past the end both read as 0.
    return pos >= 0 && pos < (long long) b.size() ? b[(std::size_t) pos] : 0;
}

int u16At (const Bytes& b, long long pos)
{
    // The high byte comes first, e.g. bytes 0x01 0x02 give 258.
    return byteAt (b, pos) * 256 + byteAt (b, pos + 1);
}

// The marker is a 0x14 preceded by two zero bytes at positions 20 to 59, and the first match wins;
// the search starts at 20, so 0 can only mean none was found.
int findBlockMarker (const Bytes& chain)
{
    if (chain.size() < 21)
        return 0;

    for (int p = 20; p <= 59; ++p)
        if (byteAt (chain, p) == 0x14 && byteAt (chain, p - 1) == 0 && byteAt (chain, p - 2) == 0)
            return p;

    return 0;
}

ChainWalk walkChain (const Bytes& chain)
{
    ChainWalk w;
    w.marker = findBlockMarker (chain);

    if (w.marker == 0)
        return w;

    // The count is a signed byte 349 past the marker; zero or negative leaves no entries and
    // endOffset at marker + 350.
    const auto count = (int) (std::int8_t) byteAt (chain, w.marker + 349);
    long long m = w.marker + 350;

    if (count > 0)
    {
        w.effectCount = count;

        for (int i = 0; i < count; ++i)
        {
            // An entry is 8 bytes plus 2 for each unit of its u16 at +6, e.g. 3 gives 14 bytes.
            const auto length = 8 + 2 * u16At (chain, m + 6);
            w.offsets.push_back ((int) m);
            w.ids.push_back (u16At (chain, m));
            w.lengths.push_back (length);
            m += length;
        }
    }

    w.endOffset = (int) m;
    return w;
}

int definitionBlockSize (const Bytes& b, long long pos)
{
    // Only the low byte of the count is used, and each entry is 8 bytes plus the text length from
    // its byte 7, e.g. texts of 5 and 0 bytes give 4 + 13 + 8 = 25.
    const auto n = byteAt (b, pos + 3);
    long long h = pos + 4;

    for (int j = 0; j < n; ++j)
        h += 8 + byteAt (b, h + 7);

    return (int) (h - pos);
}

std::string nameFromBytes (const Bytes& b, long long pos, int count)
{
    std::string text;

    if (count <= 0)
        return text;

    // A first byte below 15, read signed and so including 128 to 255, is skipped, and count bytes
    // are read from the next one; bytes 0 and above 127 are dropped from the text.
    if ((std::int8_t) byteAt (b, pos) < 15)
        ++pos;

    for (long long i = pos; i < pos + count && i < (long long) b.size(); ++i)
        if (b[(std::size_t) i] >= 1 && b[(std::size_t) i] <= 127)
            text += (char) b[(std::size_t) i];

    return text;
}

long long effectBlockOffset (const Bytes& program)
{
    // Without byte 60 there is no layer count, so the block is taken to follow the header
    // directly.
    if (program.size() < 61)
        return 250;

    const auto layers = (int) (std::int8_t) program[60];
    // A 32-layer program uses a fixed offset; otherwise 3 layers give 250 + 954 = 1204.
    return layers == 32 ? 10425 : 250 + 318LL * layers;
}

namespace
{
struct DefinitionList
{
    std::vector<int> ids;
    std::vector<std::string> names;
    int count = 0;
};

Bytes copyRange (const Bytes& b, long long pos, int size)
{
    // Bytes past the end come out as 0, and a negative size gives an empty copy.
    Bytes out ((std::size_t) std::max (size, 0));

    for (int i = 0; i < size; ++i)
        out[(std::size_t) i] = (std::uint8_t) byteAt (b, pos + i);

    return out;
}

void parseDefinitions (const Bytes& block, DefinitionList& list)
{
    // A block under 10 bytes leaves the list as it was, one under 20 clears its count, and only
    // blocks of 20 bytes or more are parsed.
    if (block.size() < 10)
        return;

    list.count = 0;

    if (block.size() < 20)
        return;

    list.count = u16At (block, 2);
    list.ids.resize ((std::size_t) list.count);
    list.names.resize ((std::size_t) list.count);
    long long h = 4;

    for (int j = 0; j < list.count; ++j)
    {
        list.ids[(std::size_t) j] = u16At (block, h + 2);
        const auto t = u16At (block, h + 6);
        list.names[(std::size_t) j] = nameFromBytes (block, h + 8, t);
        h += 8 + t;
    }
}

Bytes chainDefinitionBlock (const Bytes& chain)
{
    const auto walk = walkChain (chain);

    // With no marker the block is empty, and parsing leaves the list untouched.
    if (walk.marker == 0)
        return {};

    return copyRange (chain, walk.endOffset, definitionBlockSize (chain, walk.endOffset));
}
} // namespace

std::vector<std::pair<int, std::string>> chainDefinitions (const Bytes& chain)
{
    DefinitionList list;
    parseDefinitions (chainDefinitionBlock (chain), list);
    std::vector<std::pair<int, std::string>> definitions;

    for (int k = 0; k < list.count; ++k)
        definitions.emplace_back (list.ids[(std::size_t) k], list.names[(std::size_t) k]);

    return definitions;
}

ControllerRebuild rebuildOnFreshChannel (const Bytes& program, const Bytes& insertChain, const Bytes& aux1Chain, const Bytes& aux2Chain)
{
    DefinitionList programDefs, insertDefs, aux1Defs, aux2Defs;
    std::vector<int> sources, ids, values, controllers;
    int assignmentCount = 0;

    const auto e = effectBlockOffset (program);

    if (e >= 0 && (long long) program.size() > e + 3 && program[(std::size_t) e + 3] != 0)
    {
        const auto s = definitionBlockSize (program, e);

        if (s >= 20)
        {
            parseDefinitions (copyRange (program, e, s), programDefs);
            const auto a = e + s;
            // The assignment block is a 4-byte header plus 4 bytes per row, so at least four rows
            // are needed to reach 20, e.g. three rows give 16 and are skipped.
            const auto z = 4 * u16At (program, a + 2) + 4;

            if (z >= 20)
            {
                const auto block = copyRange (program, a, z);
                assignmentCount = u16At (block, 2);

                for (int j = 0; j < assignmentCount; ++j)
                {
                    // Bytes are read signed, so a controller above 127 turns negative and is
                    // dropped below.
                    sources.push_back ((std::int8_t) byteAt (block, 4 + 4 * j));
                    ids.push_back ((std::int8_t) byteAt (block, 5 + 4 * j));
                    values.push_back ((std::int8_t) byteAt (block, 6 + 4 * j));
                    controllers.push_back ((std::int8_t) byteAt (block, 7 + 4 * j));
                }
            }
        }
    }

    parseDefinitions (chainDefinitionBlock (insertChain), insertDefs);
    parseDefinitions (chainDefinitionBlock (aux1Chain), aux1Defs);
    parseDefinitions (chainDefinitionBlock (aux2Chain), aux2Defs);

    auto nameOf = [&] (int j) -> std::string
    {
        if (assignmentCount <= 0)
            return {};

        const auto id = ids[(std::size_t) j];

        // Program definitions are searched first, then insert, aux 1 and aux 2, and the first
        // matching id supplies the name.
        for (const auto* list : { &programDefs, &insertDefs, &aux1Defs, &aux2Defs })
            for (int k = 0; k < list->count; ++k)
                if (list->ids[(std::size_t) k] == id)
                    return list->names[(std::size_t) k];

        return {};
    };

    // Source byte to list: 1 program, 2 aux 1, 3 aux 2, 4 insert.
    const int listOfSource[5] = { -1, 0, 2, 3, 1 };
    // Controllers 0 and 32 are never assigned; any later row for a controller already taken is
    // ignored, so the first row wins.
    bool used[128] = {};
    used[0] = used[32] = true;
    ControllerRebuild result;

    for (int j = 0; j < assignmentCount; ++j)
    {
        const auto controller = controllers[(std::size_t) j];
        const auto source = sources[(std::size_t) j];

        if (controller < 0 || source < 1 || source > 4 || used[controller])
            continue;

        // For example, source 4 (insert) goes to list 1.
        result.lists[listOfSource[source]].push_back (controller);
        result.names[controller] = nameOf (j);
        result.values[controller] = values[(std::size_t) j];
        used[controller] = true;
    }

    return result;
}
} // namespace bankgen
