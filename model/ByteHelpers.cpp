/*
 * Helpers that cut a byte range or pull text out of a memory block, clamping every range to the
 * block so that arguments out of range give an empty result and never a read past the end.
 */
#include "model/ByteHelpers.h"

juce::MemoryBlock copyBlockRange (const juce::MemoryBlock& source, int offset, int size)
{
    const auto sourceSize = (juce::int64) source.getSize();

    if (sourceSize == 0 || size <= 0 || offset < 0 || offset >= sourceSize)
        return {};

    // Example: a 100-byte source, offset 90 and size 20 give an end of 100 and a 10-byte copy. The
    // 64-bit sum keeps offset + size from overflowing int.
    const auto end = juce::jmin (sourceSize, (juce::int64) offset + size);
    return { static_cast<const char*> (source.getData()) + offset, (size_t) (end - offset) };
}

juce::String nameFromBytes (const juce::MemoryBlock& source, int position, int count)
{
    if (count <= 0)
        return {};

    const auto sourceSize = (juce::int64) source.getSize();
    const auto* bytes = static_cast<const juce::uint8*> (source.getData());

    // A byte outside the source counts as 0, which also moves the window on.
    const auto lead = (position >= 0 && position < sourceSize) ? (juce::int8) bytes[position] : 0;
    // The lead byte is read as signed, so a byte of 200 reads as -56, lies below 15 and shifts the
    // window just as a byte of 5 does.
    const auto windowStart = (juce::int64) position + (lead < 15 ? 1 : 0);

    const auto from = juce::jmax ((juce::int64) 0, windowStart);
    const auto to = juce::jmin (sourceSize, windowStart + count);

    juce::String text;

    if (from >= to)
        return text;

    juce::HeapBlock<char> chars ((size_t) (to - from));
    size_t numChars = 0;

    for (auto i = from; i < to; ++i)
        if (bytes[i] >= 1 && bytes[i] <= 127)
            chars[numChars++] = (char) bytes[i];

    return juce::String (chars.get(), numChars);
}
