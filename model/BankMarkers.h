#pragma once

/** The text markers and layout constants of one object type's bank.

    Every marker is exactly markerLength ASCII characters, stored without a
    terminator. Types without a bank open/close or inner marker pair have
    nullptr there. The index is built from numberedOpen alone; the other
    markers only travel with the bytes. */
struct BankMarkers
{
    static constexpr int markerLength = 10;
    static constexpr int numberDigits = 4;
    static constexpr int templateLength = markerLength + numberDigits;

    /** Record numbers are written with numberDigits digits. */
    static constexpr int highestRecordNumber = 9999;

    int objectType;
    const char* bankOpen;
    const char* bankClose;
    const char* numberedOpen;
    const char* numberedClose;
    const char* innerOpen;
    const char* innerClose;

    /** From a record's first byte to its payload. */
    int skip;

    /** Marker bytes between the end of one payload and the start of the next. */
    int gap;

    int categoryOffset;
    int subtypeOffset;

    bool hasInnerMarkers() const noexcept { return innerOpen != nullptr; }

    /** The entry for an object type code, or nullptr for a type that has no
        bank (the effect presets, and every unknown code). */
    static const BankMarkers* find (int objectType) noexcept;
};
