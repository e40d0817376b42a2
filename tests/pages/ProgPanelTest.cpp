/*
 * Checks ProgPanel, a program-picking panel whose filter, category and keypad buttons drive a grid
 * list and an LCD entry display. The fixture fills the engine's program bank with a few factory
 * and user records, sets the grid's ids, and wraps finding buttons by label, pressing them through
 * actOnButton, typing digit strings and collecting lit buttons. The tests cover the button layout
 * against a table, how showPage places the panel, how buttons with repeated ids are told apart,
 * listing by filter and category, keypad limits, Enter selection, +/- stepping with its queued
 * events, painting of shadows and tabs, and hit testing.
 */
#include "pages/ProgPanel.h"

#include "engine/MidiCntrState.h"
#include "model/PanelEventWord.h"
#include "model/RecordBank.h"
#include "standins/VirtualMidiBackend.h"
#include "support/BankBuilder.h"
#include "support/TemporaryFolder.h"
#include "support/TestSkinImages.h"
#include "support/WidgetEvents.h"
#include "widgets/LCD_Comp.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
using Role = ProgPanel::ButtonRole;
using WidgetEvents::argbAt;

// Returns a 64-byte payload with the category number stored at byte 30; the listing test shows
// that "Drawbars" with 4 is listed under ORGAN, category index 4.
juce::MemoryBlock progPanelProgram (const juce::String& name, int category)
{
    auto payload = BankBuilder::makePayload (name, 64);
    payload[30] = (char) category;
    return payload;
}

/** Factory programs 1 (PIANO), 2 (ORGAN), 3 (20 bytes: empty), 4
    (STRINGS/PAD), 5 (no bytes); user programs 4096 (PIANO) and 4097
    (SYNTH); 4098 only ends 4097. */
void buildProgPanelBank (RecordBank& bank)
{
    // Record 3 has only 20 bytes, so it has no byte 30, and records 5 and 4098 have no bytes at
    // all; the tests expect none of these three in any filter or category list.
    const std::map<int, juce::MemoryBlock> records {
        { 1, progPanelProgram ("Grand", 1) },
        { 2, progPanelProgram ("Drawbars", 4) },
        { 3, BankBuilder::makePayload ("Blank", 20) },
        { 4, progPanelProgram ("Pad", 5) },
        { 5, {} },
        { 4096, progPanelProgram ("Mine", 1) },
        { 4097, progPanelProgram ("Lead", 7) },
        { 4098, {} },
    };
    // The third argument, 4098, equals the highest record number in the map.
    bank.build (ObjectType::Program, BankBuilder::makeBank (ObjectType::Program, records), 4098);
}

// Keeps only the code field of each queued event word, so a test can compare a sequence such as
// {14, 7} without the value, object type or channel fields.
std::vector<int> progPanelCodes (const std::vector<juce::uint64>& words)
{
    std::vector<int> codes;
    for (auto word : words)
        codes.push_back (PanelEventWord::code (word));
    return codes;
}

struct ProgPanelTest : public ::testing::Test
{
    // Fills the program bank before each test and sets the grid ids 11 and 2, which the Enter test
    // reads back as the pageObjectType and channel of each event word.
    ProgPanelTest()
    {
        buildProgPanelBank (*engine.model.bankForType ((int) ObjectType::Program));
        panel.getGrid().gridId = 11;
        panel.getGrid().subId = 2;
    }

    StsBut& filter (const char* text) { return find (panel.getFilterButtons(), text); }
    StsBut& category (const char* text) { return find (panel.getCategoryButtons(), text); }
    StsBut& key (const char* text) { return find (panel.getKeypadButtons(), text); }

    // Returns the first button whose text matches. On a miss it records a test failure and returns
    // the list's first button, so the test goes on with a real object.
    static StsBut& find (const juce::OwnedArray<StsBut>& list, const char* text)
    {
        for (auto* button : list)
            if (button->getText() == text)
                return *button;
        ADD_FAILURE() << "no button " << text;
        return *list.getFirst();
    }

    // Reports the role that actOnButton returns, using the fixture's display as the target for
    // keypad entry.
    Role press (StsBut& button) { return panel.actOnButton (&button, display); }

    // Presses one keypad key per character, so "4096" presses 4, 0, 9 and 6 in order. Each
    // character must itself be a key label.
    void type (const char* keys)
    {
        for (auto* k = keys; *k != 0; ++k)
            press (key (juce::String::charToString (*k).toRawUTF8()));
    }

