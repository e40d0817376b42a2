#pragma once

#include "pages/MixButt.h"
#include "pages/Mixer_Channel.h"
#include "widgets/StsContListener.h"
#include "widgets/Vu_Meter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class FeelAndLook;
class VanticAudioProcessor;

/** The MIXER page: the header row with the 16 program slots above 16
    channel strips, each showing and editing one channel's mixer rows.

    Edits go to the processor as parameter edits; values changed elsewhere
    come back through the editor, which calls showProgram and showParameter
    (display only). Clicks on a program slot and events of a chain button
    become strip touch words in `events`, announced by a change message.

    The page paints nothing itself: the strips draw backgrounds cut from one
    picture of the whole page, rendered once when the first strip is drawn.
    What the editor drives is virtual, so its tests can watch it. Message
    thread only; no locks. */
class ChMixerComp : public juce::Component,
                    public StsContListener,
                    public juce::ChangeListener,
                    public juce::ChangeBroadcaster
{
public:
    static constexpr int numStrips = 16;
    static constexpr int stripWidth = Mixer_Channel::width;
    static constexpr int stripHeight = Mixer_Channel::height;
    static constexpr int stripPitch = 61;
    static constexpr int stripTop = MixButt::rowHeight;

    /** The width the strip block is centred in. */
    static constexpr int pageWidth = 974;

    /** The picture the strips' backgrounds are cut from. */
    static constexpr int pictureWidth = 984;
    static constexpr int pictureHeight = 678;

    /** The code of a strip touch word and the object types it carries. */
    static constexpr int stripTouchCode = NameSlot::stripTouchCode;

    explicit ChMixerComp (VanticAudioProcessor& processor);
    ~ChMixerComp() override;

    /** Places the page and lays out the header row and the strips, centred.
        A height of 62 leaves only the header row in sight. */
    virtual void setPageBounds (int x, int y, int w, int h);

    /** Shows a channel's program row (16 x channel + 11): the program slot's
        number and name, the strip's category, then the channel's other shown
        rows from the parameter table. */
    virtual void showProgram (int row, int value);

    /** Shows a mixer row's value, with its formatted text, on its control. */
    virtual void showParameter (int row, int value);

    /** A control's word (code, row in the id, channel in bits 16-19, signed
        value): codes 1 and 7 are shown on their control and applied as a
        parameter edit, and only when send is set. Rows past the strip's
        last control are ignored. */
    virtual void handleEvent (juce::uint64 word, bool send);

    /** Appends a strip touch word (code 12, the type, the channel) to
        `events` and sends the change message. */
    void queueStripTouch (int type, int channel);

    /** The number of rows of a channel that have a control (0 for a channel
        outside 0..15): rows from there on are not shown. */
    virtual int stripControlCount (int channel) const;

    /** A strip's note meter; channel 0..15. */
    Vu_Meter& meter (int channel) { return strip (channel).meter(); }

    Mixer_Channel& strip (int channel) { return *strips[(size_t) channel]; }
    MixButt& headerRow() noexcept { return header; }

    /** The left edge of the strip block for a page width: centred in 974
        pixels, never left of the page. */
    static int firstStripX (int pageWidthNow) noexcept { return juce::jmax (0, (pageWidthNow - pageWidth) / 2); }

    /** The page picture, rendered at the first call. Under the program's own
        skin every page of the process shares one rendering. */
    const juce::Image& picture();

    /** Strip `channel`'s background: its part of the page picture, cut once
        per process under the program's own skin. */
    juce::Image stripBackground (int channel);

    /** Renders the page picture: the panel, the 16 strip outlines with their
        captions, and the light over them. */
    static juce::Image renderPicture (FeelAndLook& skin);

    /** Strip `channel`'s part of the page picture, as an image of its own. */
    static juce::Image cutStripBackground (const juce::Image& picture, int channel);

    void paint (juce::Graphics&) override;
    void stsContChanged (StsCont* source, juce::uint64 word) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** The page's bounds before the editor parked it. */
    juce::Rectangle<int> home;

    /** Strip touch words (PanelEventWords), oldest first; the editor empties
        it after each change message. */
    std::vector<juce::uint64> events;

protected:
    VanticAudioProcessor& processor;

private:
    static juce::Image renderStripTemplate();

    MixButt header;
    std::array<std::unique_ptr<Mixer_Channel>, numStrips> strips;
    juce::Image pagePicture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChMixerComp)
};
