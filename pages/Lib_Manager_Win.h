#pragma once

#include "pages/Lib_Manager_Comp.h"

#include <juce_gui_basics/juce_gui_basics.h>

class FileDialog;
class VanticAudioProcessor;

/** The library window: a borderless desktop window, 900 x 620 and centred on
    the screen, that shows only its content and never lays it out. Message
    thread only. */
class Lib_Manager_Win : public juce::DocumentWindow
{
public:
    static constexpr int windowWidth = 900;
    static constexpr int windowHeight = 620;

    /** dialog: the file dialog the views use; null for the one on screen. */
    explicit Lib_Manager_Win (VanticAudioProcessor& processor, FileDialog* dialog = nullptr);
    ~Lib_Manager_Win() override;

    Lib_Manager_Comp& getContent() noexcept { return *content; }

    void paint (juce::Graphics&) override {}
    void resized() override {}

private:
    Lib_Manager_Comp* content = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lib_Manager_Win)
};
