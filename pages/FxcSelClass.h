#pragma once

#include "pages/SelectorPageKit.h"
#include "widgets/LCD_Comp.h"
#include "widgets/StsBut.h"
#include "widgets/StsGrid.h"
#include "widgets/stsbutListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class MidiCntrState;

/** The effect-chain selector: the chains of the bank for one channel's
    insert, AUX 1 or AUX 2 slot, with a chain display, a keypad with steps,
    17 category filters, ALL, SELECT NONE and CLOSE.

    The editor makes a new page (and a new list) at every opening and
    deletes it at every closing, so nothing of it survives between openings.
    Every pick is a PanelEventWord in `events`, announced by the page's
    change message: 7 preview, 14 commit (both from the list, with the slot,
    the channel and the chain), 13 from CLOSE. Operations the editor drives
    are virtual, so tests watch what the editor asks of it. Message thread
    only. */
class FxcSelClass : public juce::Component,
                    public juce::ChangeBroadcaster,
                    public juce::ChangeListener,
                    public stsbutListener
{
public:
    static constexpr int pageId = 117;
    static constexpr int parkingX = -3200;
    static constexpr int parkingY = -3000;

    /** Button ids (ids repeat across the groups, so a button is found in
        its group before its id is read). */
    static constexpr int clearId = SelectorKeypad::clearId;
    static constexpr int enterId = SelectorKeypad::enterId;
    static constexpr int stepDownId = SelectorKeypad::stepDownId;
    static constexpr int stepUpId = SelectorKeypad::stepUpId;
    static constexpr int allId = 200;
    static constexpr int firstCategoryId = 100;

    /** The page box, centred in the page's width. */
    static constexpr int boxWidth = 1010;
    static constexpr int boxHeight = 640;

    explicit FxcSelClass (MidiCntrState& engine);
    ~FxcSelClass() override;

    /** The opening's list: made anew over the chain bank for a channel and
        slot, every chain that is not empty, nothing selected. The slot
        becomes the list mode. */
    void makeList (int channel, int slotKind);

    /** Stores what it shows, shows the chain and shows the page laid out in
        the rectangle; which sibling lies in front, and which page is
        current, is for its owner to say. */
    virtual void showPage (int channel, int slotKind, int x, int y, int w, int h, int chainId);

    /** Places the page in the rectangle and the children in the page box,
        shown or not; the display and a typed number stay as they are. */
    void setPageBounds (int x, int y, int w, int h);

    /** Stores the chain; shows it (number, name, and the channel and slot
        as the display's undrawn third text) when channel and slot are the
        page's own. Ends a typed number. */
    virtual void showChain (int channel, int slotKind, int chainId);

    StsGrid* getGrid() noexcept { return grid.get(); }
    LCD_Comp& getDisplay() noexcept { return display; }
    int getChannel() const noexcept { return channel; }
    int getSlotKind() const noexcept { return slotKind; }
    int getChain() const noexcept { return chain; }
    juce::Rectangle<int> getPageBox() const noexcept { return pageBox; }

    /** The 18 category buttons, then ALL. */
    const std::vector<std::unique_ptr<StsBut>>& getFilterButtons() const noexcept { return filterButtons; }
    /** "1" to "9", "Clear", "0", "Enter", "+", "-". */
    const std::vector<std::unique_ptr<StsBut>>& getKeypadButtons() const noexcept { return keypadButtons; }
    /** CLOSE, SELECT NONE. */
    const std::vector<std::unique_ptr<StsBut>>& getOtherButtons() const noexcept { return otherButtons; }

    /** The button with that text, or nullptr. */
    StsBut* findButton (const juce::String& text) const;

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override;
    void resized() override;

    void stsbutClicked (StsBut* button, int buttonId) override;

    /** Moves every word the list queued, in order, into `events` and
        announces them. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    //==============================================================================
    /** The slot kind the opener set; category filters read it. */
    int listMode = 0;

    /** What the page reported (PanelEventWords), oldest first. */
    std::vector<juce::uint64> events;

    /** The list's remembered filter (a GridListType and its argument). A
        category filter lists its chains without changing it. */
    int filterType = GridListType::notEmpty;
    int filterArgument = 0;

protected:
    MidiCntrState& engine;

private:
    void filterPressed (size_t index, int buttonId);
    void keypadPressed (int buttonId);
    void selectNone();
    void queueClose();
    void placeChildren();

    std::unique_ptr<StsGrid> grid;
    LCD_Comp display;

    std::vector<std::unique_ptr<StsBut>> filterButtons;
    std::vector<std::unique_ptr<StsBut>> keypadButtons;
    std::vector<std::unique_ptr<StsBut>> otherButtons;
    size_t litFilter = 0;

    juce::Rectangle<int> pageBox;
    juce::Rectangle<int> listFrame;
    juce::Point<int> displayPosition;

    int channel = 0;
    int slotKind = 0;
    int chain = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxcSelClass)
};
