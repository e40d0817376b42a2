/*
 * Checks formatValue, which turns a format code and a value into text, and the pick-list helpers
 * built on it. Codes 2100 to 2999 name records: the hundreds digit picks a bank, form 00 (and
 * 2102) shows the number and the name, form 01 shows only the name, and values of zero or less
 * read "NONE". buildPickItems gives one item per value with id value + 1000. pickValue shows those
 * items in a popup and reports the chosen value, or -1000 on dismissal, later through the message
 * loop. The fixture fills the program, effect-chain and setup banks with synthetic records.
 */
#include "params/ValueFormat.h"
#include "model/ZJQClass.h"
#include "support/BankBuilder.h"
#include "support/MessagePump.h"
#include "widgets/ValuePickList.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>

namespace
{
/** The name a synthetic record of a type carries: a letter for the type and
    the record number, padded to 20 characters as the bank returns it. */
juce::String recordName (ObjectType type, int number)
{
    // Builds the type's integer as text, then " rec " and the record number, padded with spaces to
    // a width of 20.
    return (juce::String (toInt (type)) + " rec " + juce::String (number)).paddedRight (' ', 20);
}

/** Records 1 to count with their names (and 40-byte payloads), so that
    records 1 to count are readable and count + 1 is absent. */
void fillBank (RecordBank& bank, ObjectType type, int count)
{
    std::map<int, juce::MemoryBlock> records;

    for (int number = 1; number <= count; ++number)
        records[number] = BankBuilder::makePayload (recordName (type, number), 40, 0x11);

    // The entry after the last record is an empty block, so that number formats with no name, as
    // the case for 2100 with value 6 shows.
    records[count + 1] = {};
    bank.build (type, BankBuilder::makeBank (type, records), count);
}

// These are the six banks the fixture leaves empty; a test that needs them fills them itself.
constexpr ObjectType storeTypes[] = { ObjectType::Song, ObjectType::ShiftPattern, ObjectType::VelocityPattern,
                                      ObjectType::IntonationTable, ObjectType::Keymap, ObjectType::ArpPattern };

/** A model whose program, effect-chain and setup banks hold five synthetic
    records each; the stores stay empty as they always are. */
struct ValueFormatModel : public ::testing::Test
{
    ValueFormatModel()
    {
        fillBank (model.programBank->bank, ObjectType::Program, 5);
        fillBank (model.fxChainBank->bank, ObjectType::FxChain, 5);
        fillBank (model.setupBank->bank, ObjectType::Setup, 5);
    }

    ZJQClass model;
};

struct FormatTextCase
{
    int code;
    int value;
    juce::String text;
};

bool hasDisplay()
{
    // Tests that open a real popup skip unless a DISPLAY variable is set and a primary display
    // exists.
    return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty()
           && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

/** The open pick list's window, if one is showing. */
juce::Component* findMenuWindow()
{
    auto& desktop = juce::Desktop::getInstance();

    // The pick list's window is found as a showing desktop component named "menu".
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isShowing())
            return c;

    return nullptr;
}
} // namespace

TEST_F (ValueFormatModel, RecordCodesShowNumbersAndNames)
{
    const auto program5 = recordName (ObjectType::Program, 5);
    const auto chain1 = recordName (ObjectType::FxChain, 1);
    const auto chain2 = recordName (ObjectType::FxChain, 2);
    const auto setup3 = recordName (ObjectType::Setup, 3);

    // Codes 2300, 2400 and 2600 show only the number because their stores are empty here. 2150,
    // 2103, 3100 and INT_MAX are not record forms and also show just the number, while 2900 with
    // value 1 gives fixed text.
    const FormatTextCase cases[] = {
        { 2100, 0, "NONE" },
        { 2100, -3, "NONE" },
        { 2101, 0, "NONE" },
        { 2999, -1, "NONE" },
        { 2100, 5, "5 " + program5 },
        { 2102, 5, "5 " + program5 },
        { 2101, 5, program5 },
        { 2100, 6, "6 " }, // absent: the name is empty
        { 2101, 6, "" },
        { 2100, INT_MAX, "2147483647 " },
        { 2200, 1, "1 " + chain1 },
        { 2201, 2, chain2 },
        { 2800, 3, "3 " + setup3 },
        { 2801, 3, setup3 },
        { 2900, 1, "Edited Arp" },
        { 2901, 1, "" },
        { 2900, 2, "2 " },
        { 2300, 4, "4 " },
        { 2301, 4, "" },
        { 2400, 4, "4 " },
        { 2501, 4, "" },
        { 2600, 1, "1 " },
        { 2701, 1, "" },
        { 2999, 7, "7 " },
        { 2001, 1, "1 " },
        { 2150, 3, "3 " },
        { 2103, 5, "5 " },
        { 3100, 12, "12 " },
        { INT_MAX, 9, "9 " },
    };

    for (const auto& c : cases)
        EXPECT_EQ (model.formatValue (c.code, c.value), c.text) << "code " << c.code << ", value " << c.value;

    EXPECT_EQ (program5.length(), 20);
}

