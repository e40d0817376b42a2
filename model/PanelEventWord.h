#pragma once

#include <juce_core/juce_core.h>

/** The 64-bit event word that widgets and pages hand to their parent and the
    engine hands to the editor: the event code in bits 48-63, the parameter
    row or control id in bits 32-47, the widget's group x 16 + index (for a
    page, its object type and channel) in bits 16-31 and the value's low 16
    bits in bits 0-15. Each field is masked to its width so that a negative
    value or id never spills into the fields above it. */
namespace PanelEventWord
{
constexpr juce::uint64 make (int code, int id, int groupAndIndex, int value) noexcept
{
    return ((juce::uint64) ((juce::uint32) code & 0xFFFFu) << 48)
           | ((juce::uint64) ((juce::uint32) id & 0xFFFFu) << 32)
           | ((juce::uint64) ((juce::uint32) groupAndIndex & 0xFFFFu) << 16)
           | (juce::uint64) ((juce::uint32) value & 0xFFFFu);
}

/** A widget's word, whose bits 16-31 are group x 16 + index. */
constexpr juce::uint64 make (int code, int id, int group, int index, int value) noexcept
{
    return make (code, id, group * 16 + index, value);
}

constexpr int code (juce::uint64 word) noexcept { return (int) ((word >> 48) & 0xFFFFu); }
constexpr int id (juce::uint64 word) noexcept { return (int) ((word >> 32) & 0xFFFFu); }
constexpr int groupAndIndex (juce::uint64 word) noexcept { return (int) ((word >> 16) & 0xFFFFu); }
constexpr int pageObjectType (juce::uint64 word) noexcept { return (int) ((word >> 20) & 0xFFFu); }
constexpr int channel (juce::uint64 word) noexcept { return (int) ((word >> 16) & 0xFu); }

/** The value as the signed 16-bit number it was sent as. */
constexpr int value (juce::uint64 word) noexcept { return (int) (juce::int16) (juce::uint16) (word & 0xFFFFu); }
} // namespace PanelEventWord
