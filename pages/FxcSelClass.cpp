/*
 * Builds and runs the effect-chain selector page. The constructor creates a chain display, a
 * keypad, category filters, ALL, SELECT NONE and CLOSE, each at its home position, and makeList
 * replaces the list over the chain bank at each opening. setPageBounds centres a fixed box in the
 * page and shifts every child by the box's x, then resized places CLOSE. Button clicks are routed
 * by the group that holds the pressed button, since ids repeat across groups. Words the list
 * queues, and CLOSE's own word, are appended to `events` and announced with the page's change
 * message.
 */
#include "pages/FxcSelClass.h"

#include "engine/MidiCntrState.h"
#include "model/FxChainCategory.h"
#include "model/PanelEventWord.h"
#include "pages/SelectorPageKit.h"
#include "params/ParameterTable.h"
#include "widgets/FeelAndLook.h"
#include "widgets/SkinDrawing.h"

namespace
{
// The bank type that both the list and the shown chain's name are read from.
constexpr int fxcSelChainBankType = 156;

using FxcSelButton = SelectorPageKit::ButtonRow;

// Home positions inside the page box, in the order of their arrays.
const FxcSelButton fxcSelKeypadButtons[] = {
    { "1", 1, 12.0f, 745, 28, 45, 34 },
    { "2", 2, 12.0f, 802, 28, 45, 34 },
    { "3", 3, 12.0f, 859, 28, 45, 34 },
    { "4", 4, 12.0f, 745, 64, 45, 34 },
    { "5", 5, 12.0f, 802, 64, 45, 34 },
    { "6", 6, 12.0f, 859, 64, 45, 34 },
    { "7", 7, 12.0f, 745, 100, 45, 34 },
    { "8", 8, 12.0f, 802, 100, 45, 34 },
    { "9", 9, 12.0f, 859, 100, 45, 34 },
    { "Clear", FxcSelClass::clearId, 12.0f, 745, 136, 45, 34 },
    { "0", 0, 12.0f, 802, 136, 45, 34 },
    { "Enter", FxcSelClass::enterId, 12.0f, 859, 136, 45, 34 },
    { "+", FxcSelClass::stepUpId, 15.0f, 675, 100, 45, 34 },
    { "-", FxcSelClass::stepDownId, 15.0f, 675, 64, 45, 34 },
};

// CLOSE is made 60 x 20 here; resized() moves it and makes it 60 x 36.
const FxcSelButton fxcSelOtherButtons[] = {
    { "CLOSE", 0, 12.0f, 790, 500, 60, 20 },
    // Below the category buttons: at y 410 it would sit on the last row's
    // first button.
    { "SELECT NONE", 0, 12.0f, 370, 480, 100, 20 },
};

// Indexes into otherButtons, matching the order of fxcSelOtherButtons.
constexpr size_t fxcSelCloseIndex = 0;
constexpr size_t fxcSelNoneIndex = 1;

// The first one is shown but never reports a press.
const char* const fxcSelCategoryTexts[] = { "------", "Reverb", "Chorus", "Flanger", "Phaser", "Tremolo",
                                            "Panner", "Organ", "Delay", "Echo", "Distortion", "Compressor",
                                            "Enhancer", "Filter", "Drums", "Pitcher", "Guitar", "EQ" };

// Category k sits in column k % 6 and row k / 6: k 7, "Organ", lands at x 370 + 84 = 454, y 300 +
// 60 = 360; the last row, k 12..17, spans y 420 to 456.
constexpr int fxcSelCategoryLeft = 370;
constexpr int fxcSelCategoryTop = 300;
constexpr int fxcSelCategoryStepX = 84;
constexpr int fxcSelCategoryStepY = 60;
constexpr int fxcSelCategoriesPerRow = 6;
constexpr int fxcSelCategoryWidth = 72;
constexpr int fxcSelCategoryHeight = 36;
// ALL sits above the category grid, with an id outside the 100..117 range that the 18 categories
// take.
const FxcSelButton fxcSelAllButton { "ALL", FxcSelClass::allId, 12.0f, 370, 242, 68, 34 };

constexpr int fxcSelDisplayWidth = 212;
constexpr int fxcSelDisplayHeight = 103;
constexpr int fxcSelDisplayLeft = 404;
constexpr int fxcSelDisplayTop = 44;
constexpr int fxcSelBackdropWidth = 280;
constexpr int fxcSelBackdropHeight = 150;

constexpr int fxcSelListLeft = 36;
constexpr int fxcSelListTop = 36;
constexpr int fxcSelListWidth = 274;
constexpr int fxcSelListHeight = 510;

constexpr int fxcSelCloseRight = 80;
constexpr int fxcSelCloseBottom = 70;
constexpr int fxcSelCloseWidth = 60;
constexpr int fxcSelCloseHeight = 36;

// In a page taller than the box CLOSE stays where the first size puts it,
// inside the box's frame.
constexpr int fxcSelCloseLowest = FxcSelClass::boxHeight - 64;

/** The category list a button's text names; "EQ" and any text that names
    no category give the last one. */
int fxcSelCategoryOfText (const juce::String& text)
{
    // Compares the text with each category name below eq, in order; the first match wins.
    for (int category = 0; category < FxChainCategory::eq; ++category)
        if (FxChainCategory::getName (category) == text)
            return category;
    return FxChainCategory::eq;
}

bool fxcSelIsChainSlot (int mode) noexcept
{
    return mode == MixerRow::insertChain || mode == MixerRow::aux1Chain || mode == MixerRow::aux2Chain;
}

juce::String fxcSelSlotName (int slot)
{
    // The leading spaces separate the slot from the channel in the caption, as in "Ch. 3
    // Insert".
    switch (slot)
    {
        case MixerRow::insertChain:
            return "   Insert";
        case MixerRow::aux1Chain:
            return "   AUX 1";
        case MixerRow::aux2Chain:
            return "   AUX 2";
        default:
            return {};
    }
}
} // namespace

