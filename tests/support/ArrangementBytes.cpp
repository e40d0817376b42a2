/*
 * Writes the plug-in's arrangement formats byte by byte for tests: a 300-byte record built from an
 * Arrangement, the chunk and bank headers that wrap records, the librarian's library file, and VST
 * program and bank files. record lays out the fields and can overlay the factory carried bytes,
 * while edm, hipHop, rock and blank supply the arrangements it is fed. arrangementChunk and
 * bankChunk put a text header before records, and the VST writers put a big-endian header before
 * those chunks. bytesOf, blockOf and exactCopy move the results between vectors, juce::MemoryBlock
 * and exactly sized heap arrays.
 */
#include "tests/support/ArrangementBytes.h"

#include <algorithm>

namespace ArrangementBytes
{
namespace
{
// Big-endian, high byte first, so 542 (0x021E) becomes 02 1E; only the low 16 bits of value are
// kept.
void put16 (Bytes& bytes, size_t offset, int value)
{
    bytes[offset] = (uint8_t) ((value >> 8) & 0xff);
    bytes[offset + 1] = (uint8_t) (value & 0xff);
}

void append (Bytes& bytes, const std::string& text)
{
    bytes.insert (bytes.end(), text.begin(), text.end());
}
} // namespace

const std::vector<std::pair<size_t, uint8_t>>& factoryCarriedBytes()
{
    // Built once on first call and returned by reference; record writes these over its zeroed tail
    // when factoryCarried is set.
    static const std::vector<std::pair<size_t, uint8_t>> carried {
        { 69, 0x40 },
        { 78, 0x6F },
        { 79, 0x22 },
        { 80, 0x65 },
        { 82, 0x1F },
        { 84, 0x14 },
        { 191, 0x7F },
        { 194, 0x40 },
        { 207, 0x02 },
        { 210, 0x2D },
        { 212, 0x31 },
    };
    return carried;
}

Bytes record (const Arrangement& a, bool factoryCarried)
{
    // Zero-filled, so every byte that no field below sets stays zero.
    Bytes bytes (300, 0);

    // Names longer than 24 bytes are cut and shorter ones padded with spaces: "EDM" fills bytes
    // 0-2 and spaces fill 3-23.
    for (size_t i = 0; i < 24; ++i)
        bytes[i] = i < a.name.size() ? (uint8_t) a.name[i] : (uint8_t) ' ';

    // Sixteen 2-byte program numbers at offsets 24, 26, up to 54, so the next field starts at 56.
    for (size_t c = 0; c < 16; ++c)
        put16 (bytes, 24 + 2 * c, a.programs[c]);

    put16 (bytes, 56, a.multi);
    // Single-byte fields keep only the low 8 bits of their int.
    bytes[58] = (uint8_t) a.playingMode;
    put16 (bytes, 59, a.aux1Override);
    bytes[61] = (uint8_t) a.aux1OverrideOn;
    bytes[62] = (uint8_t) a.aux1OverrideMod;
    put16 (bytes, 63, a.aux2Override);
    bytes[65] = (uint8_t) a.aux2OverrideOn;
    bytes[66] = (uint8_t) a.aux2OverrideMod;

    // Every carried offset lies past byte 66, the last byte the fields write, so the overlay never
    // replaces a field.
    if (factoryCarried)
        for (auto [offset, value] : factoryCarriedBytes())
            bytes[offset] = value;

    return bytes;
}

Arrangement edm()
{
    // Aggregate order: name, the 16 programs, then multi and playingMode; the other fields stay
    // zero.
    return { "EDM", { 42, 542, 631, 600, 521, 1373, 508, 507, 1267, 937, 1501, 1502, 1503, 1469, 1228, 1346 }, 1, 1 };
}

Arrangement hipHop()
{
    return { "Hip Hop", { 54, 878, 631, 628, 523, 306, 676, 840, 571, 894, 883, 930, 31, 126, 294, 993 }, 1, 1 };
}

Arrangement rock()
{
    return { "Rock", { 14, 59, 867, 841, 845, 161, 681, 112, 53, 884, 883, 952, 966, 429, 277, 606 }, 1, 1 };
}

Arrangement blank()
{
    Arrangement a;
    a.name = std::string (24, '-');
    a.programs.fill (1);
    a.aux2Override = 32512;
    a.aux2OverrideMod = 64;
    return a;
}

Bytes arrangementChunk (const Bytes& rec)
{
    Bytes bytes;
    append (bytes, "TamroPluginSettings");
    append (bytes, "Version100");
    bytes.insert (bytes.end(), rec.begin(), rec.end());
    return bytes;
}

Bytes bankChunk (const Bytes& bank, const std::string& version)
{
    Bytes bytes;
    append (bytes, "Tamro_Plugin_Bank");
    append (bytes, version);
    bytes.insert (bytes.end(), bank.begin(), bank.end());
    return bytes;
}

Bytes bytesOf (const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const uint8_t*> (block.getData());
    return Bytes (data, data + block.getSize());
}

juce::MemoryBlock blockOf (const Bytes& bytes)
{
    return juce::MemoryBlock (bytes.data(), bytes.size());
}

std::unique_ptr<uint8_t[]> exactCopy (const Bytes& bytes)
{
    std::unique_ptr<uint8_t[]> copy (new uint8_t[bytes.size()]);
    std::copy (bytes.begin(), bytes.end(), copy.get());
    return copy;
}

Bytes pattern (size_t numBytes, int seed)
{
    Bytes bytes (numBytes);
    for (size_t i = 0; i < numBytes; ++i)
        bytes[i] = (uint8_t) ((i * 31 + (size_t) seed * 17 + i / 251) & 0xff);
    return bytes;
}

// --- Arrangement library files -------------------------------------------

Bytes libraryEntry (const std::string& name, const Bytes& payload)
{
    // The name is copied over the first bytes and the rest up to 300 stays zero, so the payload
    // always starts at offset 300; the name must fit in those 300 bytes.
    Bytes bytes (300 + payload.size(), 0);
    std::copy (name.begin(), name.end(), bytes.begin());
    std::copy (payload.begin(), payload.end(), bytes.begin() + 300);
    return bytes;
}

Bytes defaultLibrary()
{
    // The first byte is the entry count, written by hand as 3 to match the three arrangements
    // appended below, followed by nine zero bytes.
    Bytes bytes { 0x03, 0, 0, 0, 0, 0, 0, 0, 0, 0 };

    for (const auto& arrangement : { edm(), hipHop(), rock() })
    {
        Bytes payload;
        append (payload, "VeyraPluginSettingsVersion100");
        auto stored = record (arrangement, true);
        // Only the stored record's name bytes become '-'; the entry's own name, added below, keeps
        // the arrangement's real name.
        std::fill (stored.begin(), stored.begin() + 24, (uint8_t) '-');
        payload.insert (payload.end(), stored.begin(), stored.end());

        const Bytes lengthField { 0x75, 0x04, 0, 0, 0, 0, 0, 0, 0, 0 };
        bytes.insert (bytes.end(), lengthField.begin(), lengthField.end());

        auto name = arrangement.name;
        // Trailing spaces are trimmed before the name goes into the entry; the built-in names have
        // none, so they pass unchanged.
        name.erase (name.find_last_not_of (' ') + 1);
        const auto entry = libraryEntry (name, payload);
        bytes.insert (bytes.end(), entry.begin(), entry.end());
    }

    return bytes;
}
} // namespace ArrangementBytes

