/*
 * Writer appends big-endian numbers, repeated bytes and fixed-width text to a MemoryBlock, and can
 * overwrite bytes already written. The builders run it front to back, patching counts and markers
 * in place once the bytes under them exist. makeProgram writes a header, the layers, a definition
 * block and an assignment block; makeChain writes a header up to a marker, the effects, and a
 * definition block of parameter names; makeZone writes two lists, typed items, a fixed part, four
 * sized blocks and a tail; makeSetup writes a common block and appends finished zones. Each Built
 * result records offsets at the moment they are reached.
 */
#include "tests/support/RecordPayloads.h"

namespace RecordPayloads
{
namespace
{
class Writer
{
public:
    explicit Writer (juce::MemoryBlock& target)
        : block (target)
    {
    }

    // Keeps only the low 16 bits, high byte first: 0x0102 gives 01 02.
    void u16 (int value)
    {
        appendByte ((juce::uint8) ((value >> 8) & 0xFF));
        appendByte ((juce::uint8) (value & 0xFF));
    }

    // Goes through uint32, so -1 writes FF FF FF FF.
    void s32 (int value)
    {
        const auto v = (juce::uint32) value;
        for (int shift = 24; shift >= 0; shift -= 8)
            appendByte ((juce::uint8) ((v >> shift) & 0xFF));
    }

    void fill (int count, int value)
    {
        for (int i = 0; i < count; ++i)
            appendByte ((juce::uint8) value);
    }

    // Cuts a longer string to width and pads a shorter one; with pad 0 a name of length t-1 in
    // width t ends in a zero.
    void text (const juce::String& s, int width, char pad = ' ')
    {
        for (int i = 0; i < width; ++i)
            appendByte ((juce::uint8) (i < s.length() ? (char) s[i] : pad));
    }

    int position() const { return (int) block.getSize(); }

    // Only overwrites; it never extends the block.
    void set (int position, int value) { block[position] = (char) (juce::uint8) value; }

private:
    void appendByte (juce::uint8 b) { block.append (&b, 1); }

