#pragma once

#include "pages/StpSelListener.h"
#include "pages/ZonesArray.h"
#include "widgets/LCD_Comp.h"
#include "widgets/StsGrid.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

/** The multi (setup) page: the multi list, the display and the zone rows.
    Until its controls are built it holds what the editor drives (the list's
    grid and filter, the display, the listeners) and shows its name.

    Every word its grid reports goes to its StpSelListeners. Its operations
    are virtual, so tests watch what the editor asks of it. Message thread
    only. */
class StpSelClass : public juce::Component,
                    public juce::ChangeBroadcaster,
                    private juce::ChangeListener
{
public:
    static constexpr int boxWidth = 970;
    static constexpr int boxHeight = 640;

    explicit StpSelClass (MidiCntrState& engine);
    ~StpSelClass() override;

    /** Adds a listener unless it is there already. */
    void addListener (StpSelListener* listener);

    /** Lays the page box out centred in the rectangle and shows the page
        there, in front of its siblings. */
    virtual void showPage (int x, int y, int w, int h);

    StsGrid& getGrid() noexcept { return grid; }
    LCD_Comp& getDisplay() noexcept { return display; }
    ZonesArray& getZones() noexcept { return zones; }

    void paint (juce::Graphics&) override;

    /** True while the editor shows the page. */
    bool shown = false;

    /** The page's bounds before the editor parked it. */
    juce::Rectangle<int> home;

    /** The list's current filter (a GridListType and its argument). */
    int filterType = GridListType::none;
    int filterArgument = 0;

protected:
    MidiCntrState& engine;

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    int boxLeft() const noexcept { return (getWidth() - boxWidth) / 2; }

    StsGrid grid;
    LCD_Comp display { LcdMode::multi, 280, 150 };
    ZonesArray zones;
    juce::CriticalSection listenerLock;
    juce::Array<StpSelListener*> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StpSelClass)
};
