/*
 * Looks up the marker layout of an object type in a fixed table of eleven rows, one per type code.
 * Only types 138, 155 and 156 carry bank and inner marker pairs, with skip 24 and gap 48; the
 * other eight have just the numbered pair, nullptr elsewhere, with skip 14 and gap 28.
 */
#include "model/BankMarkers.h"

#include <iterator>

namespace
{
// clang-format off
const BankMarkers bankMarkerTable[] =
{
    // type  bank open     bank close    numbered open numbered close inner open    inner close   skip gap cat sub
    { 138, "Prog*Bank>", "<Prog*Bank", "Prog*Dat*>", "<Prog*Dat*", "Prog_Dat*>", "<Prog_Dat*", 24, 48, 30, 31 },
    { 155, "Set**Bank>", "<Set**Bank", "Set**Dat*>", "<Set**Dat*", "Set*-Dat*>", "<Set*-Dat*", 24, 48, 26, 26 },
    { 156, "FX***Bank>", "<FX***Bank", "FX***Data>", "<FX***Data", "FX*-*Data>", "<FX*-*Data", 24, 48, 26, 26 },
    { 103, nullptr,      nullptr,      "IntT*Dat*>", "<IntT*Dat*", nullptr,      nullptr,      14, 28, 50, 50 },
    { 112, nullptr,      nullptr,      "Song*Dat*>", "<Song*Dat*", nullptr,      nullptr,      14, 28, 50, 50 },
    { 133, nullptr,      nullptr,      "KeyM*Dat*>", "<KeyM*Dat*", nullptr,      nullptr,      14, 28, 50, 50 },
    { 149, nullptr,      nullptr,      "Alg**Data>", "<Alg**Data", nullptr,      nullptr,      14, 28, 50, 50 },
    { 158, nullptr,      nullptr,      "Samp*Dat*>", "<Samp*Dat*", nullptr,      nullptr,      14, 28, 50, 50 },
    { 163, nullptr,      nullptr,      "PatS*Dat*>", "<PatS*Dat*", nullptr,      nullptr,      14, 28, 50, 50 },
    { 164, nullptr,      nullptr,      "PatV*Dat*>", "<PatV*Dat*", nullptr,      nullptr,      14, 28, 50, 50 },
    { 168, nullptr,      nullptr,      "Arp *Dat*>", "<Arp *Dat*", nullptr,      nullptr,      14, 28, 50, 50 },
};
// clang-format on
} // namespace

// A linear search from the top of the table. Each type code appears once, so the first match is
// the only one. Rows without a bank-open marker are still returned.
const BankMarkers* BankMarkers::find (int type) noexcept
{
    for (const auto& entry : bankMarkerTable)
        if (entry.objectType == type)
            return &entry;

    // Any code not among the eleven rows, zero and negative codes included, ends here, so callers
    // must check for nullptr before reading a marker.
    return nullptr;
}