TEST (ValueFormat, EachStoreCodeReadsItsOwnStore)
{
    ZJQClass model;

    for (auto type : storeTypes)
        fillBank (*model.bankForType (toInt (type)), type, 3);

    const std::pair<int, ObjectType> codes[] = {
        { 2300, ObjectType::Song },
        { 2400, ObjectType::ShiftPattern },
        { 2500, ObjectType::VelocityPattern },
        { 2600, ObjectType::IntonationTable },
        { 2700, ObjectType::Keymap },
        { 2900, ObjectType::ArpPattern },
    };

    // Code and code + 1 of each hundred read that type's own bank, not the program bank.
    for (const auto& [code, type] : codes)
    {
        EXPECT_EQ (model.formatValue (code, 2), "2 " + recordName (type, 2)) << code;
        EXPECT_EQ (model.formatValue (code + 1, 3), recordName (type, 3)) << code + 1;
    }

    EXPECT_EQ (model.formatValue (2900, 1), "Edited Arp");
    EXPECT_EQ (model.formatValue (2901, 1), recordName (ObjectType::ArpPattern, 1));
}

// Every code from -10 to 3100 with values around every table edge and at the
// ends of int: no fault (the sanitizer build checks overflow and bounds). No
// code up to 2000 shows a record; from 2100 to 2999 each hundred shows the
// records of its own bank, and every bank holds a different number of them,
// so a value beyond one bank's last record is within another's.
TEST_F (ValueFormatModel, EveryCodeFormatsEveryValue)
{
    // Indexed by code / 100 - 21, so 2100 reads Program, 2800 Setup and 2900 ArpPattern.
    constexpr ObjectType bankOfHundred[] = { ObjectType::Program, ObjectType::FxChain, ObjectType::Song,
                                             ObjectType::ShiftPattern, ObjectType::VelocityPattern, ObjectType::IntonationTable,
                                             ObjectType::Keymap, ObjectType::Setup, ObjectType::ArpPattern };
    std::map<ObjectType, int> recordCount;

    for (auto type : bankOfHundred)
    {
        // The right side is evaluated before operator[] inserts the key, so the counts run 3 to 11
        // in the order above: Program 3, Setup 10, ArpPattern 11. These replace the fixture's five
        // records.
        recordCount[type] = 3 + (int) recordCount.size();
        fillBank (*model.bankForType (toInt (type)), type, recordCount[type]);
    }

    const auto expectedRecordText = [&] (int code, int v) -> juce::String
    {
        if (v <= 0)
            return "NONE";

        if (code == 2900 && v == 1)
            return "Edited Arp";

        const auto number = juce::String (v) + " ";
        const auto form = code % 100;

        // Forms other than 00 and 01, apart from 2102, and codes outside 2100 to 2999 show just
        // the number: 2150 with value 3 gives "3 ".
        if (code < 2100 || code > 2999 || (form > 1 && code != 2102))
            return number;

        const auto type = bankOfHundred[code / 100 - 21];
        // A value past this bank's count gives an empty name; for example, 2100 with value 4 gives
        // "4 " because Program holds 3 records.
        const auto name = v <= recordCount[type] ? recordName (type, v) : juce::String();
        return form == 1 ? name : number + name;
    };

    // Covers both ends of int, both sides of -1000 and 8191/8192, plus every value from -260 to
    // 260.
    std::vector<int> values { INT_MIN, INT_MIN + 1, -1001, -1000, 8191, 8192, INT_MAX - 1000, INT_MAX - 1, INT_MAX };

    for (int v = -260; v <= 260; ++v)
        values.push_back (v);

    for (int code = -10; code <= 3100; ++code)
    {
        for (auto v : values)
        {
            const auto text = model.formatValue (code, v);

            // Codes up to 2000 are only checked to name no record, and code 2000 to give empty
            // text.
            if (code <= 2000)
                ASSERT_FALSE (text.contains (" rec ") || (code == 2000 && text.isNotEmpty())) << code << " " << v << ": " << text;
            else
                ASSERT_EQ (text, expectedRecordText (code, v)) << code << " " << v;
        }
    }
}

