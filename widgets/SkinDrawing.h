#pragma once

#include <juce_graphics/juce_graphics.h>

/** A black backdrop of backdropW x backdropH centred on the display
    rectangle (displayX, displayY, displayW, displayH), both half-differences
    truncated toward zero, drawn with the caller's current opacity. */
void drawDisplayBackdrop (juce::Graphics& g, int displayX, int displayY, int backdropW, int backdropH, int displayW, int displayH);

/** A group outline 210 px high whose top edge carries a grey tab with the
    text: the tab's caps at x and x + w - 12, its fill between them, the
    rounded outline and the text, Arial 12, centred in the tab's top 14 px. */
void drawTabLabel (juce::Graphics& g, int x, int y, int w, const juce::String& text);

/** The soft shadow the pages draw under a push button placed at bounds whose
    rounded box is boxHeight high: 2 px right of and below the box (centred
    vertically in the button, the half-difference truncated toward zero),
    one box height plus 3 high, in the caller's current colour. */
void drawButtonShadow (juce::Graphics& g, juce::Rectangle<int> bounds, int boxHeight);

/** A value text on one line in area: squeezed to no less than 70 % of its
    width when it is too wide, and cut with an ellipsis when that is still
    not enough, so that a long name never runs out of its box. */
void drawFittedValue (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Justification justification);
