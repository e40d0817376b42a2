#pragma once

#include <cstddef>
#include <cstdint>

// The factory banks, as they are. Generated at build time by tools/bankgen and
// taken in whole by the assembler into read-only data: nothing inflates or
// copies them at start-up, and every plug-in instance reads the same pages.
// The two setup pieces follow each other directly, as the one bank they form.
// Beside the bytes lies what the generator knows of each bank, so that no
// bank page is read before a record is.
namespace tamro::factory
{
struct ConstantBank
{
    const unsigned char* data;
    std::size_t size;

    /** The ByteDigest of the bytes. */
    std::uint64_t digest;
};

struct BankIndex
{
    /** Where each record's payload begins, by record number, as RecordBank
        indexes the bank's bytes for any record count up to 9998; the slots
        from numSlots on hold 0. */
    const std::int32_t* recordStarts;
    std::size_t numSlots;
};

extern const ConstantBank programBank; // 5,806,078 bytes
extern const ConstantBank fxChainBank; // 2,322,342 bytes
extern const ConstantBank setupPieceA; // 9,000,000 bytes, first piece of the setup bank
extern const ConstantBank setupPieceB; // 9,286,018 bytes, the rest

extern const BankIndex programBankIndex;
extern const BankIndex fxChainBankIndex;
extern const BankIndex setupBankIndex; // of the two setup pieces, one after the other
} // namespace tamro::factory
