/*
 * Builds the multi selector page from fixed tables: a keypad and three filter buttons, the multi
 * display, the zone rows and a list filled from one bank of the model. A click is routed by the
 * group that holds the pressed button: a filter lights itself and refills the list, while a keypad
 * key goes to SelectorKeypad with the display, list and filter state. placeChildren puts every
 * child at its fixed place and caches the list frame and display position that paint reads. Words
 * the list queues are passed on to listeners one at a time, the most recently added listener
 * first.
 */
#include "pages/StpSelClass.h"

#include "engine/MidiCntrState.h"
#include "pages/SelectorPageKit.h"
#include "widgets/FeelAndLook.h"
#include "widgets/SkinDrawing.h"

namespace
{
// The bank type handed to bankForType; the list shows that bank.
constexpr int setupBankType = 155;

using StpSelButton = SelectorPageKit::ButtonRow;

// In the order of their arrays.
const StpSelButton stpSelFilterButtons[] = {
    { "FACTORY", StpSelClass::factoryId, 11.0f, 280, 50, 60, 34 },
    { "USER", StpSelClass::userId, 11.0f, 280, 90, 60, 34 },
    { "ALL", StpSelClass::allId, 11.0f, 280, 10, 60, 34 },
};

// Digits carry their own value as id, so "0" and "1" share ids with FACTORY and USER;
// stsbutClicked therefore matches the pressed button by pointer.
const StpSelButton stpSelKeypadButtons[] = {
    { "1", 1, 12.0f, 779, 17, 48, 34 },
    { "2", 2, 12.0f, 839, 17, 48, 34 },
    { "3", 3, 12.0f, 899, 17, 48, 34 },
    { "4", 4, 12.0f, 779, 53, 48, 34 },
    { "5", 5, 12.0f, 839, 53, 48, 34 },
    { "6", 6, 12.0f, 899, 53, 48, 34 },
    { "7", 7, 12.0f, 779, 89, 48, 34 },
    { "8", 8, 12.0f, 839, 89, 48, 34 },
    { "9", 9, 12.0f, 899, 89, 48, 34 },
    { "Clear", StpSelClass::clearId, 12.0f, 779, 125, 48, 34 },
    { "0", 0, 12.0f, 839, 125, 48, 34 },
    { "Enter", StpSelClass::enterId, 12.0f, 899, 125, 48, 34 },
    { "+", StpSelClass::stepUpId, 15.0f, 709, 125, 48, 34 },
    { "-", StpSelClass::stepDownId, 15.0f, 653, 125, 48, 34 },
};

// The display's size at zoom 1; placeChildren scales it by the zoom, while paint gets both these
// base sizes and the display's real size.
constexpr int displayWidth = 280;
constexpr int displayHeight = 150;
constexpr int displayLeft = 350;
constexpr int displayTop = 16;

constexpr int listLeft = 24;
constexpr int listTop = 24;
constexpr int listWidth = 240;
constexpr int listHeight = 544;

constexpr int zonesLeft = 290;
constexpr int zonesTop = 174;
constexpr int zonesWidth = 670;
constexpr int zonesHeight = 460;

// The kit builds the button; only the listener is added here.
std::unique_ptr<StsBut> makeStpSelButton (const StpSelButton& desc, stsbutListener* listener)
{
    auto button = SelectorPageKit::makeButton (desc);
    button->addListener (listener);
    return button;
}
} // namespace

StpSelClass::StpSelClass (MidiCntrState& owner)
    : engine (owner)
    , grid (owner.model.bankForType (setupBankType))
    , display (LcdMode::multi, displayWidth, displayHeight)
    , zones (owner)
{
    setOpaque (true);

    for (const auto& desc : stpSelKeypadButtons)
    {
        keypadButtons.push_back (makeStpSelButton (desc, this));
        addAndMakeVisible (*keypadButtons.back());
    }

    // No filter is lit until one is pressed.
    for (const auto& desc : stpSelFilterButtons)
    {
        filterButtons.push_back (makeStpSelButton (desc, this));
        addAndMakeVisible (*filterButtons.back());
    }

    // Set before placeChildren, which multiplies by it, so the display starts at 280 x 150.
    display.zoom = 1.0f;
    // Starts on program 0 with empty values until the editor fills it.
    display.setProgram (0, 0, 0, {}, {}, {}, {});
    addAndMakeVisible (display);

    zones.setBounds (zonesLeft, zonesTop, zonesWidth, zonesHeight);
    addAndMakeVisible (zones);

    grid.addChangeListener (this);
    // The columns total 200, within the list width of 210, inside a grid 240 wide.
    grid.setColumnWidths ({ 40, 160 });
    grid.listWidth = 210;
    SelectorPageKit::styleList (grid);
    grid.setSize (listWidth, listHeight);
    addAndMakeVisible (grid);

    // Fills listFrame and displayPosition before the first paint reads them.
    placeChildren();
}