FxcSelClass::FxcSelClass (MidiCntrState& owner)
    : engine (owner)
    , display (LcdMode::effectChain, fxcSelDisplayWidth, fxcSelDisplayHeight)
{
    setOpaque (true);

    display.zoom = 1.0f;
    // Shows chain 0 with no texts until showChain is first called.
    display.setProgram (0, 0, 0, {}, {}, {}, {});
    addAndMakeVisible (display);

    // Each button is built at its home bounds; placeChildren later shifts those by the box's x.
    for (const auto& desc : fxcSelKeypadButtons)
    {
        keypadButtons.push_back (SelectorPageKit::makeButton (desc));
        keypadButtons.back()->addListener (this);
        addAndMakeVisible (*keypadButtons.back());
    }

    for (const auto& desc : fxcSelOtherButtons)
    {
        otherButtons.push_back (SelectorPageKit::makeButton (desc));
        otherButtons.back()->addListener (this);
        addAndMakeVisible (*otherButtons.back());
    }

    // Category ids run up from firstCategoryId, so filterPressed recovers k as the id minus 100.
    for (int k = 0; k < (int) std::size (fxcSelCategoryTexts); ++k)
    {
        const FxcSelButton desc { fxcSelCategoryTexts[k],
                                  firstCategoryId + k,
                                  12.0f,
                                  fxcSelCategoryLeft + fxcSelCategoryStepX * (k % fxcSelCategoriesPerRow),
                                  fxcSelCategoryTop + fxcSelCategoryStepY * (k / fxcSelCategoriesPerRow),
                                  fxcSelCategoryWidth,
                                  fxcSelCategoryHeight };
        filterButtons.push_back (SelectorPageKit::makeButton (desc));
    }
    // ALL is appended last, after the 18 categories.
    filterButtons.push_back (SelectorPageKit::makeButton (fxcSelAllButton));

    for (size_t i = 0; i < filterButtons.size(); ++i)
    {
        // Index 0 is given no listener; that is what keeps the first category silent.
        if (i > 0)
            filterButtons[i]->addListener (this);
        addAndMakeVisible (*filterButtons[i]);
    }
}

FxcSelClass::~FxcSelClass()
{
    // No list exists if makeList was never called.
    if (grid != nullptr)
        grid->removeChangeListener (this);
}

StsBut* FxcSelClass::findButton (const juce::String& text) const
{
    return SelectorPageKit::findButton (text, { &filterButtons, &keypadButtons, &otherButtons });
}

