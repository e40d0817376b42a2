/*
 * Assembles bank bytes from a type's marker strings. makeRecord frames one payload between
 * numbered open and close markers, each followed by the record number from recordNumberText.
 * makeBank and makeUniformBank wrap a run of such records between the bank markers, writing
 * through a stream. markersOf looks the markers up, and appendMarker and writeMarker skip any
 * marker that is null. makePayload, randomBytes and join produce the payloads and pieces that
 * tests feed in or splice together.
 */
#include "tests/support/BankBuilder.h"

#include "model/BankMarkers.h"

namespace BankBuilder
{
namespace
{
const BankMarkers& markersOf (ObjectType type)
{
    // A type with no markers trips the assertion in debug builds; otherwise an empty BankMarkers,
    // built once, is returned in its place.
    const auto* markers = BankMarkers::find (toInt (type));
    jassert (markers != nullptr); // this type has no bank
    static const BankMarkers none {};
    return markers != nullptr ? *markers : none;
}

void appendMarker (juce::MemoryBlock& block, const char* marker)
{
    // A null marker writes nothing, so a type whose marker is null gets no bytes for it.
    if (marker != nullptr)
        block.append (marker, (size_t) BankMarkers::markerLength);
}

/** Banks are written through a stream: a MemoryBlock grows by exactly what
    is appended, so appending record after record copies the bank over and
    over (under AddressSanitizer, a fresh mapping each time). */
void writeMarker (juce::MemoryOutputStream& out, const char* marker)
{
    if (marker != nullptr)
        out.write (marker, (size_t) BankMarkers::markerLength);
}

void appendNumber (juce::MemoryBlock& block, int number)
{
    block.append (recordNumberText (number).toRawUTF8(), (size_t) BankMarkers::numberDigits);
}
} // namespace

juce::String recordNumberText (int number)
{
    // Takes the absolute value, keeps its last four digits, and left-pads with '0' to numberDigits
    // places: with four places, 7 and -7 both give "0007", and 12345 gives "2345".
    return juce::String (std::abs (number) % 10000).paddedLeft ('0', BankMarkers::numberDigits);
}

juce::MemoryBlock recordMarker (ObjectType type, int number)
{
    juce::MemoryBlock block;
    appendMarker (block, markersOf (type).numberedOpen);
    appendNumber (block, number);
    return block;
}

juce::MemoryBlock makeRecord (ObjectType type, int number, const juce::MemoryBlock& payload)
{
    const auto& markers = markersOf (type);
    juce::MemoryBlock block;
    // Order: numbered open, number, inner open, payload, inner close, numbered close, then the
    // number again.
    appendMarker (block, markers.numberedOpen);
    appendNumber (block, number);
    appendMarker (block, markers.innerOpen);
    block.append (payload.getData(), payload.getSize());
    appendMarker (block, markers.innerClose);
    appendMarker (block, markers.numberedClose);
    appendNumber (block, number);
    return block;
}

juce::MemoryBlock makeBank (ObjectType type, const std::map<int, juce::MemoryBlock>& records)
{
    const auto& markers = markersOf (type);
    juce::MemoryOutputStream out;
    writeMarker (out, markers.bankOpen);

    // std::map iterates in rising key order, so records come out sorted whatever order they were
    // inserted in, and keys absent from the map leave no bytes.
    for (const auto& [number, payload] : records)
        out << makeRecord (type, number, payload);

    writeMarker (out, markers.bankClose);
    return out.getMemoryBlock();
}

juce::MemoryBlock makeUniformBank (ObjectType type, int first, int last, const juce::MemoryBlock& payload)
{
    const auto& markers = markersOf (type);
    juce::MemoryOutputStream out;
    writeMarker (out, markers.bankOpen);

    // If first is greater than last, the bank holds only its bank markers.
    for (int number = first; number <= last; ++number)
        out << makeRecord (type, number, payload);

    writeMarker (out, markers.bankClose);
    return out.getMemoryBlock();
}

juce::MemoryBlock makePayload (const juce::String& name, int size, juce::uint8 fill)
{
    // A size of zero or less gives an empty block.
    juce::MemoryBlock block ((size_t) juce::jmax (0, size), false);
    block.fillWith (fill);
    const auto padded = name.paddedRight (' ', 20).substring (0, 20);

    // Copies only as many name bytes as size allows: name "Pad" with size 8 gives "Pad" and five
    // spaces, with no fill bytes left.
    for (int i = 0; i < juce::jmin (20, size); ++i)
        block[i] = (char) padded[i];

    return block;
}

juce::MemoryBlock randomBytes (juce::Random& random, int size)
{
    juce::MemoryBlock block ((size_t) juce::jmax (0, size), false);

    // nextInt (256) yields 0 to 255, each stored as one byte.
    for (size_t i = 0; i < block.getSize(); ++i)
        block[(int) i] = (char) random.nextInt (256);

    return block;
}

juce::MemoryBlock join (std::initializer_list<juce::MemoryBlock> pieces)
{
    juce::MemoryOutputStream out;

    for (const auto& piece : pieces)
        out << piece;

    return out.getMemoryBlock();
}
} // namespace BankBuilder
