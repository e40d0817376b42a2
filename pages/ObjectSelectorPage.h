#pragma once

#include "widgets/StsGrid.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class MidiCntrState;

/** The shared design of the object selector pages (keymaps, velocity
    patterns, intonation tables, shift patterns, songs, algorithms): a grid of
    one store's records, which the user picks from. Until the pages' own
    controls are built it holds what the editor drives (the list mode, the
    grid, the shown flag, the saved bounds, the event queue) and shows its
    name. Message thread only. */
class ObjectSelectorPage : public juce::Component,
                           public juce::ChangeBroadcaster,
                           private juce::ChangeListener
{
public:
    /** What tells the members apart. */
    struct Member
    {
        const char* name;
        int pageObjectType;
        int pageId;
        int parkingX;
        /** The object type of the store the grid lists; 0 for none. */
        int storeType;
    };

    static constexpr int parkingY = -3000;
    static constexpr int boxWidth = 950;

    ObjectSelectorPage (MidiCntrState& engine, const Member& member);
    ~ObjectSelectorPage() override;

    const Member& getMember() const noexcept { return member; }

    /** The opening: the list mode, a new grid over the store for the
        channel, every record that is not empty, and the number selected
        when it is listed. */
    virtual void open (int channel, int number);

    /** Lays the page out in the rectangle, shows it in front of its siblings
        and makes its page current. */
    virtual void showPage (int x, int y, int w, int h);

    /** The closing: bounds saved, hidden and parked off-screen. */
    virtual void close();

    StsGrid* getGrid() noexcept { return grid.get(); }

    void paint (juce::Graphics&) override;

    int listMode = 0;
    bool shown = false;
    juce::Rectangle<int> savedBounds;

    /** What the page reported (PanelEventWords), oldest first. */
    std::vector<juce::uint64> events;

protected:
    MidiCntrState& engine;

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    const Member member;
    std::unique_ptr<StsGrid> grid;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ObjectSelectorPage)
};
