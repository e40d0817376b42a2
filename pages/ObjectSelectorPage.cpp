#include "pages/ObjectSelectorPage.h"

#include "engine/MidiCntrState.h"
#include "model/PanelEventWord.h"
#include "pages/SelectorKeypad.h"
#include "widgets/FeelAndLook.h"
#include "widgets/SkinDrawing.h"

#include <cstdlib>

namespace
{
constexpr juce::uint32 objectSelectorFill = 0xff191919;
constexpr juce::uint32 objectSelectorShadow = 0x6c000000;
constexpr int objectSelectorButtonBox = 20;
constexpr float objectSelectorButtonFont = 12.0f;
constexpr float objectSelectorStepFont = 15.0f;
constexpr int objectSelectorOkCode = 13;

using ObjectSelectorButton = SelectorKeypad::ButtonRow;

// EDIT and LIBRARY share an id and do nothing; LIBRARY stands outside the
// page, so only EDIT and OK are seen.
constexpr ObjectSelectorButton objectSelectorCommands[] = {
    { "EDIT", 6, objectSelectorButtonFont, 36, 44, 60, 20 },
    { "LIBRARY", 6, objectSelectorButtonFont, -1000, 30, 60, 36 },
    { "OK", 0, objectSelectorButtonFont, 820, 518, 60, 20 },
};

// In list order: the digits in three columns, then the steps.
constexpr ObjectSelectorButton objectSelectorKeypad[] = {
    { "1", 1, objectSelectorButtonFont, 784, 28, 44, 34 },
    { "2", 2, objectSelectorButtonFont, 830, 28, 44, 34 },
    { "3", 3, objectSelectorButtonFont, 876, 28, 44, 34 },
    { "4", 4, objectSelectorButtonFont, 784, 64, 44, 34 },
    { "5", 5, objectSelectorButtonFont, 830, 64, 44, 34 },
    { "6", 6, objectSelectorButtonFont, 876, 64, 44, 34 },
    { "7", 7, objectSelectorButtonFont, 784, 100, 44, 34 },
    { "8", 8, objectSelectorButtonFont, 830, 100, 44, 34 },
    { "9", 9, objectSelectorButtonFont, 876, 100, 44, 34 },
    { "Clear", SelectorKeypad::clearId, objectSelectorButtonFont, 784, 136, 44, 34 },
    { "0", 0, objectSelectorButtonFont, 830, 136, 44, 34 },
    { "Enter", SelectorKeypad::enterId, objectSelectorButtonFont, 876, 136, 44, 34 },
    { "", SelectorKeypad::stepDownId, objectSelectorStepFont, 654, 136, 40, 34 },
    { "", SelectorKeypad::stepUpId, objectSelectorStepFont, 714, 136, 40, 34 },
};

// The hidden filters the constructor makes before its ALL: bank halves 0 and
// 1, and ids that list nothing.
constexpr int objectSelectorPlainFilters = 20;
constexpr int objectSelectorSpareFilters[] = { 25, 32, 33 };
constexpr int objectSelectorBlankFilterId = 25;

// What the first opening shows of the filters.
const juce::Rectangle<int> objectSelectorBlankPlace { 426, 28, 54, 34 };
const juce::Rectangle<int> objectSelectorAllPlace { 370, 136, 54, 34 };

const juce::Rectangle<int> objectSelectorKnobPlace { 654, 30, 120, 120 };
constexpr int objectSelectorGridX = 30;
constexpr int objectSelectorGridY = 132;
constexpr int objectSelectorGridWidth = 274;
constexpr int objectSelectorGridHeight = 476;
// The framed box's bottom edge, which the grid must not run over.
constexpr int objectSelectorBoxEdge = 16;
constexpr int objectSelectorBackdropWidth = 320;
constexpr int objectSelectorBackdropHeight = 84;

// The display is asked for more; the plain mode keeps its own size.
constexpr int objectSelectorDisplayAskedWidth = 212;
constexpr int objectSelectorDisplayAskedHeight = 103;

std::unique_ptr<StsBut> makeObjectSelectorButton (const ObjectSelectorButton& desc)
{
    auto button = std::make_unique<StsBut> (desc.text, desc.id, false, objectSelectorButtonBox, desc.font);
    button->homeBounds = { desc.x, desc.y, desc.w, desc.h };
    button->setBounds (button->homeBounds);
    return button;
}
} // namespace

