#pragma once

#include "pages/Lib_Manager_Comp.h"

#include <juce_gui_basics/juce_gui_basics.h>

class VanticAudioProcessor;

/** The library window: a borderless desktop window that shows only its
    content and never lays it out. Message thread only. */
class Lib_Manager_Win : public juce::DocumentWindow
{
public:
    explicit Lib_Manager_Win (VanticAudioProcessor& processor);
    ~Lib_Manager_Win() override;

    Lib_Manager_Comp& getContent() noexcept { return *content; }

    void paint (juce::Graphics&) override {}
    void resized() override {}

private:
    Lib_Manager_Comp* content = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lib_Manager_Win)
};
