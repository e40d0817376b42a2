#include "editor/VanticAudioProcessorEditor.h"

#include "editor/ClosedWindowRedraw.h"
#include "editor/MainComp.h"
#include "engine/MidiCntrState.h"
#include "plugin/VanticAudioProcessor.h"

VanticAudioProcessorEditor::VanticAudioProcessorEditor (VanticAudioProcessor& p)
    : AudioProcessorEditor (p)
    , owner (p)
{
    setLookAndFeel (&look);

    mainComp = std::make_unique<MainComp> (owner);
    // Under the engine lock (taken by the call), once per editor; MainComp
    // removes itself the same way before anything of it goes.
    owner.engine.addStateListener (mainComp.get());
    addAndMakeVisible (*mainComp);
    mainComp->setBounds (0, 0, 10, 10);

    resizeCorner = std::make_unique<juce::ResizableCornerComponent> (this, &constrainer);
    addAndMakeVisible (*resizeCorner);

    constrainer.setSizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    setSize (owner.editorWidth, owner.editorHeight);
}

VanticAudioProcessorEditor::~VanticAudioProcessorEditor()
{
    // The children go before the tooltip window, and nothing may still use
    // the look when it goes.
    mainComp.reset();
    resizeCorner.reset();
    setLookAndFeel (nullptr);
}

void VanticAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
}

void VanticAudioProcessorEditor::resized()
{
    const auto width = getWidth();
    const auto height = getHeight();

    if (mainComp != nullptr)
        mainComp->setSize (width, height);

    if (resizeCorner != nullptr)
        resizeCorner->setBounds (width - cornerSize, height - cornerSize, cornerSize, cornerSize);

    owner.editorWidth = width;
    owner.editorHeight = height;
}

void VanticAudioProcessorEditor::install()
{
    VanticAudioProcessor::setEditorMaker ([] (VanticAudioProcessor& processor) -> juce::AudioProcessorEditor*
                                          { return new VanticAudioProcessorEditor (processor); });
}
