#pragma once

#include <cstddef>

// The factory banks, zlib-compressed (zlib format, not gzip). Generated at build
// time by tools/bankgen; the sizes are those of the banks once inflated.
//
// Each bank is a run of independent zlib streams ("chunks"): chunk i inflates
// to bytes [i * chunkSize, (i + 1) * chunkSize) of the bank, the last one to
// the rest, and its compressed bytes end at chunkEnds[i]. A plug-in starting
// for the first time in a process inflates them side by side.
namespace tamro::factory
{
struct CompressedBank
{
    const unsigned char* data;
    std::size_t compressedSize;
    std::size_t size;
    std::size_t chunkSize;
    const std::size_t* chunkEnds;
    std::size_t numChunks;
};

extern const CompressedBank programBank; // 5,806,078 bytes
extern const CompressedBank fxChainBank; // 2,322,342 bytes
extern const CompressedBank setupPieceA; // 9,000,000 bytes, first piece of the setup bank
extern const CompressedBank setupPieceB; // 9,286,018 bytes, the rest
} // namespace tamro::factory
