/*
 * Builds the program list panel and routes its button presses. The constructor creates the program
 * bank's grid, CLOSE, and the keypad, filter and category buttons from fixed tables, then hides
 * the panel until showPage puts every button back at its home rectangle and brings the panel to
 * the front. actOnButton identifies a pressed button by which array holds it, then lights it or
 * passes it to SelectorKeypad. lightOnly and showList keep litFilter, litCategory, filterType and
 * filterArgument in step with what the grid shows. paint draws nothing until the first showPage.
 */
#include "pages/ProgPanel.h"

#include "engine/MidiCntrState.h"
#include "model/ProgramCategory.h"
#include "pages/SelectorKeypad.h"
#include "pages/SelectorPageKit.h"
#include "widgets/LCD_Comp.h"
#include "widgets/SkinDrawing.h"

namespace
{
constexpr int programBankType = 138;

constexpr int buttonBoxHeight = 20;
constexpr juce::uint32 white = 0xffffffff;
constexpr juce::uint32 organText = 0xff00abdf;
constexpr juce::uint32 backgroundFill = 0xff131313;
constexpr juce::uint32 shadowFill = 0x6c000000;

constexpr juce::Point<int> gridPosition { 30, 26 };
constexpr juce::Point<int> closePosition { 838, 518 };
constexpr int closeWidth = 60;
constexpr int closeHeight = 36;
constexpr int closeFont = 12;

// These reuse SelectorKeypad's ids so that its press switch sees the same values. Ids collide
// across groups: allId and stepDownId are both 200, and firstCategoryId equals enterId at 100.
constexpr int clearId = SelectorKeypad::clearId;
constexpr int enterId = SelectorKeypad::enterId;
constexpr int stepDownId = SelectorKeypad::stepDownId;
constexpr int stepUpId = SelectorKeypad::stepUpId;

constexpr int allId = SelectorKeypad::allId;
constexpr int firstCategoryId = SelectorKeypad::categoryBase;
// Fifteen category buttons get ids 100 to 114, and each is named by programCategoryName of its
// index.
constexpr int categoryCount = 15;

using ProgPanelButton = SelectorKeypad::ButtonRow;

// In list order; "+" comes before "-" in the list.
constexpr ProgPanelButton keypadTable[] = {
    { "1", 1, 12, 760, 17, 44, 34 },
    { "2", 2, 12, 806, 17, 44, 34 },
    { "3", 3, 12, 852, 17, 44, 34 },
    { "4", 4, 12, 760, 53, 44, 34 },
    { "5", 5, 12, 806, 53, 44, 34 },
    { "6", 6, 12, 852, 53, 44, 34 },
    { "7", 7, 12, 760, 89, 44, 34 },
    { "8", 8, 12, 806, 89, 44, 34 },
    { "9", 9, 12, 852, 89, 44, 34 },
    { "Clear", clearId, 12, 760, 125, 44, 34 },
    { "0", 0, 12, 806, 125, 44, 34 },
    { "Enter", enterId, 12, 852, 125, 44, 34 },
    { "+", stepUpId, 15, 696, 125, 44, 34 },
    { "-", stepDownId, 15, 640, 125, 44, 34 },
};

// The ids of FACTORY (0) and USER (1) become the bankHalf argument in actOnButton. ALL sits at
// index 2, and paint relies on that index.
constexpr ProgPanelButton filterTable[] = {
    { "FACTORY", 0, 11, 380, 268, 74, 34 },
    { "USER", 1, 11, 380, 316, 74, 34 },
    { "ALL", allId, 11, 380, 220, 74, 34 },
};

// Home place of the category button with the same index; visible false adds the button but keeps
// it hidden.
struct ProgPanelCategoryPlace
{
    int x, y;
    bool visible;
};

// Buttons 100 to 111; 112 to 114 are built but never placed or shown.
constexpr int categoryFont = 11;
constexpr int categoryWidth = 86;
constexpr int categoryHeight = 34;
// There are twelve entries, so buttons 12 to 14 never get bounds. Their homeBounds stay empty, and
// showPage skips them.
constexpr ProgPanelCategoryPlace categoryPlaces[] = {
    { -1000, 208, false },
    { 490, 218, true },
    { 592, 218, true },
    { 694, 218, true },
    { 490, 266, true },
    { 592, 266, true },
    { 694, 266, true },
    { 490, 314, true },
    { 592, 314, true },
    { 694, 314, true },
    { 592, 362, true },
    { 694, 362, false },
};

// The button at index 0 shows the dashed caption instead of its category name, and the button at
// index 4 is drawn in organText.
constexpr int emptyCategoryIndex = 0;
constexpr int organCategoryIndex = 4;
const char* const emptyCategoryCaption = "- - - - -";

std::unique_ptr<StsBut> makeButton (const juce::String& text, int id, float font)
{
    auto button = std::make_unique<StsBut> (text, id, false, buttonBoxHeight, font);
    button->textColour = juce::Colour (white);
    button->indicatorLamp = false;
    return button;
}

// The OwnedArray owns the button; the component only holds it as a visible child. homeBounds
// records the place that showPage restores.
void addFromTable (juce::Component& owner, juce::OwnedArray<StsBut>& list, const ProgPanelButton& desc)
{
    auto* button = list.add (makeButton (desc.text, desc.id, desc.font));
    button->homeBounds = { desc.x, desc.y, desc.w, desc.h };
    button->setBounds (button->homeBounds);
    owner.addAndMakeVisible (button);
}
} // namespace