    // Gathers the labels of lit buttons in filter, category, keypad order; after any filter or
    // category press the tests expect exactly one label.
    std::vector<juce::String> litButtons() const
    {
        std::vector<juce::String> lit;
        for (auto* list : { &panel.getFilterButtons(), &panel.getCategoryButtons(), &panel.getKeypadButtons() })
            for (auto* button : *list)
                if (button->lit)
                    lit.push_back (button->getText());
        return lit;
    }

    // Members are built in declaration order. The skin override exists before the panel, and the
    // folder and MIDI backend exist before the engine that takes them, which in turn exists before
    // the panel.
    TestSkinImages images;
    SkinImages::ScopedOverride use { images };
    TemporaryFolder folder;
    VirtualMidiBackend noDevices;
    MidiCntrState engine { folder.getFolder(), &noDevices };
    ProgPanel panel { engine };
    // Holds the keypad entry state (entryValue, entryActive, entryText) that the panel writes
    // while keys are pressed.
    LCD_Comp display { LcdMode::program, 280, 150 };
};

// Gives one row per button: its list, its index in that list, its label, id and font height, the
// bounds expected after showPage, and whether it is shown.
struct ProgPanelButtonCase
{
    Role list;
    int index;
    const char* text;
    int id;
    float font;
    juce::Rectangle<int> home;
    bool visible;
};

// Keypad ids equal their digits, with Clear 99, Enter 100, "-" 200 and "+" 201. Category 0 sits at
// x -1000 and is hidden, FM has bounds but is hidden, and categories 12 to 14 have empty bounds.
const ProgPanelButtonCase progPanelButtons[] = {
    { Role::keypad, 0, "1", 1, 12, { 760, 17, 44, 34 }, true },
    { Role::keypad, 1, "2", 2, 12, { 806, 17, 44, 34 }, true },
    { Role::keypad, 2, "3", 3, 12, { 852, 17, 44, 34 }, true },
    { Role::keypad, 3, "4", 4, 12, { 760, 53, 44, 34 }, true },
    { Role::keypad, 4, "5", 5, 12, { 806, 53, 44, 34 }, true },
    { Role::keypad, 5, "6", 6, 12, { 852, 53, 44, 34 }, true },
    { Role::keypad, 6, "7", 7, 12, { 760, 89, 44, 34 }, true },
    { Role::keypad, 7, "8", 8, 12, { 806, 89, 44, 34 }, true },
    { Role::keypad, 8, "9", 9, 12, { 852, 89, 44, 34 }, true },
    { Role::keypad, 9, "Clear", 99, 12, { 760, 125, 44, 34 }, true },
    { Role::keypad, 10, "0", 0, 12, { 806, 125, 44, 34 }, true },
    { Role::keypad, 11, "Enter", 100, 12, { 852, 125, 44, 34 }, true },
    { Role::keypad, 12, "+", 201, 15, { 696, 125, 44, 34 }, true },
    { Role::keypad, 13, "-", 200, 15, { 640, 125, 44, 34 }, true },
    { Role::filter, 0, "FACTORY", 0, 11, { 380, 268, 74, 34 }, true },
    { Role::filter, 1, "USER", 1, 11, { 380, 316, 74, 34 }, true },
    { Role::filter, 2, "ALL", 200, 11, { 380, 220, 74, 34 }, true },
    { Role::category, 0, "- - - - -", 100, 11, { -1000, 208, 86, 34 }, false },
    { Role::category, 1, "PIANO", 101, 11, { 490, 218, 86, 34 }, true },
    { Role::category, 2, "E. PIANO", 102, 11, { 592, 218, 86, 34 }, true },
    { Role::category, 3, "CLAV", 103, 11, { 694, 218, 86, 34 }, true },
    { Role::category, 4, "ORGAN", 104, 11, { 490, 266, 86, 34 }, true },
    { Role::category, 5, "STRINGS/PAD", 105, 11, { 592, 266, 86, 34 }, true },
    { Role::category, 6, "BRASS/WIND", 106, 11, { 694, 266, 86, 34 }, true },
    { Role::category, 7, "SYNTH", 107, 11, { 490, 314, 86, 34 }, true },
    { Role::category, 8, "GUITAR/BASS", 108, 11, { 592, 314, 86, 34 }, true },
    { Role::category, 9, "DRUM/PERC", 109, 11, { 694, 314, 86, 34 }, true },
    { Role::category, 10, "MISC", 110, 11, { 592, 362, 86, 34 }, true },
    { Role::category, 11, "FM", 111, 11, { 694, 362, 86, 34 }, false },
    { Role::category, 12, "12", 112, 11, {}, false },
    { Role::category, 13, "13", 113, 11, {}, false },
    { Role::category, 14, "14", 114, 11, {}, false },
};
} // namespace