ObjectSelectorPage::ObjectSelectorPage (MidiCntrState& owner, const Member& m)
    : engine (owner)
    , member (m)
{
    setOpaque (true);

    for (const auto& desc : objectSelectorCommands)
    {
        auto* button = commandButtons.add (makeObjectSelectorButton (desc));
        addAndMakeVisible (button);
        button->addListener (this);
    }
    editButton = commandButtons[0];
    libraryButton = commandButtons[1];
    okButton = commandButtons[2];

    knob = std::make_unique<BigKnob>();
    addAndMakeVisible (*knob);
    knob->addChangeListener (this);
    knob->setBounds (objectSelectorKnobPlace);

    // The framed box's images are fetched at the first paint, not here: a
    // host that only scans the plug-in must decode nothing.

    for (const auto& desc : objectSelectorKeypad)
    {
        auto* button = keypadButtons.add (makeObjectSelectorButton (desc));
        button->addListener (this);
        addAndMakeVisible (button);
    }

    for (int id = 0; id < objectSelectorPlainFilters; ++id)
        addFilterButton ({}, id, objectSelectorButtonBox);
    for (const auto id : objectSelectorSpareFilters)
        addFilterButton ({}, id, objectSelectorButtonBox);
    if (member.categoryBoxHeight > 0)
        for (int i = 0; i < categoryCount; ++i)
            addFilterButton ({}, SelectorKeypad::categoryBase + i, member.categoryBoxHeight);
    addFilterButton ("ALL", SelectorKeypad::allId, member.categoryBoxHeight > 0 ? member.categoryBoxHeight : objectSelectorButtonBox);

    display = std::make_unique<LCD_Comp> (LcdMode::plain, objectSelectorDisplayAskedWidth, objectSelectorDisplayAskedHeight);
    addChildComponent (*display);
}

ObjectSelectorPage::~ObjectSelectorPage()
{
    // The lists first, each from its last entry, then the other children,
    // the last added first.
    keypadButtons.clear();
    filterButtons.clear();
    commandButtons.clear();

    if (grid != nullptr)
        grid->removeChangeListener (this);
    grid.reset();
    display.reset();
    knob->removeChangeListener (this);
    knob.reset();
}

void ObjectSelectorPage::addFilterButton (const juce::String& text, int id, int buttonBoxHeight)
{
    auto* button = filterButtons.add (std::make_unique<StsBut> (text, id, false, buttonBoxHeight, objectSelectorButtonFont));
    addChildComponent (button);
    button->addListener (this);
}

//==============================================================================
void ObjectSelectorPage::open (int channel, int number)
{
    listMode = member.pageObjectType;

    if (grid != nullptr)
    {
        grid->removeChangeListener (this);
        removeChildComponent (grid.get());
        grid.reset();
    }
    grid = std::make_unique<StsGrid> (engine.model.bankForType (member.storeType));
    addChildComponent (*grid);

    // Each opening once added another blank filter and another ALL; the
    // first opening's pair is enough, so the list keeps its length. The
    // blank one shown is the first filter (the lower bank half).
    if (! openedBefore)
    {
        openedBefore = true;
        addFilterButton ({}, objectSelectorBlankFilterId, objectSelectorButtonBox);
        auto& blank = *filterButtons.getFirst();
        blank.homeBounds = objectSelectorBlankPlace;
        blank.setVisible (true);

        addFilterButton ("ALL", SelectorKeypad::allId, objectSelectorButtonBox);
        auto& all = *filterButtons.getLast();
        all.homeBounds = objectSelectorAllPlace;
        all.setVisible (true);
    }

    grid->setColumnWidths ({ 50, 180, 0, 0 });
    grid->columnCount = 2;
    grid->rowHeight = 34;
    grid->numberFontHeight = 14;
    grid->nameFontHeight = 15;
    grid->categoryFontHeight = 11;
    grid->rowFill = juce::Colours::transparentBlack;
    grid->selectedRowFill = juce::Colour (0x22606060);
    grid->furtherFills[0] = juce::Colour (0x11303030);
    grid->furtherFills[1] = juce::Colour (0x11050505);
    grid->numberColour = juce::Colour (0xffaaaaaa);
    grid->nameColour = juce::Colour (0xffcccccc);
    grid->categoryColour = juce::Colour (0xffbbbbbb);
    grid->selectedNumberColour = juce::Colour (0xffeeeeee);
    grid->selectedNameColour = juce::Colour (0xffffffff);
    grid->selectedCategoryColour = juce::Colour (0xffffffff);
    grid->setBounds (0, 0, objectSelectorGridWidth, objectSelectorGridHeight);
    grid->setVisible (true);

    display->setProgram (0, 0, 0, "Nam", {}, {}, {});
    display->offsetX = 0;
    display->offsetY = 0;
    display->zoom = 1.0f;
    display->setSize (display->getBaseWidth(), display->getBaseHeight());
    display->setVisible (true);

    grid->addChangeListener (this);
    grid->subId = channel;
    grid->gridId = member.gridId >= 0 ? member.gridId : listMode;
    listType = GridListType::notEmpty;
    listArgument = 0;
    grid->setContent (listType, listArgument);
    grid->selectByKey (number, false);
}

void ObjectSelectorPage::placeInBox (juce::Component& child, juce::Rectangle<int> inBox)
{
    child.setBounds (inBox.translated (box.getX(), box.getY()));
}

