#pragma once

#include "editor/KeyOverlay.h"
#include "editor/PianoKey.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class MidiCntrState;

/** The on-screen keyboard's 127 keys (index 0 is the chosen octave's C)
    under their mouse layer. */
class PianoPad : public juce::Component
{
public:
    static constexpr int keyCount = 127;
    static constexpr int whiteKeyWidth = 25;
    static constexpr int whiteKeyHeight = 152;
    static constexpr int blackKeyWidth = 16;
    static constexpr int blackKeyHeight = 100;
    static constexpr int octaveWidth = 175;

    explicit PianoPad (MidiCntrState& engine);
    ~PianoPad() override;

    /** The home rectangle, in the panel, that setScale scales. */
    juce::Rectangle<int> home;

    /** Lays the keys out (white, then black in front), sets their hit edges
        and puts the mouse layer in front of them. */
    void setScale (float newScale);

    /** Places the pad at (180, y, w - 30, h) and shows the keys that fit
        whole; a black key at the right end goes with the white key it
        would overhang. */
    void fitKeys (int y, int w, int h);

    PianoKey& getKey (int index) { return *keys[(size_t) index]; }
    KeyOverlay& getOverlay() { return *overlay; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    MidiCntrState& engine;
    float scale = 1.0f;
    std::vector<std::unique_ptr<PianoKey>> keys;
    std::unique_ptr<KeyOverlay> overlay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoPad)
};
