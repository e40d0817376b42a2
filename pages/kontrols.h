#pragma once

#include "model/ParDes.h"
#include "model/TavrinRes.h"
#include "pages/ChannelCntrClass.h"
#include "widgets/StsBut.h"
#include "widgets/StsCont.h"
#include "widgets/StsContListener.h"
#include "widgets/StsLabel.h"
#include "widgets/WheelCnt.h"
#include "widgets/stsbutListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class VanticAudioProcessor;

/** The CONTROLS page: a panel with five faders, five knobs and five pads
    bound to fixed controller rows of the channel shown, sixteen channel
    buttons and a label naming the control under the pointer; below it a
    strip per channel that pictures the channel's faders and wheels.

    Four more slots of each kind are built, bound and kept up to date like
    the others but stand far left of the panel, out of sight.

    Edits go to the processor's applyParameterEdit, which tells the host and
    so the instrument; the page sends no MIDI of its own and never sends a
    change message. The operations the editor calls are virtual, so tests
    watch what the editor asks of it. Message thread only. */
class kontrols : public juce::Component,
                 public StsContListener,
                 public stsbutListener,
                 public juce::ChangeListener,
                 public juce::ChangeBroadcaster
{
public:
    static constexpr int panelWidth = 950;
    static constexpr int panelHeight = 352;
    static constexpr int panelTop = 20;
    static constexpr int numSlots = 9;
    static constexpr int numChannels = 16;

    /** Builds every control bound to channel 0; loads no values and lights no
        button (the editor selects a channel and refreshes before showing). */
    explicit kontrols (VanticAudioProcessor& processor);
    ~kontrols() override;

    /** Shows channel 0..15 (others are ignored): lights its button, binds
        the slots to its rows and loads their values from the table. */
    virtual void selectChannel (int channel);

    /** Sets the bounds and centres the panel in them (a panel wider than the
        page starts left of it). */
    virtual void setPageBounds (int x, int y, int w, int h);

    /** Every channel's strip faders and the shown channel's slots take the
        table's values; the wheel markers stay as they are. */
    virtual void refreshAll();

    /** A row changed: the shown channel's slots bound to it, or another
        channel's strip fader, show the value. */
    virtual void parameterChanged (int row, int value);

    int getShownChannel() const noexcept { return shownChannel; }
    int getPanelX() const noexcept { return panelX; }
    int getPanelY() const noexcept { return panelY; }

    WheelCnt& getModWheel() noexcept { return modWheel; }
    WheelCnt& getPitchWheel() noexcept { return pitchWheel; }
    ChannelCntrClass& getStripPicture (int channel) { return *strips[(size_t) channel]; }
    StsCont& getFaderSlot (int slot) { return *faderSlots[(size_t) slot]; }
    StsCont& getKnobSlot (int slot) { return *knobSlots[(size_t) slot]; }
    StsCont& getSwitchSlot (int slot) { return *switchSlots[(size_t) slot]; }
    StsBut& getChannelButton (int channel) { return *channelButtons[(size_t) channel]; }
    const StsLabel& getNameLabel() const noexcept { return nameLabel; }

    /** The panel picture: "Channels:" and the CONTROL box over the page's
        panel, 950 x 352. */
    const juce::Image& getPanelImage() const noexcept { return panelImage; }

    /** Draws the panel picture afresh (the page keeps the one drawn when
        it was built). */
    juce::Image renderBackground();

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override {}

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void stsContChanged (StsCont* source, juce::uint64 event) override;
    void stsbutClicked (StsBut* source, int id) override;

    //==============================================================================
    /** The page's bounds before the editor parked it. */
    juce::Rectangle<int> home;

    /** Kept for the editor's page protocol; the page reports nothing through
        it and it stays empty. */
    std::vector<juce::uint64> events;

protected:
    VanticAudioProcessor& processor;

private:
    void bindSlots (int channel);
    int tableValue (int row) const;

    int shownChannel = 0;
    float pageScale = 1.0f;
    int panelX = 0;
    int panelY = panelTop;

    // Built in this order and destroyed in reverse: the strips, buttons and
    // slots go before the wheels and the label.
    TavrinRes tavrinRes;
    ParDes parDes;
    WheelCnt pitchWheel { 64, true };
    WheelCnt modWheel { 0, false };
    StsLabel nameLabel;
    juce::Image panelImage;
    std::array<std::unique_ptr<StsCont>, numSlots> faderSlots, knobSlots, switchSlots;
    std::array<std::unique_ptr<StsBut>, numChannels> channelButtons;
    std::array<std::unique_ptr<ChannelCntrClass>, numChannels> strips;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (kontrols)
};
