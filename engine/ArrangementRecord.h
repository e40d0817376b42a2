#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstddef>
#include <cstdint>

/** One arrangement: 300 bytes that name a whole set-up of the instrument.

    Bytes 0-23 hold the name, one byte per character. Then come the program
    chosen on each of the 16 channels and the global rows the instrument
    keeps per arrangement (multi, playing mode and the two AUX overrides),
    each at a fixed place, multi-byte numbers big-endian. Bytes 67-299 are
    carried along untouched: they mean nothing to us, but they travel with the
    arrangement so that nothing the user stored is lost.

    This struct only knows the layout; PlugBank decides what is read and
    written when. */
struct ArrangementRecord
{
    static constexpr size_t size = 300;
    static constexpr int nameLength = 24;
    static constexpr size_t firstProgramByte = 24;
    static constexpr size_t firstCarriedByte = 67;

    /** Where one parameter row lives in a record: its byte offset and whether
        it takes one byte or two (big-endian). */
    struct Field
    {
        int row;
        size_t offset;
        size_t width;
    };

    static constexpr int numFields = 16 + 8;

    /** The 16 channels' Program rows in channel order, then the global rows
        multi, playing mode, AUX 1 override, on, modulation, AUX 2 override,
        on, modulation. These and only these rows travel in a record. */
    static const std::array<Field, numFields>& fields() noexcept;

    /** The value stored in a field. Both widths read unsigned: the one-byte
        rows run within 0..255, so every value survives a round trip. The
        record must hold at least firstCarriedByte bytes. */
    static int readField (const uint8_t* record, const Field& field) noexcept;

    /** Stores a value: a two-byte field takes the value clamped to 0..65535,
        a one-byte field its low byte. */
    static void writeField (uint8_t* record, const Field& field, int value) noexcept;

    /** Writes bytes 0-23: the name cut to 24 characters and padded with
        spaces; a character outside the instrument's set becomes a space. */
    static void writeName (uint8_t* record, const juce::String& name);

    /** The 24 name bytes as characters 0..255; zero bytes are left out and
        trailing spaces stay. */
    static juce::String readName (const uint8_t* record);

    /** The instrument's code for one character: the character itself when it
        lies in 20..159, otherwise a space. */
    static uint8_t characterCode (juce::juce_wchar character) noexcept;
};
