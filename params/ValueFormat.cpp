/*
 * Formats parameter values as text. formatValue sends codes up to 2000 to formatCodeText and looks
 * every other code up in recordFormats, which names the model bank whose record names the value.
 * buildPickItems calls formatValue once per value in a range to make the items of a pick list.
 */
#include "params/ValueFormat.h"

#include "model/ZJQClass.h"
#include "params/FormatCodeTexts.h"
#include "params/NumberText.h"

#include <limits>

namespace
{
constexpr int lastCodeWithoutRecords = 2000;

/** A format that shows a record of one of the model's banks or stores: with
    its number before the name (the x00 codes) or the name alone (x01). */
struct RecordFormat
{
    int code;
    ObjectType bank;
    bool withNumber;
};

constexpr RecordFormat recordFormats[] = {
    { 2100, ObjectType::Program, true },
    { 2101, ObjectType::Program, false },
    { 2102, ObjectType::Program, true }, // the ProgramNumber row; the host passes bank * 128 + number
    { 2200, ObjectType::FxChain, true },
    { 2201, ObjectType::FxChain, false },
    { 2300, ObjectType::Song, true },
    { 2301, ObjectType::Song, false },
    { 2400, ObjectType::ShiftPattern, true },
    { 2401, ObjectType::ShiftPattern, false },
    { 2500, ObjectType::VelocityPattern, true },
    { 2501, ObjectType::VelocityPattern, false },
    { 2600, ObjectType::IntonationTable, true },
    { 2601, ObjectType::IntonationTable, false },
    { 2700, ObjectType::Keymap, true },
    { 2701, ObjectType::Keymap, false },
    { 2800, ObjectType::Setup, true },
    { 2801, ObjectType::Setup, false },
    { 2900, ObjectType::ArpPattern, true },
    { 2901, ObjectType::ArpPattern, false },
};

// Linear search; each code appears once in recordFormats.
const RecordFormat* findRecordFormat (int formatCode)
{
    for (const auto& format : recordFormats)
        if (format.code == formatCode)
            return &format;

    return nullptr;
}

juce::String recordText (const ZJQClass& model, int formatCode, int value)
{
    // A zero or negative record number names no record, whatever the code.
    if (value <= 0)
        return "NONE";

    if (formatCode == 2900 && value == 1)
        return "Edited Arp";

    // A code above 2000 that is not in recordFormats still shows its number: code 2150 with value
    // 7 gives 7 followed by a space.
    const auto numberAndSpace = NumberText::decimal (value) + " ";
    const auto* format = findRecordFormat (formatCode);

    if (format == nullptr)
        return numberAndSpace;

    const auto* bank = model.bankForType (toInt (format->bank));
    const auto name = bank != nullptr ? bank->getRecordName (value) : juce::String();

    // With withNumber, code 2100 and value 12 give 12, a space and the record's name. When the
    // model has no bank for the type, only the number and the space remain.
    return format->withNumber ? numberAndSpace + name : name;
}
} // namespace

//==============================================================================
juce::String ZJQClass::formatValue (int formatCode, int value) const
{
    if (formatCode <= lastCodeWithoutRecords)
        return formatCodeText (formatCode, value);

    return recordText (*this, formatCode, value);
}

std::vector<std::pair<int, juce::String>> buildPickItems (const ZJQClass& model, int formatCode, int minValue, int maxValue)
{
    std::vector<std::pair<int, juce::String>> items;

    if (minValue > maxValue)
        return items;

    items.reserve ((size_t) ((juce::int64) maxValue - minValue + 1));

    // Counted in 64 bits: a range that ends at the top of int must not wrap.
    for (auto v = (juce::int64) minValue; v <= maxValue; ++v)
    {
        const auto id = v + pickItemIdOffset;

        // Value -1000 would give id 0, the dismissed id, so it is skipped. A range of 0 to 2
        // yields ids 1000, 1001 and 1002.
        if (id == 0 || id > std::numeric_limits<int>::max())
            continue;

        items.emplace_back ((int) id, model.formatValue (formatCode, (int) v));
    }

    return items;
}