//==============================================================================
// VST program and bank files, written from their published layouts.
namespace ArrangementBytes
{
namespace
{
void vstAppendWord (Bytes& bytes, uint32_t value)
{
    // Big-endian, high byte first: 0x00010000 is written 00 01 00 00.
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back ((uint8_t) ((value >> shift) & 0xff));
}

void vstAppendText (Bytes& bytes, const std::string& text)
{
    bytes.insert (bytes.end(), text.begin(), text.end());
}
} // namespace

Bytes vstProgramFile (const std::string& programName, const Bytes& rec)
{
    Bytes bytes;
    vstAppendText (bytes, "CcnK");
    vstAppendWord (bytes, 381);
    vstAppendText (bytes, "FPCh");
    vstAppendWord (bytes, 1);
    vstAppendText (bytes, "Tmro");
    vstAppendWord (bytes, 0x00010000);
    vstAppendWord (bytes, 2314);

    // At most 23 characters, padded to 24 with spaces; the four zero bytes that follow complete a
    // 28-byte name field. For example, "EDM" becomes "EDM", 21 spaces, then 00 00 00 00.
    auto name = programName.substr (0, 23);
    name.resize (24, ' ');
    vstAppendText (bytes, name);
    bytes.insert (bytes.end(), 4, 0);

    vstAppendWord (bytes, 329);
    const auto chunk = arrangementChunk (rec);
    bytes.insert (bytes.end(), chunk.begin(), chunk.end());
    return bytes;
}

Bytes vstEdmProgramFile()
{
    // Spelled out as literal bytes rather than through the helpers above, so a test can compare it
    // with what vstProgramFile writes for the EDM record.
    Bytes bytes { 0x43, 0x63, 0x6E, 0x4B, 0x00, 0x00, 0x01, 0x7D, 0x46, 0x50, 0x43, 0x68, 0x00, 0x00, 0x00, 0x01 };
    vstAppendText (bytes, "Tmro");
    bytes.insert (bytes.end(), { 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x09, 0x0A });
    vstAppendText (bytes, "EDM" + std::string (21, ' '));
    bytes.insert (bytes.end(), { 0x00, 0x00, 0x00, 0x00 });
    bytes.insert (bytes.end(), { 0x00, 0x00, 0x01, 0x49 });
    const auto chunk = arrangementChunk (record (edm(), true));
    bytes.insert (bytes.end(), chunk.begin(), chunk.end());
    return bytes;
}

Bytes vstBankFile (const Bytes& records)
{
    Bytes bytes;
    vstAppendText (bytes, "CcnK");
    vstAppendWord (bytes, 19379);
    vstAppendText (bytes, "FBCh");
    vstAppendWord (bytes, 1);
    vstAppendText (bytes, "Tmro");
    vstAppendWord (bytes, 0x00010000);
    vstAppendWord (bytes, 64);
    bytes.insert (bytes.end(), 128, 0);
    vstAppendWord (bytes, 19227);
    // Uses bankChunk's default version part.
    const auto chunk = bankChunk (records);
    bytes.insert (bytes.end(), chunk.begin(), chunk.end());
    return bytes;
}

Bytes vstFactoryRecords()
{
    Bytes records;

    for (const auto& a : { edm(), hipHop(), rock() })
    {
        const auto rec = record (a, true);
        records.insert (records.end(), rec.begin(), rec.end());
    }

    const auto blankRecord = record (blank(), true);

    // The three records fill 900 bytes, and blank records are appended until the total reaches 64
    // × 300 = 19,200, which takes 61 of them.
    while (records.size() < 64 * 300)
        records.insert (records.end(), blankRecord.begin(), blankRecord.end());

    return records;
}
} // namespace ArrangementBytes
