#pragma once

#include "widgets/Vu_Meter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

class VanticAudioProcessor;

/** The MIXER page: sixteen channel strips below a row of channel header
    buttons. Until its strips are built it holds only what the editor drives
    (the bounds, the program and parameter rows, the note meters and the
    event queue) and shows its name where the strips will stand.

    Everything it does is virtual, so tests watch what the editor asks of it.
    Message thread only. */
class ChMixerComp : public juce::Component,
                    public juce::ChangeBroadcaster
{
public:
    static constexpr int numStrips = 16;
    static constexpr int stripWidth = 58;
    static constexpr int stripHeight = 582;
    static constexpr int stripPitch = 61;
    static constexpr int stripTop = 62;
    static constexpr int pageWidth = 974;

    explicit ChMixerComp (VanticAudioProcessor& processor);
    ~ChMixerComp() override;

    /** Sets the page's bounds and lays the strips out in them. A height of
        62 leaves only the header row in sight. */
    virtual void setPageBounds (int x, int y, int w, int h);

    /** Shows a channel's program row (16 x channel + 11) on its strip. */
    virtual void showProgram (int row, int value);

    /** Shows a mixer row's value on its strip. */
    virtual void showParameter (int row, int value);

    /** An effect chain picked for a strip (a PanelEventWord: the slot in
        bits 20-31, the channel in bits 16-19, the chain in bits 0-15):
        applied to the channel's chain row through the host and shown. */
    virtual void handleEvent (juce::uint64 word);

    /** The number of controls of a channel's strip (0 for a channel outside
        0..15). */
    virtual int stripControlCount (int channel) const;

    /** A strip's note meter; channel 0..15. */
    Vu_Meter& meter (int channel) { return meters[(size_t) channel]; }

    /** The left edge of the first strip for a page width. */
    static int firstStripX (int pageWidthNow) noexcept { return pageWidthNow < pageWidth - 1 ? 0 : (pageWidthNow - pageWidth) / 2; }

    void paint (juce::Graphics&) override;

    /** True while the editor shows the page. */
    bool shown = false;

    /** The page's bounds before the editor parked it. */
    juce::Rectangle<int> home;

    /** What the strips reported (PanelEventWords), oldest first; the editor
        empties it after each change message. */
    std::vector<juce::uint64> events;

protected:
    VanticAudioProcessor& processor;

private:
    std::array<Vu_Meter, numStrips> meters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChMixerComp)
};
