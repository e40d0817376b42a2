/*
 * Checks which incoming SysEx messages the engine hands over to the transfer receiver's FIFO. A
 * 0x5A reply is handed over in any mode, and while bulkMode is set any message with the expected
 * header bytes is handed over. A message with another maker or family byte, or with fewer than
 * four bytes, is refused, and so is a null pointer. A message that is handed over must come out of
 * the FIFO unchanged.
 */
#include "engine/MidiCntrState.h"
#include "model/FIFO_Class.h"
#include "tests/support/FactoryModel.h"

#include <gtest/gtest.h>

namespace
{
// A 20-byte message: the six head bytes with the command at index 5, 0x01 filler, and F7 as the
// last byte.
std::vector<uint8_t> instrumentMessage (uint8_t command)
{
    std::vector<uint8_t> message (20, 0x01);
    const uint8_t head[] = { 0xf0, 0x07, 0x46, 0x03, 0x00, command };
    std::copy (std::begin (head), std::end (head), message.begin());
    message.back() = 0xf7;
    return message;
}
} // namespace

TEST (TransferHandOver, TransferRepliesAlwaysAndEveryInstrumentMessageInTransferMode)
{
    TemporaryFolder folder;
    MidiCntrState engine (folder.getFolder());
    auto& fifo = *engine.model.transferReceiver;

    struct Case
    {
        const char* what;
        std::vector<uint8_t> message;
        bool bulk;
        bool handedOver;
    };

    const Case cases[] = {
        { "'Z' reply", instrumentMessage (0x5a), false, true },
        { "'[' reply outside transfer mode", instrumentMessage (0x5b), false, false },
        { "master data", instrumentMessage (0x04), false, false },
        { "master data in transfer mode", instrumentMessage (0x04), true, true },
        { "'[' reply in transfer mode", instrumentMessage (0x5b), true, true },
        { "four bytes in transfer mode", { 0xf0, 0x07, 0x46, 0x03 }, true, true },
        { "five bytes", { 0xf0, 0x07, 0x46, 0x03, 0xf7 }, false, false },
        { "another maker", []
          { auto m = instrumentMessage (0x5a); m[2] = 0x41; return m; }(),
          true, false },
        { "another family", []
          { auto m = instrumentMessage (0x5a); m[3] = 0x06; return m; }(),
          true, false },
        { "too short", { 0xf0, 0x07, 0xf7 }, true, false },
    };

    std::vector<uint8_t> taken;

    for (const auto& c : cases)
    {
        // Clearing first means takeNext can only see this case's message.
        fifo.clearPending();
        engine.bulkMode = c.bulk;

        EXPECT_EQ (engine.handOverToTransfer (c.message.data(), (int) c.message.size()), c.handedOver) << c.what;
        // takeNext returns true only if a message was queued, so a refused message must leave the
        // FIFO empty.
        EXPECT_EQ (fifo.takeNext (taken), c.handedOver) << c.what;

        if (c.handedOver)
        {
            EXPECT_TRUE (taken == c.message) << c.what;
        }
    }

    // A null pointer is refused even with a nonzero length.
    EXPECT_FALSE (engine.handOverToTransfer (nullptr, 20));
}
