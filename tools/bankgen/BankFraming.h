#pragma once

// The bank byte format: framing payloads into a bank and finding them again.

#include "BankGen.h"

namespace bankgen
{
/** The ten-character marker texts of one bank type. */
struct BankMarkers
{
    const char* bankOpen;
    const char* bankClose;
    const char* numberedOpen;
    const char* numberedClose;
    const char* innerOpen;
    const char* innerClose;
};

extern const BankMarkers programMarkers;
extern const BankMarkers setupMarkers;
extern const BankMarkers fxChainMarkers;

/** Distance from a record's first byte to its payload, and the marker bytes
    between one payload and the next. */
constexpr int payloadSkip = 24;
constexpr int payloadGap = 48;

/** Frames records 1 .. records.size() - 1, every one present. */
Bytes frameBank (const BankMarkers& markers, const BankPayloads& payloads);

/** Payload starts by record number, as a forward search for each numbered
    open marker finds them: starts[k] is 0 for a record not found. Slots 0 to
    lastRecord + 1 are searched. */
std::vector<long long> indexBank (const Bytes& bank, const BankMarkers& markers, int lastRecord);

/** How often a text occurs in the bytes. */
long long countOccurrences (const Bytes& bytes, const char* text);
} // namespace bankgen
