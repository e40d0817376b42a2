/*
 * Tests that FontResolver::resolveFamily turns Arial into an installed metric-compatible family,
 * Liberation Sans or Arimo, and passes other names through unchanged. It also checks that text set
 * in the resolved face actually draws.
 */
#include "widgets/FontResolver.h"

#include <gtest/gtest.h>

TEST (FontResolver, ArialMapsToAnInstalledMetricCompatibleFace)
{
    const auto family = FontResolver::resolveFamily ("Arial");
    EXPECT_TRUE (family == "Liberation Sans" || family == "Arimo") << family;
    EXPECT_TRUE (juce::Font::findAllTypefaceNames().contains (family));
    EXPECT_EQ (FontResolver::resolveFamily ("Some Other Face"), "Some Other Face");
}

TEST (FontResolver, ArialTextRendersInk)
{
    juce::Image image (juce::Image::ARGB, 200, 40, true);
    {
        juce::Graphics g (image);
        g.setFont (juce::Font (FontResolver::resolveFamily ("Arial"), 20.0f, juce::Font::plain));
        g.setColour (juce::Colours::white);
        g.drawText ("ON-LINE", image.getBounds(), juce::Justification::centred);
    }

    int inked = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            inked += image.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;

    // More than 100 pixels of alpha above 128 means real glyphs were drawn.
    EXPECT_GT (inked, 100);
}
