#pragma once

#include <cstddef>

// The factory banks, as they are. Generated at build time by tools/bankgen and
// taken in whole by the assembler into read-only data: nothing inflates or
// copies them at start-up, and every plug-in instance reads the same pages.
// The two setup pieces follow each other directly, as the one bank they form.
namespace tamro::factory
{
struct ConstantBank
{
    const unsigned char* data;
    std::size_t size;
};

extern const ConstantBank programBank; // 5,806,078 bytes
extern const ConstantBank fxChainBank; // 2,322,342 bytes
extern const ConstantBank setupPieceA; // 9,000,000 bytes, first piece of the setup bank
extern const ConstantBank setupPieceB; // 9,286,018 bytes, the rest
} // namespace tamro::factory