void ObjectSelectorPage::showPage (int x, int y, int w, int h)
{
    setVisible (true);
    setPageBounds (x, y, w, h);
}

void ObjectSelectorPage::setPageBounds (int x, int y, int w, int h)
{
    // The box never reaches below the page, and the grid ends inside it: at
    // its full height the grid would stick out 10 px under the box, and in
    // the editor's own page area the box's bottom edge would be cut off.
    box = { (w - boxWidth) / 2, 0, boxWidth, juce::jmin (boxHeight, h) };

    placeInBox (*display, { member.displayX + display->offsetX, member.displayY + display->offsetY,
                            juce::roundToInt ((float) display->getBaseWidth() * display->zoom),
                            juce::roundToInt ((float) display->getBaseHeight() * display->zoom) });
    displayFrame = { display->getX(), display->getY(), objectSelectorBackdropWidth, objectSelectorBackdropHeight };

    if (grid != nullptr)
    {
        const int gridHeight = juce::jlimit (0, objectSelectorGridHeight, box.getHeight() - objectSelectorGridY - objectSelectorBoxEdge);
        placeInBox (*grid, { objectSelectorGridX, objectSelectorGridY, grid->getWidth(), gridHeight });
        gridFrame = grid->getBounds();
    }

    placeInBox (*knob, objectSelectorKnobPlace);

    // Hidden filters have no place of their own: they sit at the box's
    // corner, 0 x 0.
    for (auto* list : { &filterButtons, &keypadButtons, &commandButtons })
        for (auto* button : *list)
            placeInBox (*button, button->homeBounds);

    setBounds (x, y, w, h);
    backgroundStale = true;
    repaint();
}

void ObjectSelectorPage::close()
{
    savedBounds = getBounds();
    setVisible (false);
    setBounds (member.parkingX, parkingY, parkedSize, parkedSize);
}

//==============================================================================
void ObjectSelectorPage::renderBackground()
{
    background = juce::Image (juce::Image::RGB, juce::jmax (1, getWidth()), juce::jmax (1, getHeight()), false);
    juce::Graphics g (background);

    g.fillAll (juce::Colour (objectSelectorFill));
    auto& skin = FeelAndLook::of (engine);
    skin.drawFramedBox (g, box.getX(), box.getY(), box.getWidth(), box.getHeight());
    if (grid != nullptr)
        skin.drawBorder (g, gridFrame.getX(), gridFrame.getY(), gridFrame.getWidth(), gridFrame.getHeight());
    drawDisplayBackdrop (g, displayFrame.getX(), displayFrame.getY(), displayFrame.getWidth(), displayFrame.getHeight(),
                         display->getBaseWidth(), display->getBaseHeight());

    g.setColour (juce::Colour (objectSelectorShadow));
    for (auto* list : { &filterButtons, &commandButtons, &keypadButtons })
        for (auto* button : *list)
            if (button->isVisible())
                drawButtonShadow (g, button->getBounds(), button->boxHeight);

    backgroundStale = false;
}

void ObjectSelectorPage::paint (juce::Graphics& g)
{
    if (! isVisible())
        return;

    if (backgroundStale || background.getWidth() != getWidth() || background.getHeight() != getHeight())
        renderBackground();
    g.drawImageAt (background, 0, 0);
}

//==============================================================================
void ObjectSelectorPage::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (grid != nullptr && source == grid.get())
    {
        for (const auto word : grid->takeEvents())
            events.push_back (word);
        sendChangeMessage();
    }
    else if (source == knob.get())
    {
        // The knob's messages merge: a fast drag turns it several steps
        // before one arrives. Every turn since the last one is applied, each
        // as a step of its own, so the list follows the pointer.
        const int turns = knob->getTurns();
        const int pending = turns - knobTurnsApplied;
        knobTurnsApplied = turns;

        if (grid != nullptr)
            for (int i = 0; i < std::abs (pending); ++i)
                grid->moveSelection (pending > 0 ? 1 : -1);
    }
}

void ObjectSelectorPage::stsbutClicked (StsBut* button, int)
{
    if (const auto index = filterButtons.indexOf (button); index >= 0)
    {
        filterPressed (index);
        return;
    }

    if (keypadButtons.contains (button))
    {
        if (grid != nullptr)
            SelectorKeypad::press (button->getButtonId(), *display, *grid, listType, listArgument);
        return;
    }

    if (button == okButton)
    {
        events.push_back (PanelEventWord::make (objectSelectorOkCode, 0, 0, 0));
        sendChangeMessage();
    }
}

void ObjectSelectorPage::filterPressed (int index)
{
    auto& previous = *filterButtons[litFilter];
    if (previous.lit)
        previous.setLit (false);
    litFilter = index;

    auto& pressed = *filterButtons[index];
    if (! pressed.lit)
        pressed.setLit (true);

    SelectorKeypad::filterList (pressed.getButtonId(), listMode, listType, listArgument);
    if (grid != nullptr)
        grid->setContent (listType, listArgument);
}