//==============================================================================
TEST_F (ProgPanelTest, EveryButtonStandsWhereTheTableSays)
{
    // These counts guard the list[c.index] lookups below.
    ASSERT_EQ (panel.getKeypadButtons().size(), 14);
    ASSERT_EQ (panel.getFilterButtons().size(), 3);
    ASSERT_EQ (panel.getCategoryButtons().size(), 15);

    // Moved away, every button goes home when the list is shown.
    for (auto* list : { &panel.getFilterButtons(), &panel.getCategoryButtons(), &panel.getKeypadButtons() })
        for (auto* button : *list)
            if (! button->homeBounds.isEmpty())
                button->setTopLeftPosition (3, 4);
    // Only buttons with non-empty home bounds were moved. showPage must put each of them back at
    // the table's bounds, while the others keep their empty bounds.
    panel.showPage (2, 996, 584);

    for (const auto& c : progPanelButtons)
    {
        const auto& list = c.list == Role::keypad   ? panel.getKeypadButtons()
                           : c.list == Role::filter ? panel.getFilterButtons()
                                                    : panel.getCategoryButtons();
        const auto& button = *list[c.index];
        SCOPED_TRACE (c.text);
        EXPECT_EQ (button.getText(), c.text);
        EXPECT_EQ (button.getButtonId(), c.id);
        EXPECT_EQ (button.fontHeight, c.font);
        EXPECT_EQ (button.boxHeight, 20);
        EXPECT_EQ (button.getBounds(), c.home);
        EXPECT_EQ (button.isVisible(), c.visible);
        EXPECT_FALSE (button.lit);
        EXPECT_FALSE (button.indicatorLamp);
        // In the table, only ORGAN (id 104) expects the 0xff00abdf text colour; every other button
        // expects white.
        EXPECT_EQ (button.textColour, juce::Colour (c.id == 104 ? 0xff00abdf : 0xffffffff));
    }

    const auto& close = panel.getCloseButton();
    EXPECT_EQ (close.getText(), "CLOSE");
    EXPECT_EQ (close.getButtonId(), 0);
    EXPECT_EQ (close.fontHeight, 12.0f);
    EXPECT_EQ (close.getBounds(), juce::Rectangle<int> (838, 518, 60, 36));
    EXPECT_TRUE (close.isVisible());
}

TEST_F (ProgPanelTest, ShowPageCoversThePageInFrontAndLeavesTheCurrentPage)
{
    // The sibling is added after the panel, so the panel starts at index 0. showPage must raise it
    // to index 1 in front of the sibling and keep it always on top.
    juce::Component page;
    juce::Component sibling;
    page.addChildComponent (panel);
    page.addAndMakeVisible (sibling);
    EXPECT_FALSE (panel.isVisible());
    EXPECT_TRUE (panel.isOpaque());
    engine.setCurrentPage (113);

    // With the grid moved to the origin, the bounds check below shows that showPage itself places
    // the grid at (30, 26).
    panel.getGrid().setTopLeftPosition (0, 0);
    panel.showPage (2, 996, 584);

    EXPECT_TRUE (panel.shown);
    EXPECT_TRUE (panel.isVisible());
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 0, 996, 584));
    EXPECT_EQ (page.getIndexOfChildComponent (&panel), 1);
    EXPECT_TRUE (panel.isAlwaysOnTop());
    EXPECT_EQ (engine.currentPageId, 113) << "the list is a part of the program page, which the editor made current";

    const auto& grid = panel.getGrid();
    EXPECT_EQ (grid.getBounds(), juce::Rectangle<int> (30, 26, 274, 510));
    EXPECT_TRUE (grid.isVisible());
    EXPECT_EQ (grid.rowHeight, 34);
    EXPECT_EQ (grid.columnCount, 2);
    EXPECT_EQ (grid.selectedRowFill, juce::Colour (0x22606060));
}

