#include "pages/Lib_Manager_Win.h"

Lib_Manager_Win::Lib_Manager_Win (VanticAudioProcessor& processor, FileDialog* dialog)
    : juce::DocumentWindow ({}, juce::Colour (0xff000000), 0, true)
{
    setUsingNativeTitleBar (false);
    setTitleBarHeight (0);

    content = new Lib_Manager_Comp (processor, dialog);
    setContentOwned (content, true);
    content->window = this;

    // resized() is empty, so the content keeps (0, 0) and this size.
    content->setSize (windowWidth, windowHeight);
    centreWithSize (windowWidth, windowHeight);
}

Lib_Manager_Win::~Lib_Manager_Win()
{
    // The content goes before the window it refers to.
    clearContentComponent();
}