    juce::MemoryBlock& block;
};

// Marker 0x0102, the count, then per definition 0, id, 0xFFFF, the text length and the text:
// "Gain" takes 8 + 5 = 13 bytes.
void writeDefinitionBlock (Writer& w, const std::vector<ProgramSpec::Definition>& definitions)
{
    w.u16 (0x0102);
    w.u16 ((int) definitions.size());

    for (const auto& d : definitions)
    {
        const auto t = d.name.length() + 1; // with its terminating zero
        w.u16 (0);
        w.u16 (d.id);
        w.u16 (0xFFFF);
        w.u16 (t);
        w.text (d.name, t, 0);
    }
}
} // namespace

int readU16 (const juce::MemoryBlock& block, int position)
{
    // A read that would run past the end, or starts below zero, gives 0.
    if (position < 0 || (size_t) position + 2 > block.getSize())
        return 0;

    return ((int) (juce::uint8) block[position] << 8) | (int) (juce::uint8) block[position + 1];
}

//==============================================================================
BuiltProgram makeProgram (const ProgramSpec& spec)
{
    BuiltProgram built;
    Writer w (built.bytes);

    w.text (spec.name, 20);
    w.text ("ZJQ", 3);
    w.fill (1, 4);
    w.fill (1, 9);
    w.text ("ZJQ", 3);
    w.fill (2, 3);
    w.fill (1, spec.category); // 30
    w.fill (29, 0); // 31 to 59
    // An explicit layerByte lets byte 60 disagree with the layers actually written.
    w.fill (1, spec.layerByte >= 0 ? spec.layerByte : spec.layers); // 60
    w.fill (249 - 61, 0x20); // 61 to 248: mixer fields, left as blanks
    w.fill (1, 9); // 249

    // Each layer is 317 bytes, then one byte: 9 between layers, 0 after the last, and none after
    // the 32nd.
    for (int layer = 1; layer <= spec.layers; ++layer)
    {
        w.fill (317 - 8, layer);
        w.text ("LayerRFU", 8);

        if (layer < spec.layers)
            w.fill (1, 9);
        else if (spec.layers != 32)
            w.fill (1, 0);
    }

    built.effectBlock = w.position();
    writeDefinitionBlock (w, spec.definitions);
    built.effectBlockSize = w.position() - built.effectBlock;

    // Type 0x0003, the count, then each assignment's four bytes as given.
    built.assignmentBlock = w.position();
    w.u16 (0x0003);
    w.u16 ((int) spec.assignments.size());

    for (const auto& a : spec.assignments)
        for (auto b : a)
            w.fill (1, b);

    built.assignmentBlockSize = w.position() - built.assignmentBlock;
    w.fill (spec.bytesAfterAssignments, 0x33);
    return built;
}

//==============================================================================
BuiltChain makeChain (const ChainSpec& spec)
{
    BuiltChain built;
    Writer w (built.bytes);

    w.text (spec.name, 20);

    // The header up to the block marker: blanks never form 00 00 14.
    while (w.position() < spec.markerPosition - 2)
        w.fill (1, 0x01);

    // With the default markerPosition 30, filler covers 20 to 27, zeros sit at 28 and 29, and the
    // 0x14 at 30; below 22 no filler is written and the marker just follows the name.
    w.fill (1, 0);
    w.fill (1, 0);
    w.fill (1, 0x14);
    w.fill (348, 0x02);
    w.fill (1, spec.countByte >= 0 ? spec.countByte : (int) spec.effects.size());

    // Each effect is an 8-byte head plus two bytes per word: 3 words give 14 bytes.
    for (const auto& effect : spec.effects)
    {
        built.effectOffsets.push_back (w.position());
        built.effectLengths.push_back (8 + 2 * effect.words);
        w.u16 (effect.id);
        w.u16 (0x0003);
        w.u16 (0);
        w.u16 (effect.words);
        w.fill (2 * effect.words, 0x05);
    }

    built.endOffset = w.position();

    std::vector<ProgramSpec::Definition> names;
    // Parameter names take ids 1, 2 and so on in order.
    for (int i = 0; i < (int) spec.parameterNames.size(); ++i)
        names.push_back ({ i + 1, spec.parameterNames[(size_t) i] });

    writeDefinitionBlock (w, names);
    return built;
}

//==============================================================================
BuiltZone makeZone (const ZoneSpec& spec)
{
    BuiltZone built;
    Writer w (built.bytes);

    // A 40-byte head of 0x11, with the status at byte 2 and the key range at 18 and 19.
    w.fill (40, 0x11);
    w.set (2, spec.status);
    w.set (18, spec.lowKey);
    w.set (19, spec.highKey);

    w.s32 (spec.listACountOverride != INT_MIN ? spec.listACountOverride : (int) spec.listAShort.size());

    // A short entry is 3 bytes with 255 at its third; a long one is 53 patterned bytes whose third
    // byte is its index.
    for (size_t e = 0; e < spec.listAShort.size(); ++e)
    {
        const auto start = w.position();

        if (spec.listAShort[e])
        {
            w.fill (3, 0x21);
            w.set (start + 2, 255);
        }
        else
        {
            for (int j = 0; j < 53; ++j)
                w.fill (1, (int) (e * 13 + (size_t) j * 7) & 0xFF);

            w.set (start + 2, (int) e); // never the short marker
        }
    }

    w.fill (4, 0x44); // not read
    w.s32 (spec.listBCountOverride != INT_MIN ? spec.listBCountOverride : (int) spec.listBShort.size());
    built.listBStart = w.position();

    // A short entry is 4 bytes with 255 at its fourth; a long one is 157 bytes whose fourth byte
    // is its index plus 1.
    for (size_t e = 0; e < spec.listBShort.size(); ++e)
    {
        const auto start = w.position();

        if (spec.listBShort[e])
        {
            w.fill (4, 0x22);
            w.set (start + 3, 255);
        }
        else
        {
            for (int j = 0; j < 157; ++j)
                w.fill (1, (int) (e * 29 + (size_t) j * 3) & 0xFF);

            w.set (start + 3, (int) e + 1);
        }
    }

    for (auto kind : spec.itemKinds)
    {
        // Every item begins with 0F 0F and the kind as four bytes, six in all, so any kind other
        // than 0 to 4 is just that head.
        const int size = kind == 0 ? 10 : kind == 1 ? 12
                                      : kind == 2   ? 21
                                      : kind == 3   ? 39
                                      : kind == 4   ? 9
                                                    : 6;
        w.u16 (0x0F0F);
        w.s32 (kind);
        w.fill (size - 6, 0x0C);
    }

    built.fixedPart = w.position();
    w.fill (50, 0x0D);
    // Byte 45 of the 50-byte fixed part flags the alternative form.
    w.set (built.fixedPart + 45, spec.alternativeForm ? 1 : 0);

    for (int i = 0; i < 4; ++i)
    {
        const auto content = spec.sizedBlockContent[(size_t) i];
        const auto h = w.position();

        // The head is six bytes; for the fourth block the size byte goes to h+9, the fourth
        // content byte, so content 12 puts 12 there.
        if (spec.alternativeForm)
        {
            jassert (i < 3 || content == 0 || content >= 4);
            w.fill (6, 0x0E);
            w.set (h + 2, 0);
            w.set (h + 5, i < 3 ? content : 0x0E);
            w.fill (content, 0x0A);

            if (i == 3)
            {
                if (content >= 4)
                    w.set (h + 9, content);
            }
        }
        else
        {
            // The flag at byte 2 is set when there is content, and the size is big-endian in bytes
            // 4 and 5: 300 gives 01 2C.
            w.fill (6, 0);
            w.set (h + 2, content > 0 ? 1 : 0);
            w.set (h + 4, (content >> 8) & 0xFF);
            w.set (h + 5, content & 0xFF);
            w.fill (content, 0x0A);
        }
    }

    built.tail = w.position();
    built.programPosition = built.tail + 44;
    // 55 zero bytes plus 4 per entry; the program goes at 44 and 45, the count at 51 and 52, the
    // entries from 53.
    w.fill (55 + 4 * (int) spec.tailEntries.size(), 0);
    w.set (built.tail + 44, (spec.program >> 8) & 0xFF);
    w.set (built.tail + 45, spec.program & 0xFF);

    const auto count = spec.tailCountOverride >= 0 ? spec.tailCountOverride : (int) spec.tailEntries.size();
    w.set (built.tail + 51, (count >> 8) & 0xFF);
    w.set (built.tail + 52, count & 0xFF);

    for (size_t e = 0; e < spec.tailEntries.size(); ++e)
        for (int j = 0; j < 4; ++j)
            w.set (built.tail + 53 + 4 * (int) e + j, spec.tailEntries[e][(size_t) j]);

    built.length = w.position();
    return built;
}

juce::MemoryBlock makeSetup (const juce::String& name, const std::vector<juce::MemoryBlock>& zones, int trailingBytes,
                             int zoneCountOverride)
{
    juce::MemoryBlock setup;
    Writer w (setup);

    w.text (name, 20);
    w.text ("ZJQ", 3);

    // Bytes 23 to 461 get the pattern (i * 5) & 0x7F, making the common block 462 bytes before
    // bytes 26 and 67 are patched.
    for (int i = 23; i < 462; ++i)
        w.fill (1, (i * 5) & 0x7F);

    w.set (26, 1);
    w.set (67, zoneCountOverride >= 0 ? zoneCountOverride : (int) zones.size());

    // Appending to the same block means the trailing fill lands after the last zone.
    for (const auto& zone : zones)
        setup.append (zone.getData(), zone.getSize());

    w.fill (trailingBytes, 0x66);
    return setup;
}
} // namespace RecordPayloads
