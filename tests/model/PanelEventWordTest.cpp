/*
 * Checks that PanelEventWord::make packs five fields into one 64-bit word and that each accessor
 * reads its field back. Code takes the top 16 bits and id the next 16. Group takes 12 bits above a
 * 4-bit index, and value takes the low 16. For example, group 11 with index 2 gives 0x00b2.
 */
#include "model/PanelEventWord.h"

#include <gtest/gtest.h>

namespace
{
struct PanelEventWordCase
{
    int code, id, group, index, value;
    juce::uint64 word;
};

// Negative ids and values stay inside their own 16 bits.
constexpr PanelEventWordCase panelEventWordCases[] = {
    { 1, 7, 0, 0, 1000, 0x0001000700000000ull | 1000 },
    { 7, 3, 11, 2, 300, 0x00070003'00b2'012cull },
    { 14, 0, 114, 15, -1, 0x000e0000'072f'ffffull },
    { 12, -1, 0, 0, -32768, 0x000cffff'0000'8000ull },
    { 91, 65535, 4095, 15, 32767, 0x005bffff'ffff'7fffull },
};
} // namespace

TEST (PanelEventWord, PacksEachFieldIntoItsOwnBits)
{
    for (const auto& c : panelEventWordCases)
    {
        const auto word = PanelEventWord::make (c.code, c.id, c.group, c.index, c.value);
        EXPECT_EQ (word, c.word) << c.code << " " << c.id << " " << c.value;
        EXPECT_EQ (PanelEventWord::code (word), c.code);
        // The id reads back unsigned, so -1 comes back as 65535. The value reads back signed, so
        // -1 and -32768 survive the round trip.
        EXPECT_EQ (PanelEventWord::id (word), c.id & 0xffff);
        EXPECT_EQ (PanelEventWord::pageObjectType (word), c.group & 0xfff);
        EXPECT_EQ (PanelEventWord::channel (word), c.index);
        EXPECT_EQ (PanelEventWord::value (word), c.value);
    }
}
