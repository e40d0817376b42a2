#pragma once

// The bank byte format: framing payloads into a bank and finding them again.

#include "BankGen.h"

#include "model/BankMarkers.h"
#include "model/ObjectType.h"

namespace bankgen
{
/** The marker texts and layout of the three banks, as the model reads them. */
inline constexpr const BankMarkers& programMarkers = *BankMarkers::find (toInt (ObjectType::Program));
inline constexpr const BankMarkers& setupMarkers = *BankMarkers::find (toInt (ObjectType::Setup));
inline constexpr const BankMarkers& fxChainMarkers = *BankMarkers::find (toInt (ObjectType::FxChain));

/** A record number as the markers carry it: four digits, leading zeros.
    Throws for a number that does not fit. */
std::string recordNumberText (int k);

/** Frames records 1 .. records.size() - 1, every one present. */
Bytes frameBank (const BankMarkers& markers, const BankPayloads& payloads);

/** Payload starts by record number, as a forward search for each numbered
    open marker finds them: starts[k] is 0 for a record not found. Slots 0 to
    lastRecord + 1 are searched. */
std::vector<long long> indexBank (const Bytes& bank, const BankMarkers& markers, int lastRecord);

/** How often a text occurs in the bytes. */
long long countOccurrences (const Bytes& bytes, const char* text);
} // namespace bankgen
