/*
 * Shared helpers, each painting one skin element straight into the caller's Graphics. drawTabLabel
 * sets its own colours, while the other three draw with the caller's current colour or opacity.
 */
#include "widgets/SkinDrawing.h"

#include "widgets/FontResolver.h"
#include "widgets/SkinImages.h"

void drawDisplayBackdrop (juce::Graphics& g, int displayX, int displayY, int backdropW, int backdropH, int displayW, int displayH)
{
    // A zero or negative size draws nothing and allocates no image.
    if (backdropW <= 0 || backdropH <= 0)
        return;

    // An image rather than a fill: an image takes only the opacity of the
    // caller's colour, so the backdrop stays black whatever colour is set.
    juce::Image backdrop (juce::Image::ARGB, backdropW, backdropH, false);
    backdrop.clear (backdrop.getBounds(), juce::Colour (0xff000000));

    // A 60 x 20 backdrop around a 54 x 13 display starts 3 px left of and 3 px above it, since 7 /
    // 2 truncates to 3.
    g.drawImageAt (backdrop, displayX - (backdropW - displayW) / 2, displayY - (backdropH - displayH) / 2);
}

void drawTabLabel (juce::Graphics& g, int x, int y, int w, const juce::String& text)
{
    constexpr int capWidth = 12;
    constexpr int tabHeight = 14;
    constexpr float outlineHeight = 210.0f;

    // Opaque black, so the cap images are drawn at full opacity.
    g.setColour (juce::Colour (0xff000000));
    g.drawImageAt (skinImage (SkinGeometry::ImageId::tabCapLeft), x, y);
    g.drawImageAt (skinImage (SkinGeometry::ImageId::tabCapRight), x + w - capWidth, y);

    g.setColour (juce::Colour (0xffa8a8a8));
    // The grey fill spans only the gap between the caps, w - 24 px wide.
    g.fillRect (x + capWidth, y, w - 2 * capWidth, tabHeight);

    g.setColour (juce::Colour (0xffb1b1b1));
    g.drawRoundedRectangle (static_cast<float> (x), static_cast<float> (y), static_cast<float> (w), outlineHeight, 12.0f, 1.9f);

    g.setColour (juce::Colour (0xff000000));
    g.setFont (FontResolver::arial (12.0f, juce::Font::plain));
    g.drawText (text, x, y, w, tabHeight, juce::Justification::centred, true);
}

void drawButtonShadow (juce::Graphics& g, juce::Rectangle<int> bounds, int boxHeight)
{
    constexpr float corner = 3.0f;
    // Bounds (10, 20, 80, 30) with boxHeight 22 give a shadow at (12, 26), 80 x 25.
    g.fillRoundedRectangle ((float) bounds.getX() + 2.0f, (float) (bounds.getY() + (bounds.getHeight() - boxHeight) / 2 + 2),
                            (float) bounds.getWidth(), (float) (boxHeight + 3), corner);
}

void drawFittedValue (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Justification justification)
{
    constexpr float narrowestSqueeze = 0.7f;
    g.drawFittedText (text, area, justification, 1, narrowestSqueeze);
}
