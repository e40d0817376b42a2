#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class PianoKey;

/** The transparent layer over the key pad that takes the mouse for all the
    keys: a press plays the key under the pointer, a drag moves the note from
    key to key, and letting go releases every sounding key. */
class KeyOverlay : public juce::Component
{
public:
    /** The keys in index order (not owned; the pad owns them). */
    explicit KeyOverlay (std::vector<PianoKey*> keys);
    ~KeyOverlay() override;

    /** The key index at a point in the pad, or -1 for none. Above the black
        keys' bottom a key is hit from its upper-zone left edge on; below it
        only the white keys count. */
    int keyAt (int x, int y) const;

    int getHeldIndex() const noexcept { return heldIndex; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    std::vector<PianoKey*> keys;
    int keyCount;
    int heldIndex = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyOverlay)
};
