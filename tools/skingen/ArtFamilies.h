#pragma once

#include "widgets/SkinGeometry.h"

#include <juce_graphics/juce_graphics.h>

// Each family paints the images of its ids into a cleared image of the right
// size and format; SkinArt.cpp routes every id to its family.
void paintPanelArt (SkinGeometry::ImageId id, juce::Image& image);
void paintKnobArt (SkinGeometry::ImageId id, juce::Image& image);
void paintButtonArt (SkinGeometry::ImageId id, juce::Image& image);
void paintSliderArt (SkinGeometry::ImageId id, juce::Image& image);
void paintMiscArt (SkinGeometry::ImageId id, juce::Image& image);
void paintFrameArt (SkinGeometry::ImageId id, juce::Image& image);
void paintKeyboardArt (SkinGeometry::ImageId id, juce::Image& image);
void paintControlsArt (SkinGeometry::ImageId id, juce::Image& image);
void paintProgramArt (SkinGeometry::ImageId id, juce::Image& image);
void paintLibraryArt (SkinGeometry::ImageId id, juce::Image& image);
