#include "pages/StpSelClass.h"

#include "engine/MidiCntrState.h"
#include "pages/SelectorPageParts.h"
#include "widgets/FeelAndLook.h"
#include "widgets/SkinDrawing.h"

namespace
{
constexpr int setupBankType = 155;

using StpSelButton = SelectorPageParts::ButtonSpec;

// In the order of their arrays.
const StpSelButton stpSelFilterButtons[] = {
    { "FACTORY", StpSelClass::factoryId, 280, 50, 60, 34, 11.0f },
    { "USER", StpSelClass::userId, 280, 90, 60, 34, 11.0f },
    { "ALL", StpSelClass::allId, 280, 10, 60, 34, 11.0f },
};

const StpSelButton stpSelKeypadButtons[] = {
    { "1", 1, 779, 17, 48, 34, 12.0f },
    { "2", 2, 839, 17, 48, 34, 12.0f },
    { "3", 3, 899, 17, 48, 34, 12.0f },
    { "4", 4, 779, 53, 48, 34, 12.0f },
    { "5", 5, 839, 53, 48, 34, 12.0f },
    { "6", 6, 899, 53, 48, 34, 12.0f },
    { "7", 7, 779, 89, 48, 34, 12.0f },
    { "8", 8, 839, 89, 48, 34, 12.0f },
    { "9", 9, 899, 89, 48, 34, 12.0f },
    { "Clear", StpSelClass::clearId, 779, 125, 48, 34, 12.0f },
    { "0", 0, 839, 125, 48, 34, 12.0f },
    { "Enter", StpSelClass::enterId, 899, 125, 48, 34, 12.0f },
    { "+", StpSelClass::stepUpId, 709, 125, 48, 34, 15.0f },
    { "-", StpSelClass::stepDownId, 653, 125, 48, 34, 15.0f },
};

// The GridListType a category filter asks for, by list mode 0 to 6; any
// other list mode lists the records of that category.
constexpr int categoryListTypeTable[] = { 5, 2, 2, 5, 2, 2, 5 };
constexpr int categoryFilterBase = 100;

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

std::unique_ptr<StsBut> makeStpSelButton (const StpSelButton& spec, stsbutListener* listener)
{
    auto button = SelectorPageParts::makeButton (spec);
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

    for (const auto& spec : stpSelKeypadButtons)
    {
        keypadButtons.push_back (makeStpSelButton (spec, this));
        addAndMakeVisible (*keypadButtons.back());
    }

    // No filter is lit until one is pressed.
    for (const auto& spec : stpSelFilterButtons)
    {
        filterButtons.push_back (makeStpSelButton (spec, this));
        addAndMakeVisible (*filterButtons.back());
    }

    display.zoom = 1.0f;
    display.setProgram (0, 0, 0, {}, {}, {}, {});
    addAndMakeVisible (display);

    zones.setBounds (zonesLeft, zonesTop, zonesWidth, zonesHeight);
    addAndMakeVisible (zones);

    grid.addChangeListener (this);
    grid.setColumnWidths ({ 40, 160 });
    grid.listWidth = 210;
    SelectorPageParts::styleList (grid);
    grid.setSize (listWidth, listHeight);
    addAndMakeVisible (grid);

    placeChildren();
}

StpSelClass::~StpSelClass()
{
    grid.removeChangeListener (this);
}

void StpSelClass::addListener (StpSelListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.addIfNotAlreadyThere (listener);
}

StsBut* StpSelClass::findButton (const juce::String& text) const
{
    return SelectorPageParts::findButton (text, { &filterButtons, &keypadButtons });
}

//==============================================================================
void StpSelClass::placeChildren()
{
    display.setBounds (displayLeft, displayTop, juce::roundToInt (displayWidth * display.zoom), juce::roundToInt (displayHeight * display.zoom));
    grid.setBounds (listLeft, listTop, listWidth, listHeight);
    listFrame = grid.getBounds();
    displayPosition = display.getPosition();

    for (const auto* group : { &filterButtons, &keypadButtons })
        for (const auto& button : *group)
            button->setBounds (button->homeBounds);

    zones.setBounds (zonesLeft, zonesTop, zonesWidth, zonesHeight);
}

void StpSelClass::showPage (int x, int y, int w, int h)
{
    shown = true;
    toFront (false);
    placeChildren();
    setVisible (shown);
    setBounds (x, y, w, h);
    repaint();
}

void StpSelClass::paint (juce::Graphics& g)
{
    if (! shown)
        return;

    g.fillAll (juce::Colour (0xff131313));
    FeelAndLook::of (engine).drawBorder (g, listFrame.getX(), listFrame.getY(), listFrame.getWidth(), listFrame.getHeight());
    drawDisplayBackdrop (g, displayPosition.x, displayPosition.y, displayWidth, displayHeight, display.getWidth(), display.getHeight());

    SelectorPageParts::paintShadows (g, { &filterButtons, &keypadButtons });
}

//==============================================================================
void StpSelClass::stsbutClicked (StsBut* button, int)
{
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
            SelectorPageParts::pressKeypad (button->getButtonId(), display, grid, filterType, filterArgument);
            return;
        }
    }
}

void StpSelClass::filterPressed (int index, int buttonId)
{
    auto& previous = *filterButtons[(size_t) litFilter];
    if (previous.lit)
        previous.setLit (false);
    filterButtons[(size_t) index]->setLit (true);
    litFilter = index;

    if (buttonId == allId)
    {
        filterType = GridListType::notEmpty;
        filterArgument = 0;
    }
    else if (buttonId < categoryFilterBase)
    {
        filterType = GridListType::bankHalf;
        filterArgument = buttonId;
    }
    else
    {
        filterType = juce::isPositiveAndBelow (listMode, (int) std::size (categoryListTypeTable)) ? categoryListTypeTable[listMode]
                                                                                                  : (int) GridListType::category;
        filterArgument = buttonId - categoryFilterBase;
    }

    grid.setContent (filterType, filterArgument);
}

//==============================================================================
void StpSelClass::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &grid)
        return;

    for (const auto word : grid.takeEvents())
    {
        // A listener may open or close pages: it is called on a copy of the
        // list, with the lock released.
        juce::Array<StpSelListener*> toTell;
        {
            const juce::ScopedLock sl (listenerLock);
            toTell = listeners;
        }
        for (int i = toTell.size(); --i >= 0;)
            toTell.getUnchecked (i)->setupSelectorEvent (word);
    }
}