TEST_F (ProgPanelTest, RepeatedIdsAreFoundByTheirListFirst)
{
    // This button has id 0 like FACTORY, CLOSE and key "0", but the panel does not own it; the
    // Role::none result shows that the role is not chosen by id alone.
    StsBut stranger ("0", 0, false, 20, 12);
    type ("7");

    // FACTORY, CLOSE and "0" are all 0; ALL and "-" 200; category 100 and
    // Enter 100.
    EXPECT_EQ (press (filter ("FACTORY")), Role::filter);
    // Choosing a filter leaves the typed 7 in the display.
    EXPECT_EQ (panel.filterType, GridListType::bankHalf);
    EXPECT_EQ (display.entryValue, 7);

    EXPECT_EQ (press (panel.getCloseButton()), Role::close);
    EXPECT_EQ (panel.getGrid().getListType(), GridListType::bankHalf);
    EXPECT_EQ (display.entryValue, 7);
    EXPECT_EQ (panel.actOnButton (&stranger, display), Role::none);
    EXPECT_EQ (display.entryValue, 7);

    // Shares id 100 with Enter, yet it acts as category 0 and queues no events.
    EXPECT_EQ (press (category ("- - - - -")), Role::category);
    EXPECT_EQ (panel.getGrid().getListType(), GridListType::category);
    EXPECT_EQ (panel.getGrid().getListArgument(), 0);
    EXPECT_TRUE (panel.getGrid().takeEvents().empty());

    EXPECT_EQ (press (filter ("ALL")), Role::filter);
    EXPECT_EQ (panel.getGrid().getListType(), GridListType::notEmpty);
    EXPECT_TRUE (panel.getGrid().takeEvents().empty()) << "ALL steps nothing";

    // Typing after 7 appends a digit: 7 becomes 70.
    EXPECT_EQ (press (key ("0")), Role::keypad);
    EXPECT_EQ (display.entryValue, 70);
    // "-" shares id 200 with ALL, but it steps and queues a single preview event, code 7, instead
    // of changing the filter.
    EXPECT_EQ (press (key ("-")), Role::keypad);
    EXPECT_EQ (progPanelCodes (panel.getGrid().takeEvents()), std::vector<int> ({ 7 }));
    press (category ("PIANO"));
    // Enter with 70 typed shows the notEmpty list, yet PIANO stays the only lit button.
    EXPECT_EQ (press (key ("Enter")), Role::keypad);
    EXPECT_EQ (panel.getGrid().getListType(), GridListType::notEmpty);
    EXPECT_EQ (litButtons(), std::vector<juce::String> { "PIANO" });
}

TEST_F (ProgPanelTest, FiltersAndCategoriesListTheirProgramsWithOneButtonLit)
{
    // Each case gives a button, whether it is a filter, the expected filterType and
    // filterArgument, and the record numbers listed in order. For example, FACTORY lists 1, 2 and
    // 4 but not 3 or 5. USER lists 4096 and 4097 but not 4098. PIANO takes 1 and 4096 from both
    // halves.
    const struct
    {
        const char* button;
        bool isFilter;
        int type, argument;
        std::vector<int> listed;
    } cases[] = {
        { "FACTORY", true, GridListType::bankHalf, 0, { 1, 2, 4 } },
        { "PIANO", false, GridListType::category, 1, { 1, 4096 } },
        { "USER", true, GridListType::bankHalf, 1, { 4096, 4097 } },
        { "ALL", true, GridListType::notEmpty, 0, { 1, 2, 4, 4096, 4097 } },
        { "SYNTH", false, GridListType::category, 7, { 4097 } },
        { "CLAV", false, GridListType::category, 3, {} },
        // Empty and absent records are listed under no category.
        { "- - - - -", false, GridListType::category, 0, {} },
        { "ORGAN", false, GridListType::category, 4, { 2 } },
        { "FM", false, GridListType::category, 11, {} },
        { "14", false, GridListType::category, 14, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.button);
        auto& button = c.isFilter ? filter (c.button) : category (c.button);
        press (button);
        EXPECT_EQ (panel.getGrid().getEntries(), c.listed);
        EXPECT_EQ (panel.filterType, c.type);
        EXPECT_EQ (panel.filterArgument, c.argument);
        EXPECT_EQ (litButtons(), std::vector<juce::String> { c.button });
        const auto& list = c.isFilter ? panel.getFilterButtons() : panel.getCategoryButtons();
        // litFilter or litCategory must hold the index of the pressed button within its own list.
        EXPECT_EQ (c.isFilter ? panel.litFilter : panel.litCategory, list.indexOf (&button));
    }
}

