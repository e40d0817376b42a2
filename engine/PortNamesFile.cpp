/*
 * Loads and saves the two MIDI port names as text ended by separator bytes. read() finds the last
 * input and output separators in the whole file and cuts out the bytes before and between them.
 * decodeName() turns each piece into text, preferring UTF-8 and falling back to one character per
 * byte. write() goes the other way through encode(), which always emits three name-plus-separator
 * pairs. The names list is the only state, and setName() grows it on demand, so read() works on an
 * empty list too.
 */
#include "engine/PortNamesFile.h"

#include "engine/FileWriter.h"

namespace
{
// A file of fewer bytes cannot hold the three separators that encode() always writes.
constexpr int shortestUsableFile = 3;

// Strict UTF-8: no overlong forms, no surrogates, nothing beyond U+10FFFF.
bool isValidUtf8 (const juce::uint8* bytes, size_t numBytes)
{
    size_t i = 0;
    while (i < numBytes)
    {
        const auto lead = bytes[i];
        size_t extra = 0;
        juce::uint32 lowest = 0;
        juce::uint32 code = 0;

        // An ASCII byte is a whole character and needs no further checks.
        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        if ((lead & 0xE0) == 0xC0)
        {
            extra = 1;
            lowest = 0x80;
            code = lead & 0x1Fu;
        }
        else if ((lead & 0xF0) == 0xE0)
        {
            extra = 2;
            lowest = 0x800;
            code = lead & 0x0Fu;
        }
        else if ((lead & 0xF8) == 0xF0)
        {
            extra = 3;
            lowest = 0x10000;
            code = lead & 0x07u;
        }
        else
        {
            // A continuation byte (10xxxxxx), or a lead of 0xF8 and above, cannot start a
            // sequence.
            return false;
        }

        // The lead needs `extra` bytes after it. For example, E2 as the last-but-one byte has only
        // one byte left, so the text is not UTF-8.
        if (numBytes - i <= extra)
            return false;

        for (size_t k = 1; k <= extra; ++k)
        {
            const auto next = bytes[i + k];
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3Fu);
        }

        // Comparing with `lowest` rejects overlong forms: C0 80 decodes to 0, which is below 0x80.
        if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;

        i += extra + 1;
    }

    return true;
}

int lastIndexOf (const juce::uint8* bytes, int numBytes, juce::uint8 value)
{
    // The search runs from the end, so the last occurrence wins when a separator byte appears more
    // than once.
    for (int i = numBytes; --i >= 0;)
        if (bytes[i] == value)
            return i;
    return -1;
}
} // namespace

PortNamesFile::PortNamesFile() = default;

void PortNamesFile::addDefaultsWhenShort()
{
    if (names.size() <= 2)
        for (int i = 0; i < 3; ++i)
            names.add ("NONE");
}

PortNamesFile::ReadResult PortNamesFile::read (const juce::File& file)
{
    juce::MemoryBlock data;

    if (! file.loadFileAsData (data) || data.getSize() < (size_t) shortestUsableFile)
        return ReadResult::tooShort;

    const auto* bytes = static_cast<const juce::uint8*> (data.getData());
    const int size = (int) data.getSize();
    const int s = lastIndexOf (bytes, size, afterInput);
    const int e = lastIndexOf (bytes, size, afterOutput);

    // A separator that is missing (-1) or at byte 0 (an empty input name) leaves the names
    // untouched.
    if (s <= 0 || e <= 0)
        return ReadResult::namesKept;

    // An output name that would end before the input name's end cannot be
    // told apart from damage: such a file keeps the names as they are.
    if (e < s)
        return ReadResult::namesKept;

    // For "IN" 0F "OUT" 10 …, s = 2 and e = 6, so the input name is bytes 0..1 and the output name
    // is bytes 3..5 (e - s - 1 = 3 bytes).
    setName (0, decodeName (bytes, (size_t) s));
    setName (1, decodeName (bytes + s + 1, (size_t) (e - s - 1)));
    return ReadResult::namesRead;
}

bool PortNamesFile::write (const juce::File& file) const
{
    return FileWriter::writeWhole (file, encode (names));
}

juce::MemoryBlock PortNamesFile::encode (const juce::StringArray& list)
{
    juce::MemoryOutputStream out;
    // Entries past the third are not written. list[i] gives an empty string for an absent entry,
    // so all three separators always appear.
    const juce::uint8 separators[] = { afterInput, afterOutput, afterThird };

    for (int i = 0; i < 3; ++i)
    {
        const auto name = list[i];
        out.write (name.toRawUTF8(), name.getNumBytesAsUTF8());
        out.writeByte ((char) separators[i]);
    }

    return out.getMemoryBlock();
}

juce::String PortNamesFile::decodeName (const juce::uint8* bytes, size_t numBytes)
{
    size_t length = 0;
    while (length < numBytes && bytes[length] != 0)
        ++length;

    if (length == 0)
        return {};

    const auto* chars = reinterpret_cast<const char*> (bytes);

    if (isValidUtf8 (bytes, length))
        return juce::String::fromUTF8 (chars, (int) length);

    juce::String name;
    // Each byte becomes a character below 256, and such a character takes at most two UTF-8 bytes.
    name.preallocateBytes (length * 2);
    for (size_t i = 0; i < length; ++i)
        name << juce::String::charToString ((juce::juce_wchar) bytes[i]);
    return name;
}

void PortNamesFile::setName (int index, const juce::String& name)
{
    if (index < 0)
        return;

    // Gaps are filled with empty names so that each index keeps its meaning.
    while (names.size() <= index)
        names.add ({});

    names.set (index, name);
}
