#pragma once

// Plain constant data: the object model reads it, and so does the build-time
// generator of the factory banks (which links no JUCE).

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
    static constexpr const BankMarkers* find (int objectType) noexcept;
};

// clang-format off
inline constexpr BankMarkers bankMarkerTable[] =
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

constexpr const BankMarkers* BankMarkers::find (int type) noexcept
{
    for (const auto& entry : bankMarkerTable)
        if (entry.objectType == type)
            return &entry;

    return nullptr;
}