//==============================================================================
void FxcSelClass::makeList (int newChannel, int newSlotKind)
{
    // Category filters later read listMode to choose between the chains' own lists and
    // SelectorKeypad::filterList.
    listMode = newSlotKind;

    // The previous list is detached and removed before the assignment below destroys it.
    if (grid != nullptr)
    {
        grid->removeChangeListener (this);
        removeChildComponent (grid.get());
    }

    grid = std::make_unique<StsGrid> (engine.model.bankForType (fxcSelChainBankType));
    grid->setColumnWidths ({ 50, 180 });
    SelectorPageKit::styleList (*grid);
    // Made at the origin; placeChildren moves it into the page box when the page is laid out.
    grid->setBounds (0, 0, fxcSelListWidth, fxcSelListHeight);
    addAndMakeVisible (*grid);
    grid->addChangeListener (this);

    // The channel and slot kind travel with the list as its subId and gridId.
    grid->subId = newChannel;
    grid->gridId = newSlotKind;
    // Every opening starts from the unfiltered list of non-empty chains, whatever filter the last
    // opening left.
    filterType = GridListType::notEmpty;
    filterArgument = 0;
    grid->setContent (filterType, filterArgument);
}

void FxcSelClass::placeChildren()
{
    // Children are offset only by the box's x, because setPageBounds always puts the box's top at
    // 0.
    display.setBounds (pageBox.getX() + fxcSelDisplayLeft, fxcSelDisplayTop, fxcSelDisplayWidth, fxcSelDisplayHeight);
    displayPosition = display.getPosition();

    const juce::Rectangle<int> listBounds (pageBox.getX() + fxcSelListLeft, fxcSelListTop, fxcSelListWidth, fxcSelListHeight);
    if (grid != nullptr)
        grid->setBounds (listBounds);
    // The frame is kept even with no list, so paint can still draw its border.
    listFrame = listBounds;

    for (const auto* group : { &filterButtons, &keypadButtons, &otherButtons })
        for (const auto& button : *group)
            button->setBounds (button->homeBounds.translated (pageBox.getX(), 0));
}

void FxcSelClass::showPage (int newChannel, int newSlotKind, int x, int y, int w, int h, int chainId)
{
    // Channel and slot are stored before showChain runs, because its check would otherwise compare
    // against the previous opening's values.
    channel = newChannel;
    slotKind = newSlotKind;
    chain = chainId;
    showChain (newChannel, newSlotKind, chainId);

    setVisible (true);
    setPageBounds (x, y, w, h);
}

void FxcSelClass::setPageBounds (int x, int y, int w, int h)
{
    // The box is centred across the width: a 1200-pixel page puts it at x 95, and a page narrower
    // than 1010 gives a negative x.
    pageBox = { (w - boxWidth) / 2, 0, boxWidth, boxHeight };
    placeChildren();
    // Children are placed before setBounds, so a resized call caused by a size change already sees
    // the new box.
    setBounds (x, y, w, h);
    resized(); // CLOSE moves with the box even when the size is unchanged
    repaint();
}

void FxcSelClass::resized()
{
    auto& close = *otherButtons[fxcSelCloseIndex];
    // CLOSE sits 70 above the page's bottom but no lower than 576: at height 640 it goes to 570,
    // at 800 it stays at 576; its x is 80 left of the box's right, so 1025 for a box at 95.
    const int y = juce::jmin (getHeight() - fxcSelCloseBottom, fxcSelCloseLowest);
    close.setBounds (pageBox.getRight() - fxcSelCloseRight, pageBox.getY() + y, fxcSelCloseWidth, fxcSelCloseHeight);
}

void FxcSelClass::showChain (int forChannel, int forSlotKind, int chainId)
{
    // The chain is stored even for another channel or slot, though the display is then left
    // unchanged.
    chain = chainId;

    if (forChannel != channel || forSlotKind != slotKind)
        return;

    // Channel 2 in the insert slot gives "Ch. 3   Insert"; other slot kinds get no caption.
    const auto caption = fxcSelIsChainSlot (forSlotKind) ? "Ch. " + juce::String (forChannel + 1) + fxcSelSlotName (forSlotKind)
                                                         : juce::String();
    const auto* bank = engine.model.bankForType (fxcSelChainBankType);
    // With no bank, the chain is shown with an empty name.
    const auto name = bank != nullptr ? bank->getRecordName (chainId) : juce::String();
    display.setProgram (chainId, 0, 0, name, {}, caption, {});
}

