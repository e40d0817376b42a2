#pragma once

#include "pages/SelectorPageKit.h"
#include "pages/StpSelListener.h"
#include "pages/ZonesArray.h"
#include "widgets/LCD_Comp.h"
#include "widgets/StsBut.h"
#include "widgets/StsGrid.h"
#include "widgets/stsbutListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class MidiCntrState;

/** The multi (setup) page: the list of the setup bank's multis with its
    three filters, the multi display, a keypad with steps, and the zone rows
    of the multi shown.

    The page only reports picks: every word its list queues (7 preview,
    14 commit) goes to its StpSelListeners, the last added first; the editor
    then loads the multi and fills the display and the zone rows. The page
    writes no PageId. Message thread only. */
class StpSelClass : public juce::Component,
                    public stsbutListener,
                    public juce::ChangeListener
{
public:
    /** Button ids of the keypad and filters (ids repeat across the two
        groups, so a button is found in its group before its id is read). */
    static constexpr int clearId = SelectorKeypad::clearId;
    static constexpr int enterId = SelectorKeypad::enterId;
    static constexpr int stepDownId = SelectorKeypad::stepDownId;
    static constexpr int stepUpId = SelectorKeypad::stepUpId;
    static constexpr int factoryId = 0;
    static constexpr int userId = 1;
    static constexpr int allId = 200;

    /** The PageObjectType of setups; only category filters would read it. */
    static constexpr int listMode = 114;

    explicit StpSelClass (MidiCntrState& engine);
    ~StpSelClass() override;

    /** Adds a listener unless it is there already. */
    void addListener (StpSelListener* listener);

    /** Shows the page at (x, y, w, h); which sibling lies in front is for
        its owner to say. */
    virtual void showPage (int x, int y, int w, int h);

    /** Places the page at (x, y, w, h) and its children at their fixed
        places, shown or not. */
    void setPageBounds (int x, int y, int w, int h);

    StsGrid& getGrid() noexcept { return grid; }
    LCD_Comp& getDisplay() noexcept { return display; }
    ZonesArray& getZones() noexcept { return zones; }

    /** FACTORY, USER, ALL. */
    const std::vector<std::unique_ptr<StsBut>>& getFilterButtons() const noexcept { return filterButtons; }
    /** "1" to "9", "Clear", "0", "Enter", "+", "-". */
    const std::vector<std::unique_ptr<StsBut>>& getKeypadButtons() const noexcept { return keypadButtons; }

    /** The keypad or filter button with that text, or nullptr. */
    StsBut* findButton (const juce::String& text) const;

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override;
    void resized() override {}

    void stsbutClicked (StsBut* button, int buttonId) override;

    /** Hands every word the list queued to the listeners, in order. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    //==============================================================================
    /** The page's bounds before the editor parked it. */
    juce::Rectangle<int> home;

    /** The list's current filter (a GridListType and its argument). */
    int filterType = GridListType::all;
    int filterArgument = 0;

protected:
    MidiCntrState& engine;

private:
    void filterPressed (int index, int buttonId);
    void placeChildren();

    StsGrid grid;
    LCD_Comp display;
    ZonesArray zones;

    std::vector<std::unique_ptr<StsBut>> filterButtons;
    std::vector<std::unique_ptr<StsBut>> keypadButtons;
    int litFilter = 0;

    juce::Rectangle<int> listFrame;
    juce::Point<int> displayPosition;

    juce::CriticalSection listenerLock;
    juce::Array<StpSelListener*> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StpSelClass)
};
