/*
 * Checks how InstrumentIdentityTable turns an identity reply into a display name, and how it tells
 * a reply from other system-exclusive messages. Each case builds a fifteen-byte reply with reply()
 * and compares nameFor's result, passing "previous" as the name to keep when nothing matches.
 * Stage 1 applies when byte 7 is 0x40 and keys on byte 9. Stage 2 keys on bytes 6 and 8 and, when
 * its family is listed, overrides stage 1. The short-length cases show that missing bytes read as
 * zero.
 */
#include "engine/InstrumentIdentityTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

/** F0 7E 00 06 02 07 <family 2> <member 2> 00 00 00 00 F7. */
Bytes reply (uint8_t familyHigh, uint8_t familyLow, uint8_t memberHigh, uint8_t memberLow)
{
    // The family bytes land at indexes 6 and 7 and the member bytes at 8 and 9, which are the
    // bytes the short-length test cuts into.
    return { 0xF0, 0x7E, 0x00, 0x06, 0x02, 0x07, familyHigh, familyLow, memberHigh, memberLow, 0x00, 0x00, 0x00, 0x00, 0xF7 };
}
} // namespace

TEST (InstrumentIdentityTable, NamesByBothStages)
{
    struct Case
    {
        Bytes message;
        const char* expected;
    };

    const Case cases[] = {
        // Stage 2 alone (byte 7 is not 0x40).
        { reply (0x46, 0x00, 3, 0), "TESSARIN TAMRO" },
        { reply (0x46, 0x00, 2, 0), "TESSARIN VEYRA" },
        { reply (0x46, 0x00, 1, 0), "TESSARIN EMBERLY" },
        { reply (0x46, 0x00, 9, 0), "Connected - Device Unknown" },
        { reply (0x41, 0x00, 3, 0), "TAMRO" },
        { reply (0x41, 0x00, 1, 0), "TESSARIN GALEN" },
        { reply (0x41, 0x00, 0, 0), "Connected - Device Unknown" },
        { reply (0x42, 0x00, 1, 0), "TESSARIN HOLT" },
        { reply (0x42, 0x00, 3, 0), "Connected - Device Unknown" },
        { reply (0x44, 0x00, 3, 0), "TESSARIN LISLE" },
        { reply (0x44, 0x00, 1, 0), "Connected - Device Unknown" },
        // An unlisted family leaves the previous name.
        { reply (0x43, 0x00, 3, 0), "previous" },
        // Stage 1, left standing by an unlisted family.
        { reply (0x43, 0x40, 0, 0x0A), "TESSARIN DAVIN" },
        { reply (0x43, 0x40, 0, 0x0B), "TESSARIN JESPER" },
        { reply (0x43, 0x40, 0, 0x0F), "TESSARIN CALDER" },
        { reply (0x43, 0x40, 0, 0x10), "TESSARIN KORIN" },
        { reply (0x43, 0x40, 0, 0x13), "TESSARIN FARROW" },
        { reply (0x43, 0x40, 0, 0x40), "TESSARIN ZJQ" },
        { reply (0x43, 0x40, 0, 0x11), "Connected - Device Unknown" },
        // Stage 2 overrides stage 1.
        { reply (0x41, 0x40, 3, 0x0A), "TAMRO" },
        { reply (0x46, 0x40, 7, 0x0A), "Connected - Device Unknown" },
    };

    // The hex dump in the failure message shows which case failed, because the cases carry no
    // label.
    for (const auto& c : cases)
        EXPECT_EQ (InstrumentIdentityTable::nameFor (c.message.data(), (int) c.message.size(), "previous"), c.expected)
            << juce::String::toHexString (c.message.data(), (int) c.message.size());
}

TEST (InstrumentIdentityTable, ShortRepliesReadMissingBytesAsZero)
{
    const auto full = reply (0x46, 0x40, 3, 0x0A);

    struct Case
    {
        int length;
        const char* expected;
    };

    // The nine-byte case: index 9 reads 0, so stage 1 (0x40 at index 7) finds no member. Stage 2
    // then sees family 0x46 with member 3 and gives its name. At eight bytes the member reads 0,
    // which family 0x46 does not list.
    const Case cases[] = {
        { 10, "TESSARIN TAMRO" }, // complete family and member codes
        { 9, "TESSARIN TAMRO" }, // byte 9 missing: stage 1 unknown, then stage 2
        { 8, "Connected - Device Unknown" }, // byte 8 reads 0: family 0x46, member 0
        { 7, "Connected - Device Unknown" }, // stage 2 only, member 0
        { 6, "previous" },
        { 5, "previous" },
        { 4, "previous" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (InstrumentIdentityTable::nameFor (full.data(), c.length, "previous"), c.expected) << c.length;

    // Seven bytes of a family with a listed member 0 name nothing else.
    const Bytes sevenBytes { 0xF0, 0x7E, 0x00, 0x06, 0x02, 0x07, 0x43 };
    // Family 0x43 is unlisted for stage 2 and byte 7 is missing, so neither stage gives a name and
    // the previous one stands.
    EXPECT_EQ (InstrumentIdentityTable::nameFor (sevenBytes.data(), 7, "previous"), "previous");
}

TEST (InstrumentIdentityTable, OnlyRepliesAreReplies)
{
    const Bytes ownRequest { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 };
    const Bytes realTime { 0xF0, 0x7F, 0x7F, 0x06, 0x02, 0xF7 };
    const auto tamro = reply (0x46, 0x00, 3, 0);

    EXPECT_FALSE (InstrumentIdentityTable::isIdentityReply (ownRequest.data(), (int) ownRequest.size()));
    EXPECT_FALSE (InstrumentIdentityTable::isIdentityReply (realTime.data(), (int) realTime.size()));
    // Four bytes fail and five pass, so the check needs at least five bytes. The two messages
    // above differ from a reply at byte 1 or byte 4.
    EXPECT_FALSE (InstrumentIdentityTable::isIdentityReply (tamro.data(), 4));
    // A null pointer is refused even with a length that would otherwise pass.
    EXPECT_FALSE (InstrumentIdentityTable::isIdentityReply (nullptr, 15));
    EXPECT_TRUE (InstrumentIdentityTable::isIdentityReply (tamro.data(), 5));
    EXPECT_TRUE (InstrumentIdentityTable::isIdentityReply (tamro.data(), (int) tamro.size()));
}
