#include "pages/Lib_Manager_Win.h"

Lib_Manager_Win::Lib_Manager_Win (VanticAudioProcessor& processor)
    : juce::DocumentWindow ({}, juce::Colour (0xff000000), 0, true)
{
    setUsingNativeTitleBar (false);
    setTitleBarHeight (0);

    content = new Lib_Manager_Comp (processor);
    content->setSize (500, 620);
    content->window = this;
    setContentOwned (content, true);
}

Lib_Manager_Win::~Lib_Manager_Win()
{
    // The content goes before the window it refers to.
    clearContentComponent();
}