TEST_F (ProgPanelTest, KeypadTypesFourDigitsAtMostAndNoLeadingZero)
{
    const struct
    {
        const char* keys;
        int typed;
        bool typing;
    } cases[] = {
        { "0", 0, false },
        { "00", 0, false },
        { "5", 5, true },
        { "05", 5, true },
        { "10", 10, true },
        { "12345", 1234, true },
        { "9999", 9999, true },
        { "99990", 9999, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.keys);
        // Clear resets the value to 0 and makes the entry inactive before each case.
        press (key ("Clear"));
        EXPECT_EQ (display.entryValue, 0);
        EXPECT_FALSE (display.entryActive);

        type (c.keys);
        EXPECT_EQ (display.entryValue, c.typed);
        EXPECT_EQ (display.entryActive, c.typing);
        EXPECT_EQ (display.entryText, c.typing ? juce::String (c.typed) : juce::String());
    }

    // Typing alone queues no grid events and lights no button.
    EXPECT_TRUE (panel.getGrid().takeEvents().empty());
    EXPECT_TRUE (litButtons().empty());
}

TEST_F (ProgPanelTest, EnterSelectsTheTypedProgramAmongAllAndKeepsTheLitButton)
{
    press (category ("ORGAN"));
    press (filter ("FACTORY"));
    ASSERT_EQ (litButtons(), std::vector<juce::String> { "FACTORY" });
    auto& grid = panel.getGrid();

    // A user program, outside the lit filter's list.
    type ("4096");
    // 4096 is outside the FACTORY list, so Enter switches to the notEmpty list and selects index 3
    // there (1, 2, 4, 4096). It queues code 14 and then code 7, each carrying 4096 and the grid
    // ids 11 and 2. FACTORY stays lit even though the list type changed.
    press (key ("Enter"));
    EXPECT_EQ (grid.getEntries(), std::vector<int> ({ 1, 2, 4, 4096, 4097 }));
    EXPECT_EQ (panel.filterType, GridListType::notEmpty);
    EXPECT_EQ (grid.selectedIndex, 3);
    const auto words = grid.takeEvents();
    EXPECT_EQ (progPanelCodes (words), std::vector<int> ({ 14, 7 }));
    for (auto word : words)
    {
        EXPECT_EQ (PanelEventWord::value (word), 4096);
        EXPECT_EQ (PanelEventWord::pageObjectType (word), 11);
        EXPECT_EQ (PanelEventWord::channel (word), 2);
    }
    EXPECT_EQ (litButtons(), std::vector<juce::String> { "FACTORY" });

    // An empty and an absent program: the whole list, nothing picked.
    for (const char* absent : { "3", "5", "8191" })
    {
        press (filter ("USER"));
        press (key ("Clear"));
        type (absent);
        press (key ("Enter"));
        EXPECT_EQ (grid.getShownCount(), 5) << absent;
        EXPECT_EQ (grid.selectedIndex, -1) << absent;
        EXPECT_TRUE (grid.takeEvents().empty()) << absent;
        EXPECT_TRUE (display.entryActive) << absent;
        EXPECT_EQ (display.entryText, absent);
        EXPECT_EQ (litButtons(), std::vector<juce::String> { "USER" });
    }
}

