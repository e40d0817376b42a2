#pragma once

#include "widgets/StsGrid.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class MidiCntrState;

/** The effect-chain selector: the chains of the bank for one channel's
    insert, AUX 1 or AUX 2 slot. Until its own controls are built it holds
    what the editor drives (the list, the slot, the chain shown, the event
    queue) and shows its name. Its operations are virtual, so tests watch
    what the editor asks of it. Message thread only. */
class FxcSelClass : public juce::Component,
                    public juce::ChangeBroadcaster,
                    private juce::ChangeListener
{
public:
    static constexpr int pageId = 117;
    static constexpr int parkingX = -3200;
    static constexpr int parkingY = -3000;

    explicit FxcSelClass (MidiCntrState& engine);
    ~FxcSelClass() override;

    /** The opening's list: made anew over the chain bank for a channel and
        slot, every chain that is not empty, nothing selected. */
    void makeList (int channel, int slotKind);

    /** Stores what it shows, shows the chain and shows the page in the
        rectangle, making its page current. */
    virtual void showPage (int channel, int slotKind, int x, int y, int w, int h, int chainId);

    /** Shows a chain when channel and slot are the page's own. */
    virtual void showChain (int channel, int slotKind, int chainId);

    StsGrid* getGrid() noexcept { return grid.get(); }
    int getChannel() const noexcept { return channel; }
    int getSlotKind() const noexcept { return slotKind; }
    int getChain() const noexcept { return chain; }

    void paint (juce::Graphics&) override;

    int listMode = 0;
    bool shown = false;

    /** What the page reported (PanelEventWords), oldest first. */
    std::vector<juce::uint64> events;

protected:
    MidiCntrState& engine;

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    std::unique_ptr<StsGrid> grid;
    int channel = 0;
    int slotKind = 0;
    int chain = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxcSelClass)
};
