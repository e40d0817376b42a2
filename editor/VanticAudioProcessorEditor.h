#pragma once

#include "widgets/TamroLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ClosedWindowRedraw;
class MainComp;
class VanticAudioProcessor;

/** The editor window: a thin frame around MainComp with a resize corner and
    a tooltip window. It remembers its size in the processor, so the next
    opening of the window has the same size. */
class VanticAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int minimumWidth = 452;
    static constexpr int maximumWidth = 1233;
    static constexpr int minimumHeight = 150;
    static constexpr int maximumHeight = 1092;
    static constexpr int cornerSize = 16;
    static constexpr int tooltipDelayMs = 700;

    explicit VanticAudioProcessorEditor (VanticAudioProcessor&);
    ~VanticAudioProcessorEditor() override;

    /** Makes this the window every processor opens (see
        VanticAudioProcessor::setEditorMaker). */
    static void install();

    void paint (juce::Graphics&) override;
    void resized() override;

    MainComp& getMainComp() noexcept { return *mainComp; }
    juce::ResizableCornerComponent& getResizeCorner() noexcept { return *resizeCorner; }
    juce::ComponentBoundsConstrainer& getConstrainer() noexcept { return constrainer; }

private:
    VanticAudioProcessor& owner;
    TamroLookAndFeel look; // before the children: it outlives them
    std::unique_ptr<MainComp> mainComp;
    std::unique_ptr<juce::ResizableCornerComponent> resizeCorner;
    juce::ComponentBoundsConstrainer constrainer;
    juce::TooltipWindow tooltipWindow { nullptr, tooltipDelayMs };
    // While an editor is open, what a closed window of the process covered
    // is drawn again at once.
    juce::SharedResourcePointer<ClosedWindowRedraw> closedWindowRedraw;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VanticAudioProcessorEditor)
};
