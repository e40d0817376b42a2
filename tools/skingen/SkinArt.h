#pragma once

#include "widgets/SkinGeometry.h"

#include <juce_graphics/juce_graphics.h>

/** Paints one of the skin's images at its size. Everything comes from
    gradients, paths and noise of a fixed seed: no clock, locale or font
    enters, so every run gives the same pixels. */
juce::Image paintSkinImage (SkinGeometry::ImageId id);