ProgPanel::ProgPanel (MidiCntrState& owner)
    : grid (owner.model.bankForType (programBankType))
    , closeButton ("CLOSE", 0, false, buttonBoxHeight, closeFont)
{
    addChildComponent (grid);

    closeButton.textColour = juce::Colour (white);
    closeButton.setBounds (closePosition.x, closePosition.y, closeWidth, closeHeight);
    addAndMakeVisible (closeButton);

    for (const auto& desc : keypadTable)
        addFromTable (*this, keypadButtons, desc);

    for (const auto& desc : filterTable)
        addFromTable (*this, filterButtons, desc);

    // Category buttons start hidden. Only those with an entry in categoryPlaces get bounds, and
    // that entry decides whether they show.
    for (int i = 0; i < categoryCount; ++i)
    {
        auto* button = categoryButtons.add (makeButton (programCategoryName (i), firstCategoryId + i, categoryFont));
        addChildComponent (button);

        if (i < (int) std::size (categoryPlaces))
        {
            const auto& place = categoryPlaces[i];
            button->homeBounds = { place.x, place.y, categoryWidth, categoryHeight };
            button->setBounds (button->homeBounds);
            button->setVisible (place.visible);
        }
    }

    // This indexes categoryButtons directly, so it needs categoryCount to be above 4.
    categoryButtons[emptyCategoryIndex]->setText (emptyCategoryCaption);
    categoryButtons[organCategoryIndex]->textColour = juce::Colour (organText);

    grid.setColumnWidths ({ 50, 180, 0, 0 });
    // styleList runs first; only then is selectedCategoryColour set and the grid sized to
    // listWidth by listHeight.
    SelectorPageKit::styleList (grid);
    grid.selectedCategoryColour = juce::Colour (white);
    grid.setSize (listWidth, listHeight);
    grid.setVisible (true);

    // The grid is visible, but the panel stays hidden until showPage.
    setOpaque (true);
    setVisible (false);
}

ProgPanel::~ProgPanel() = default;

// The channel argument is unused. toFront(false) raises the panel without taking keyboard focus.
void ProgPanel::showPage (int, int width, int height)
{
    // The page keeps its program display in front of the list; a display
    // that is not always on top as well would fall behind it.
    shown = true;
    toFront (false);
    setAlwaysOnTop (true);

    grid.setTopLeftPosition (gridPosition);
    for (auto* list : { &filterButtons, &keypadButtons, &categoryButtons })
        for (auto* button : *list)
            if (! button->homeBounds.isEmpty())
                button->setTopLeftPosition (button->homeBounds.getPosition());

    setVisible (true);
    setBounds (0, 0, width, height);
    repaint();
}

// The array checks come before any id is read because ids repeat. For example, "-" has id 200, the
// same as allId, so reading the id first would take a step for ALL. ALL lists non-empty programs;
// FACTORY and USER list bankHalf 0 and 1.
ProgPanel::ButtonRole ProgPanel::actOnButton (const StsBut* button, LCD_Comp& display)
{
    if (const auto i = filterButtons.indexOf (button); i >= 0)
    {
        lightOnly (*filterButtons[i]);
        litFilter = i;
        const auto id = button->getButtonId();
        if (id == allId)
            showList (GridListType::notEmpty, 0);
        else
            showList (GridListType::bankHalf, id);
        return ButtonRole::filter;
    }

    if (const auto j = categoryButtons.indexOf (button); j >= 0)
    {
        lightOnly (*categoryButtons[j]);
        litCategory = j;
        // The category index is the id minus 100, so the button with id 103 lists category 3.
        showList (GridListType::category, button->getButtonId() - firstCategoryId);
        return ButtonRole::category;
    }

    if (button == &closeButton)
        return ButtonRole::close;

    if (keypadButtons.indexOf (button) < 0)
        return ButtonRole::none;

    // filterType and filterArgument are passed by reference, so Enter's switch to the notEmpty
    // list is recorded here. The lit filter is left unchanged.
    SelectorKeypad::press (button->getButtonId(), display, grid, filterType, filterArgument);
    return ButtonRole::keypad;
}

// Before any press both indexes are 0, so the first press unlights FACTORY and the dashed category
// button. At most one button across both groups ends up lit.
void ProgPanel::lightOnly (StsBut& button)
{
    filterButtons[litFilter]->setLit (false);
    categoryButtons[litCategory]->setLit (false);
    button.setLit (true);
}

// The fields are stored before setContent so they always name the list the grid was last given.
void ProgPanel::showList (int listType, int argument)
{
    filterType = listType;
    filterArgument = argument;
    grid.setContent (listType, argument);
}

void ProgPanel::mouseDown (const juce::MouseEvent&) {}

void ProgPanel::mouseDrag (const juce::MouseEvent&) {}

// Category buttons get no shadow. The labels are placed relative to ALL (index 2), USER (index 1)
// and category button 1, the first visible one, so reordering the tables moves the labels.
void ProgPanel::paint (juce::Graphics& g)
{
    if (! shown)
        return;

    g.fillAll (juce::Colour (backgroundFill));

    g.setColour (juce::Colour (shadowFill));
    for (auto* list : { &keypadButtons, &filterButtons })
        for (auto* button : *list)
            if (button->isVisible())
                drawButtonShadow (g, button->getBounds(), button->boxHeight);

    const auto& all = *filterButtons[2];
    const auto& user = *filterButtons[1];
    const auto& piano = *categoryButtons[1];
    drawTabLabel (g, user.getX() - 12, all.getY() - 20, 98, "BANK");
    drawTabLabel (g, piano.getX() - 12, piano.getY() - 20, 314, "CATEGORY");
}

// Every child has a fixed absolute place, so a resize moves nothing.
void ProgPanel::resized() {}
