#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class StsCont;

/** How a page's controls get their backdrops. Each control handed to it
    copies the part of the page's background that lies under it, and every
    time the page draws a new background (its size or its layout changed)
    each control it holds copies its part again: a control cut once from a
    smaller page would keep the black it got for what lay past that page's
    edge, and an opaque control shows it.

    The page hands over the controls of a layout as it places them and lets
    them all go when it lays itself out anew. Message thread only. */
class ControlBackdrops
{
public:
    ControlBackdrops();
    ~ControlBackdrops();

    /** The page's background from now on; every control held is cut again. */
    void setBackground (const juce::Image& pageBackground);

    /** Cuts the control's backdrop from the background, now when there is
        one, and again at every new background (once, however often it is
        added). */
    void add (StsCont& control);

    /** Lets every control go; their backdrops stay as they are. */
    void clear();

    const juce::Image& getBackground() const noexcept { return background; }

private:
    void cut (StsCont& control) const;

    juce::Image background;
    std::vector<juce::Component::SafePointer<StsCont>> controls;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlBackdrops)
};
