#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** A new look for a pop-up menu: black background, white text and header
    text, a grey highlight with white highlighted text; every other colour is
    the framework's.

    The caller owns the look and must keep it alive until the menu that uses
    it has closed. */
std::unique_ptr<juce::LookAndFeel_V2> createPopupMenuLookAndFeel();
