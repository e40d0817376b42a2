#pragma once

#include "pages/NameSlot.h"
#include "widgets/StsCont.h"
#include "widgets/StsContListener.h"
#include "widgets/Vu_Meter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class MidiCntrState;

/** One channel's strip of the MIXER page, 58 x 582 and opaque: a control for
    each of the channel's mixer rows 0 to 14, the note meter and the category
    slot, over a background cut from the page's picture.

    Rows 11 to 13 have controls outside the strip (the program is never
    shown, solo and mute are kept up to date unseen); row 14 is a bare
    placeholder that is never configured or drawn. The page configures the
    controls' ids and listeners. Message thread only. */
class Mixer_Channel : public juce::Component,
                      public StsContListener,
                      public juce::ChangeBroadcaster
{
public:
    static constexpr int width = 58;
    static constexpr int height = 582;

    /** Rows 0 to rowLimit have a control; the channel's last row has none. */
    static constexpr int rowLimit = 14;
    static constexpr int numControls = rowLimit + 1;

    /** The colour of the values of rows 0 to 13 but the out switches. */
    static constexpr juce::uint32 valueColour = 0xffdddddd;

    /** The texts of the out switches, by value. */
    static const juce::StringArray outTexts;

    /** Where a row's control stands in the strip, what it shows and the
        range it holds; kind none for the placeholder. */
    struct RowLayout
    {
        ControlKind kind;
        const char* caption;
        int x, y, w, h;
        int minimum, maximum;
    };

    static const std::array<RowLayout, numControls> rowLayouts;

    /** `background` gives the strip's background the first time it is
        painted (the page cuts it from its picture then). */
    Mixer_Channel (MidiCntrState& engine, int channel, std::function<juce::Image()> background);
    ~Mixer_Channel() override;

    int getChannel() const noexcept { return channel; }

    StsCont& control (int row) { return *controls[(size_t) row]; }
    Vu_Meter& meter() noexcept { return levelMeter; }
    NameSlot& categorySlot() noexcept { return category; }

    /** True once the background has been taken. */
    bool hasBackground() const noexcept { return background.isValid(); }

    void paint (juce::Graphics&) override;

    /** Kept for a listener of the strip itself: the word goes to `events`
        with a change message. The page listens to the controls instead. */
    void stsContChanged (StsCont* source, juce::uint64 word) override;

    std::vector<juce::uint64> events;

private:
    const int channel;
    std::function<juce::Image()> backgroundSource;
    juce::Image background;

    std::array<std::unique_ptr<StsCont>, numControls> controls;
    Vu_Meter levelMeter;
    NameSlot category;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Mixer_Channel)
};