TEST_F (ValueFormatModel, PickItemsCarryValuePlus1000AndTheirTexts)
{
    using Items = std::vector<std::pair<int, juce::String>>;

    // Items run from min to max inclusive, each with id value + 1000 and formatValue's text. A min
    // above max gives no items.
    EXPECT_EQ (buildPickItems (model, 778, 0, 1), (Items { { 1000, "OFF" }, { 1001, "ON" } }));
    EXPECT_EQ (buildPickItems (model, 107, 5, 5), (Items { { 1005, "R: 5" } }));
    EXPECT_TRUE (buildPickItems (model, 778, 1, 0).empty());
    EXPECT_TRUE (buildPickItems (model, 0, INT_MAX, INT_MIN).empty());

    // Empty texts are items like any other.
    EXPECT_EQ (buildPickItems (model, 501, 9, 10), (Items { { 1009, "1NoteAutoHi" }, { 1010, "" } }));

    EXPECT_EQ (buildPickItems (model, 2100, 0, 2),
               (Items { { 1000, "NONE" },
                        { 1001, "1 " + recordName (ObjectType::Program, 1) },
                        { 1002, "2 " + recordName (ObjectType::Program, 2) } }));

    // -1000 would get the id that means "dismissed"; ids beyond int are not made.
    EXPECT_EQ (buildPickItems (model, 0, -1001, -999), (Items { { -1, "-1001" }, { 1, "-999" } }));
    // INT_MAX - 1000 is the last value whose id fits in an int, so of the values up to INT_MAX
    // only two get items.
    EXPECT_EQ (buildPickItems (model, 0, INT_MAX - 1001, INT_MAX),
               (Items { { INT_MAX - 1, "2147482646" }, { INT_MAX, "2147482647" } }));

    // The largest list: an effect-chain row over 0..8192.
    const auto chains = buildPickItems (model, 2200, 0, 8192);
    // 0 to 8192 inclusive is 8193 items, and value 8192 lies beyond the five records, so it shows
    // only "8192 ".
    ASSERT_EQ (chains.size(), 8193u);
    EXPECT_EQ (chains.front(), (std::pair<int, juce::String> { 1000, "NONE" }));
    EXPECT_EQ (chains[5], (std::pair<int, juce::String> { 1005, "5 " + recordName (ObjectType::FxChain, 5) }));
    EXPECT_EQ (chains.back(), (std::pair<int, juce::String> { 9192, "8192 " }));
}

TEST_F (ValueFormatModel, AnEmptyPickListReportsADismissalLater)
{
    int chosen = 0;
    int calls = 0;
    pickValue (model, 778, 1, 0, [&] (int value)
               { chosen = value, ++calls; });

    EXPECT_EQ (calls, 0); // never from inside the call
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return calls > 0; }));
    // An empty list still reports, using the dismissal value -1000.
    EXPECT_EQ (chosen, -1000);
    // Pumps more messages to confirm the callback fires exactly once.
    pumpMessages (20);
    EXPECT_EQ (calls, 1);
}

TEST_F (ValueFormatModel, PickListOpensWithItsLookAndReportsADismissal)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display";

    int chosen = 0;
    int calls = 0;
    pickValue (model, 778, 0, 1, [&] (int value)
               { chosen = value, ++calls; });
    EXPECT_EQ (calls, 0);

    juce::Component* window = nullptr;
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return (window = findMenuWindow()) != nullptr; }));

    // The weak reference goes null once the menu's own look is deleted, which is checked after
    // dismissal.
    juce::WeakReference<juce::LookAndFeel> look (&window->getLookAndFeel());
    // The menu uses a look of its own, with a black background and a grey highlight, not the
    // default one.
    EXPECT_EQ (look->findColour (juce::PopupMenu::backgroundColourId).getARGB(), 0xff000000u);
    EXPECT_EQ (look->findColour (juce::PopupMenu::highlightedBackgroundColourId).getARGB(), 0xff808080u);
    EXPECT_NE (look.get(), &juce::LookAndFeel::getDefaultLookAndFeel());

    // Closing the menu from outside counts as a dismissal and reports -1000.
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return calls > 0; }));
    EXPECT_EQ (chosen, -1000);

    // The look went with the menu.
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return look.get() == nullptr && findMenuWindow() == nullptr; }));
    EXPECT_EQ (calls, 1);
}

TEST_F (ValueFormatModel, PickListReportsTheChosenValue)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display";

    int chosen = 0;
    int calls = 0;
    pickValue (model, 2100, 1, 3, [&] (int value)
               { chosen = value, ++calls; });

    juce::Component* window = nullptr;
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return (window = findMenuWindow()) != nullptr; }));

    // Down to the second item (value 2) and choose it.
    window->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    window->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    window->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));

    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return calls > 0; }));
    // The callback gets the value itself, 2, not its item id 1002.
    EXPECT_EQ (chosen, 2);
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return findMenuWindow() == nullptr; }));
}
