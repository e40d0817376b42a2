#pragma once

#include "widgets/SkinGeometry.h"

#include <juce_graphics/juce_graphics.h>

/** Paints one of the skin's images at its size. Everything comes from
    gradients, paths and noise of a fixed seed: no clock, locale or font
    enters, so every run gives the same pixels. */
juce::Image paintSkinImage (SkinGeometry::ImageId id);

/** The program display's picture atlas (21 x 5 cells of 212 x 103) drawn at
    the given scale from (0, 0): scale 1 gives the 4453 x 520 image; a smaller
    atlas (the librarian's) draws it scaled down. */
void paintProgramAtlas (juce::Graphics& g, float scale);

/** The colour of a picture of the program display's atlas. */
juce::Colour programAtlasColour (int column, int row);

/** One picture of the program display's atlas without its ground, in the
    atlas cell's own 212 x 103 coordinates; the caller scales and clips. */
void paintProgramAtlasPicture (juce::Graphics& g, int column, int row);
