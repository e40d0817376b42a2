#pragma once

#include <cstddef>

// The factory banks, zlib-compressed (zlib format, not gzip). Generated at build
// time by tools/bankgen; the sizes are those of the banks once inflated.
namespace tamro::factory
{
struct CompressedBank
{
    const unsigned char* data;
    std::size_t compressedSize;
    std::size_t size;
};

extern const CompressedBank programBank; // 5,806,078 bytes
extern const CompressedBank fxChainBank; // 2,322,342 bytes
extern const CompressedBank setupPieceA; // 9,000,000 bytes, first piece of the setup bank
extern const CompressedBank setupPieceB; // 9,286,018 bytes, the rest
} // namespace tamro::factory