StpSelClass::~StpSelClass()
{
    // Stops the grid from calling back once destruction has begun.
    grid.removeChangeListener (this);
}

void StpSelClass::addListener (StpSelListener* listener)
{
    // The same lock guards the copy taken in changeListenerCallback.
    const juce::ScopedLock sl (listenerLock);
    listeners.addIfNotAlreadyThere (listener);
}

StsBut* StpSelClass::findButton (const juce::String& text) const
{
    // The filter group is searched before the keypad.
    return SelectorPageKit::findButton (text, { &filterButtons, &keypadButtons });
}

//==============================================================================
void StpSelClass::placeChildren()
{
    display.setBounds (displayLeft, displayTop, juce::roundToInt (displayWidth * display.zoom), juce::roundToInt (displayHeight * display.zoom));
    grid.setBounds (listLeft, listTop, listWidth, listHeight);
    // Cached for paint, which draws the border and backdrop at these places.
    listFrame = grid.getBounds();
    displayPosition = display.getPosition();

    for (const auto* group : { &filterButtons, &keypadButtons })
        for (const auto& button : *group)
            button->setBounds (button->homeBounds);

    zones.setBounds (zonesLeft, zonesTop, zonesWidth, zonesHeight);
}

void StpSelClass::showPage (int x, int y, int w, int h)
{
    setVisible (true);
    setPageBounds (x, y, w, h);
}

void StpSelClass::setPageBounds (int x, int y, int w, int h)
{
    // Children are placed first; resized does nothing, so setBounds won't move them.
    placeChildren();
    setBounds (x, y, w, h);
    repaint();
}

void StpSelClass::paint (juce::Graphics& g)
{
    if (! isVisible())
        return;

    g.fillAll (juce::Colour (0xff131313));
    FeelAndLook::of (engine).drawBorder (g, listFrame.getX(), listFrame.getY(), listFrame.getWidth(), listFrame.getHeight());
    // The display's backdrop is drawn here in the page.
    drawDisplayBackdrop (g, displayPosition.x, displayPosition.y, displayWidth, displayHeight, display.getWidth(), display.getHeight());

    // Shadows are drawn in the page's own paint, so the buttons, as children, paint over them.
    SelectorPageKit::paintShadows (g, { &filterButtons, &keypadButtons });
}

//==============================================================================
void StpSelClass::stsbutClicked (StsBut* button, int)
{
    // Index k follows stpSelFilterButtons: 0 FACTORY, 1 USER, 2 ALL.
    for (size_t k = 0; k < filterButtons.size(); ++k)
    {
        if (filterButtons[k].get() == button)
        {
            filterPressed ((int) k, button->getButtonId());
            return;
        }
    }

    for (const auto& key : keypadButtons)
    {
        if (key.get() == button)
        {
            SelectorKeypad::press (button->getButtonId(), display, grid, filterType, filterArgument);
            return;
        }
    }
}

void StpSelClass::filterPressed (int index, int buttonId)
{
    // No filter is lit at first, so the check matters: pressing ALL first finds FACTORY (index 0)
    // unlit, lights ALL and sets litFilter to 2.
    auto& previous = *filterButtons[(size_t) litFilter];
    if (previous.lit)
        previous.setLit (false);
    filterButtons[(size_t) index]->setLit (true);
    litFilter = index;

    // filterList sets filterType and filterArgument from the button id and listMode; the grid is
    // then refilled with them.
    SelectorKeypad::filterList (buttonId, listMode, filterType, filterArgument);
    grid.setContent (filterType, filterArgument);
}

//==============================================================================
void StpSelClass::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &grid)
        return;

    // A fresh copy is taken for each word, so a listener added or removed while one word is
    // delivered counts from the next word.
    for (const auto word : grid.takeEvents())
    {
        // A listener may open or close pages: it is called on a copy of the
        // list, with the lock released.
        juce::Array<StpSelListener*> toTell;
        {
            const juce::ScopedLock sl (listenerLock);
            toTell = listeners;
        }
        // Counting down delivers to the most recently added listener first.
        for (int i = toTell.size(); --i >= 0;)
            toTell.getUnchecked (i)->setupSelectorEvent (word);
    }
}