//==============================================================================
void FxcSelClass::paint (juce::Graphics& g)
{
    // An invisible page paints nothing, not even its background.
    if (! isVisible())
        return;

    g.fillAll (juce::Colour (0xff191919));
    auto& skin = FeelAndLook::of (engine);
    skin.drawFramedBox (g, pageBox.getX(), pageBox.getY(), pageBox.getWidth(), pageBox.getHeight());
    skin.drawBorder (g, listFrame.getX(), listFrame.getY(), listFrame.getWidth(), listFrame.getHeight());
    drawDisplayBackdrop (g, displayPosition.x, displayPosition.y, fxcSelBackdropWidth, fxcSelBackdropHeight, fxcSelDisplayWidth,
                         fxcSelDisplayHeight);

    SelectorPageKit::paintShadows (g, { &filterButtons, &otherButtons, &keypadButtons });
}

//==============================================================================
void FxcSelClass::stsbutClicked (StsBut* button, int)
{
    // Groups are searched by pointer, filters first, because the same id can stand for buttons in
    // different groups.
    for (size_t k = 0; k < filterButtons.size(); ++k)
    {
        if (filterButtons[k].get() == button)
        {
            filterPressed (k, button->getButtonId());
            return;
        }
    }

    for (const auto& key : keypadButtons)
    {
        if (key.get() == button)
        {
            keypadPressed (button->getButtonId());
            return;
        }
    }

    if (button == otherButtons[fxcSelCloseIndex].get())
        queueClose();
    else if (button == otherButtons[fxcSelNoneIndex].get())
        selectNone();
}

void FxcSelClass::filterPressed (size_t index, int buttonId)
{
    // Only one filter is lit at a time; litFilter starts at 0, the silent first category.
    auto& previous = *filterButtons[litFilter];
    if (previous.lit)
        previous.setLit (false);
    filterButtons[index]->setLit (true);
    litFilter = index;

    // The lit state changes even before a list exists.
    if (grid == nullptr)
        return;

    // Reverb, id 101, gives category 1.
    const int category = buttonId - firstCategoryId;

    if (buttonId == allId)
    {
        filterType = GridListType::notEmpty;
        filterArgument = 0;
        grid->setContent (filterType, filterArgument);
    }
    else if (category > 0 && category < (int) std::size (fxcSelCategoryTexts))
    {
        if (fxcSelIsChainSlot (listMode))
        {
            // The chains' own category lists, built once for the bank; the
            // remembered filter stays what it was.
            auto& chains = *engine.model.fxChainBank;
            chains.buildCategoryLists();
            // The button's text, not its position, picks the chains' list.
            const auto list = chains.getCategoryList (fxcSelCategoryOfText (filterButtons[index]->getText()));
            grid->showRecords (std::vector<int> (list.begin(), list.end()));
        }
        else
        {
            // For other slot kinds, SelectorKeypad turns the id and the list mode into a new
            // remembered filter, which the list then shows.
            SelectorKeypad::filterList (buttonId, listMode, filterType, filterArgument);
            grid->setContent (filterType, filterArgument);
        }
    }
    else if (buttonId < clearId + 1)
    {
        // Any other id up to clearId lists the bank half that the id names, and that becomes the
        // remembered filter.
        filterType = GridListType::bankHalf;
        filterArgument = buttonId;
        grid->setContent (filterType, filterArgument);
    }
}

void FxcSelClass::keypadPressed (int buttonId)
{
    // Nothing happens before a list exists; SelectorKeypad is handed the display, the list and the
    // remembered filter.
    if (grid != nullptr)
        SelectorKeypad::press (buttonId, display, *grid, filterType, filterArgument);
}

void FxcSelClass::selectNone()
{
    if (grid == nullptr)
        return;

    // "No chain" goes out as record 0; the list's own choice stays.
    const int kept = grid->selectedRecord;
    grid->selectedRecord = 0;
    grid->postEvent (7);
    grid->selectedRecord = kept;
}

void FxcSelClass::queueClose()
{
    // CLOSE carries no channel, slot or chain: code 13 with zero fields.
    events.push_back (PanelEventWord::make (13, 0, 0, 0));
    sendChangeMessage();
}

void FxcSelClass::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Only the current list's messages are forwarded; messages from any other broadcaster are
    // ignored.
    if (grid == nullptr || source != grid.get())
        return;

    for (const auto word : grid->takeEvents())
        events.push_back (word);
    sendChangeMessage();
}
