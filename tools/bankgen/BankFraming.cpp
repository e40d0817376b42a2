/*
 * Writes a bank's records between markers and finds them again. frameBank puts each record,
 * numbered by recordNumberText, between the bank's open and close markers, and indexBank searches
 * for those same numbered markers in rising order to get each payload's start.
 */
#include "BankFraming.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace bankgen
{
namespace
{
void append (Bytes& b, const char* text)
{
    const auto n = std::strlen (text);

    // Any marker text that is not exactly markerLength bytes long throws std::logic_error before
    // anything is appended.
    if (n != (std::size_t) BankMarkers::markerLength)
        throw std::logic_error ("a marker text is not ten characters long");

    b.insert (b.end(), text, text + n);
}
} // namespace

std::string recordNumberText (int k)
{
    if (k < 0 || k > BankMarkers::highestRecordNumber)
        throw std::runtime_error ("record number out of range: " + std::to_string (k));

    auto s = std::to_string (k);
    // Pads with zeros to numberDigits: with four digits, 7 gives "0007".
    return std::string ((std::size_t) BankMarkers::numberDigits - s.size(), '0') + s;
}

Bytes frameBank (const BankMarkers& markers, const BankPayloads& payloads)
{
    // This is only a reserve estimate: 20 bytes for the bank-level markers plus markers.gap of
    // framing per record. A wrong guess costs a reallocation, not wrong bytes.
    std::size_t size = 20;

    for (std::size_t k = 1; k < payloads.records.size(); ++k)
        size += markers.gap + payloads.records[k].size();

    Bytes b;
    b.reserve (size);
    append (b, markers.bankOpen);

    for (std::size_t k = 1; k < payloads.records.size(); ++k)
    {
        const auto number = recordNumberText ((int) k);
        append (b, markers.numberedOpen);
        b.insert (b.end(), number.begin(), number.end());
        append (b, markers.innerOpen);
        b.insert (b.end(), payloads.records[k].begin(), payloads.records[k].end());
        append (b, markers.innerClose);
        append (b, markers.numberedClose);
        b.insert (b.end(), number.begin(), number.end());
    }

    append (b, markers.bankClose);
    return b;
}

std::vector<long long> indexBank (const Bytes& bank, const BankMarkers& markers, int lastRecord)
{
    std::vector<long long> starts ((std::size_t) lastRecord + 2, 0);
    auto from = bank.begin();

    for (int k = 1; k <= lastRecord + 1; ++k)
    {
        // lastRecord + 1 must itself be a valid record number, or recordNumberText throws.
        const auto text = std::string (markers.numberedOpen) + recordNumberText (k);
        // Each search starts at the previous found payload's start, so records are found only in
        // rising order. A number not found leaves its slot at 0 and the start point unchanged.
        const auto found = std::search (from, bank.end(), std::boyer_moore_horspool_searcher (text.begin(), text.end()));

        if (found == bank.end())
            continue;

        starts[(std::size_t) k] = (found - bank.begin()) + markers.skip;
        from = bank.begin() + starts[(std::size_t) k];
    }

    return starts;
}

long long countOccurrences (const Bytes& bytes, const char* text)
{
    const std::string t (text);
    const std::boyer_moore_horspool_searcher searcher (t.begin(), t.end());
    long long count = 0;

    for (auto it = bytes.begin();; ++it)
    {
        it = std::search (it, bytes.end(), searcher);

        if (it == bytes.end())
            return count;

        // The next search starts one byte past this match, so overlapping matches count: "aa" in
        // "aaa" counts 2.
        ++count;
    }
}
} // namespace bankgen
