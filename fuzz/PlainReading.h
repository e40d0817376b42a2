#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <string>

/** Names read from bytes the plainest way: a byte is the character of its
    code, and a rule says which bytes count. The targets hold what the readers
    give against these, so a reader that drops, adds, reorders or recodes a
    character is caught, not only one that reads too far. */
namespace PlainReading
{
/** The bytes that keep selects, in order, each as the character of its code. */
template <typename Keep>
std::u32string characters (const uint8_t* bytes, size_t count, Keep keep)
{
    std::u32string text;

    for (size_t i = 0; i < count; ++i)
        if (keep (bytes[i]))
            text.push_back ((char32_t) bytes[i]);

    return text;
}

/** True when the text holds exactly these characters. */
inline bool sameText (const juce::String& text, const std::u32string& expected)
{
    auto p = text.getCharPointer();

    for (const auto c : expected)
        if (p.isEmpty() || (char32_t) p.getAndAdvance() != c)
            return false;

    return p.isEmpty();
}

/** An arrangement's name: its 24 name bytes, the zero bytes left out. */
inline std::u32string arrangementName (const uint8_t* record)
{
    return characters (record, 24, [] (uint8_t b)
                       { return b != 0; });
}
} // namespace PlainReading