TEST_F (ProgPanelTest, StepsMoveInsideTheListAndAlwaysPreview)
{
    auto& grid = panel.getGrid();
    // Each case gives a filter, the selection before the step, the step key, the expected event
    // codes, and the resulting selectedIndex and selectedRecord. A step that moves queues 14 and
    // 7; a step that cannot move queues only the 7 preview.
    const struct
    {
        const char* filter;
        int startIndex; // -1: nothing selected
        const char* step;
        std::vector<int> codes;
        int index, record;
    } cases[] = {
        // Nothing selected yet: "-" previews the grid's last record, 1 at
        // first.
        { "FACTORY", -1, "-", { 7 }, -1, 1 },
        { "FACTORY", -1, "+", { 14, 7 }, 0, 1 },
        { "FACTORY", 0, "-", { 7 }, 0, 1 },
        { "FACTORY", 0, "+", { 14, 7 }, 1, 2 },
        { "FACTORY", 2, "+", { 7 }, 2, 4 },
        { "FACTORY", 2, "-", { 14, 7 }, 1, 2 },
        // At the last entry "+" moves nothing; a new list keeps the record.
        { "USER", 1, "+", { 7 }, 1, 4097 },
        { "ALL", -1, "-", { 7 }, -1, 4097 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.filter) + " " + juce::String (c.startIndex) + " " + c.step);
        press (filter (c.filter));
        if (c.startIndex >= 0)
            grid.moveSelection (c.startIndex + 1);
        // Drops the events from the filter press and the selection move, so only the step's events
        // are checked.
        grid.takeEvents();

        press (key (c.step));
        const auto words = grid.takeEvents();
        EXPECT_EQ (progPanelCodes (words), c.codes);
        EXPECT_EQ (grid.selectedIndex, c.index);
        EXPECT_EQ (grid.selectedRecord, c.record);
        for (auto word : words)
            EXPECT_EQ (PanelEventWord::value (word), c.record);
    }

    // An empty list moves nothing and previews the last record again.
    press (category ("CLAV"));
    grid.takeEvents();
    for (const char* step : { "-", "+" })
    {
        press (key (step));
        EXPECT_EQ (progPanelCodes (grid.takeEvents()), std::vector<int> ({ 7 })) << step;
        EXPECT_EQ (grid.selectedRecord, 4097) << step;
    }
}

TEST_F (ProgPanelTest, PaintsShadowsUnderVisibleKeysAndFiltersAndTheTwoTabs)
{
    constexpr juce::uint32 background = 0xff131313;
    constexpr juce::uint32 shaded = 0xff0a0a0a; // 0x6c black over the background
    panel.setSize (996, 584);
    // Before showPage, the pixel at (200, 560) does not show the background colour.
    EXPECT_NE (argbAt (WidgetEvents::snapshot (panel), 200, 560), background) << "nothing before showPage";

    panel.showPage (0, 996, 584);
    // A hidden key must not leave a shadow, as the check on key "5" below shows.
    key ("5").setVisible (false);
    auto image = WidgetEvents::snapshot (panel);
    EXPECT_EQ (argbAt (image, 200, 560), background);

    // Below each box (y + 7 .. y + 27) the shadow reaches to y + 32.
    const auto below = [&] (StsBut& button)
    { return argbAt (image, button.getX() + 10, button.getY() + 30); };
    // For key "1" at y 17, the sample at y 47 lies past the box's end at 44 and inside the shadow,
    // which ends at 49.
    for (const char* text : { "1", "Clear", "-", "+" })
        EXPECT_EQ (below (key (text)), shaded) << text;
    for (const char* text : { "FACTORY", "USER", "ALL" })
        EXPECT_EQ (below (filter (text)), shaded) << text;
    EXPECT_EQ (below (key ("5")), background);
    // Category buttons and CLOSE get no shadow.
    EXPECT_EQ (below (category ("PIANO")), background);
    EXPECT_EQ (below (panel.getCloseButton()), background);

    // The tabs' grey fills: BANK at (368, 200), CATEGORY at (478, 198).
    constexpr juce::uint32 tabFill = 0xffa8a8a8;
    // Each tab is sampled 14 pixels right of and 7 below its origin.
    EXPECT_EQ (argbAt (image, 368 + 14, 200 + 7), tabFill);
    EXPECT_EQ (argbAt (image, 478 + 14, 198 + 7), tabFill);

    // The tabs follow the buttons they name.
    filter ("USER").setTopLeftPosition (420, 316);
    image = WidgetEvents::snapshot (panel);
    EXPECT_EQ (argbAt (image, 408 + 14, 200 + 7), tabFill);
    EXPECT_NE (argbAt (image, 368 + 2, 200 + 7), tabFill);
}

TEST_F (ProgPanelTest, TheListTakesClicksOnItsBackground)
{
    juce::Component page;
    page.setBounds (0, 0, 996, 584);
    page.setVisible (true);
    page.addChildComponent (panel);
    panel.showPage (0, 996, 584);
    // The panel's background takes the click, while a point at the middle height of ALL reaches
    // that button instead.
    EXPECT_EQ (page.getComponentAt (200, 560), &panel);
    EXPECT_EQ (page.getComponentAt (400, 220 + 17), &filter ("ALL"));
}
