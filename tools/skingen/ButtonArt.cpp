// The library button, check lamps and the parameter controls' small parts:
// drop-down and stepper bars, toggle lamps, value box and cycle button.

#include "ArtFamilies.h"
#include "ArtHelpers.h"

namespace
{
using SkinGeometry::ImageId;

/** The library button as one piece; its body and end images are cut from it
    so that they meet without a seam. */
juce::Image libButCanvas()
{
    // The canvas is 10 px wider than the body so that paintButtonArt can cut it at x 200: the body
    // crop keeps the rounded left end and the 10 px end crop keeps the rounded right end. Both
    // crops come from one drawing, so the shading matches across the cut.
    auto canvas = Art::makeImage (210, 48, false);
    {
        juce::Graphics g (canvas);
        const juce::Rectangle<float> outline (1.0f, 1.0f, 208.0f, 46.0f);
        g.setColour (juce::Colour (0xff020203));
        g.fillRoundedRectangle (outline, 11.0f);

        const auto face = outline.reduced (2.0f);
        // The stops at 0.48 and 0.52 make a sharp step across the middle. The face is 42 px tall
        // (46 less 2 px on each side), so the shade falls from 0xff34373c to 0xff25272b over about
        // 1.7 px.
        auto fill = Art::verticalGradient (face, juce::Colour (0xff5b5f66), juce::Colour (0xff16171a));
        fill.addColour (0.48, juce::Colour (0xff34373c));
        fill.addColour (0.52, juce::Colour (0xff25272b));
        g.setGradientFill (fill);
        g.fillRoundedRectangle (face, 9.0f);

        // Both gradient points have x 0, so the rim shades only from top to bottom. The 2 px
        // stroke is lit along the top and shadowed along the bottom.
        juce::ColourGradient rim (juce::Colours::white.withAlpha (0.5f), 0.0f, face.getY(),
                                  juce::Colours::black.withAlpha (0.6f), 0.0f, face.getBottom(), false);
        g.setGradientFill (rim);
        g.drawRoundedRectangle (face.reduced (1.0f), 8.0f, 2.0f);
    }
    // The block above closes first, so the Graphics is finished with the canvas before
    // brushStreaks works on the pixels. The streak area (x 4 to 206, y 4 to 44) lies inside the
    // face.
    Art::brushStreaks (canvas, { 4, 4, 202, 40 }, 0.05f, 0x1b0b0d1eu);
    return canvas;
}

/** A dark bar with a rounded left end and, on its right, an end cap of 14 px
    with a separator and the cap's marks (a down arrow, or up and down). */
juce::Image barCanvas (int height, bool stepper)
{
    // Only the image size depends on height; the bar itself is always about 18 px tall. A 22 px
    // drop-down canvas therefore leaves its bottom 4 rows empty, and an 18 px stepper canvas is
    // filled.
    auto canvas = Art::makeImage (214, height, false);
    juce::Graphics g (canvas);
    const juce::Rectangle<float> bar (0.5f, 0.5f, 213.0f, 17.0f);
    g.setColour (juce::Colour (0xff000000));
    g.fillRoundedRectangle (bar, 3.5f);
    const auto face = bar.reduced (1.0f);
    g.setGradientFill (Art::verticalGradient (face, juce::Colour (0xff45484e), juce::Colour (0xff111214)));
    g.fillRoundedRectangle (face, 2.5f);
    g.setColour (juce::Colours::white.withAlpha (0.22f));
    // The 1 px top highlight is inset 2 px at each end so it stays clear of the rounded corners.
    g.fillRect (face.getX() + 2.0f, face.getY(), face.getWidth() - 4.0f, 1.0f);

    // The end cap.
    g.setColour (juce::Colour (0xff050505));
    // The dark groove and the light line beside it start just right of x 200, where paintButtonArt
    // splits body from end. Both lines therefore land at the left of the 14 px end image.
    g.fillRect (200.5f, 2.0f, 1.0f, 14.0f);
    g.setColour (juce::Colours::white.withAlpha (0.15f));
    g.fillRect (201.5f, 2.0f, 1.0f, 14.0f);

    const juce::Colour mark (0xffd2d5da);
    g.setColour (mark);
    juce::Path arrows;
    if (stepper)
    {
        // Up and down triangles, both centred on x 207.5 in the cap. The up arrow runs from y 4 to
        // 8, the down arrow from 10.5 to 14.5, with 2.5 px between them.
        arrows.addTriangle (204.0f, 8.0f, 211.0f, 8.0f, 207.5f, 4.0f);
        arrows.addTriangle (204.0f, 10.5f, 211.0f, 10.5f, 207.5f, 14.5f);
    }
    else
    {
        arrows.addTriangle (203.5f, 7.0f, 211.5f, 7.0f, 207.5f, 12.0f);
    }
    g.fillPath (arrows);
    return canvas;
}

// The highlight is as wide as whatever image is passed in. The line is clear at both ends and
// reaches full litBlue at 4% and 96%, so on a 200 px image it fades in over 8 px at each side.
// Under it, a 4 px glow falls from 45% to nothing.
void paintHighlight (juce::Image& image)
{
    juce::Graphics g (image);
    const float w = (float) image.getWidth();
    juce::ColourGradient line (Art::litBlue.withAlpha (0.0f), 0.0f, 0.0f, Art::litBlue.withAlpha (0.0f), w, 0.0f, false);
    line.addColour (0.04, Art::litBlue);
    line.addColour (0.96, Art::litBlue);
    g.setGradientFill (line);
    g.fillRect (0.0f, 0.0f, w, 1.5f);
    g.setGradientFill (Art::verticalGradient ({ 0.0f, 1.5f, w, 4.0f }, Art::litBlue.withAlpha (0.45f), Art::litBlue.withAlpha (0.0f)));
    g.fillRect (1.0f, 1.5f, w - 2.0f, 4.0f);
}

// The box is a fixed 54 x 13 whatever the image size.
void paintDisplayBox (juce::Image& image)
{
    juce::Graphics g (image);
    const juce::Rectangle<float> box (0.0f, 0.0f, 54.0f, 13.0f);
    // Sunk into the panel: dark above, a light lip below.
    g.setColour (juce::Colours::white.withAlpha (0.25f));
    // The light layer is drawn first over the whole box. The dark layer then covers all of it
    // except the bottom row, which is what leaves the lip; swapping the two calls would hide the
    // lip.
    g.fillRoundedRectangle (box, 2.5f);
    g.setColour (juce::Colour (0xff020303));
    g.fillRoundedRectangle (box.withTrimmedBottom (1.0f), 2.5f);
    const auto glass = box.reduced (1.5f, 1.5f).withTrimmedBottom (0.5f);
    g.setGradientFill (Art::verticalGradient (glass, juce::Colour (0xff07100f), juce::Colour (0xff12201f)));
    g.fillRoundedRectangle (glass, 1.5f);
    // A 1 px line of 70% black across the top of the glass shades it under the upper rim.
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.fillRect (glass.getX(), glass.getY(), glass.getWidth(), 1.0f);
}

// The zone rows' program field: a sunk, rounded box, darker than the
// drop-down bar so that its white name reads at a glance.
void paintZoneProgramField (juce::Image& image)
{
    juce::Graphics g (image);
    // The field is a fixed 181 x 22. It uses the same light-then-dark order as the display box,
    // which leaves a 1 px light lip at the bottom.
    const juce::Rectangle<float> box (0.5f, 0.5f, 180.0f, 21.0f);
    g.setColour (juce::Colours::white.withAlpha (0.18f));
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (juce::Colour (0xff020303));
    g.fillRoundedRectangle (box.withTrimmedBottom (1.0f), 4.0f);
    const auto face = box.reduced (1.5f).withTrimmedBottom (0.5f);
    g.setGradientFill (Art::verticalGradient (face, juce::Colour (0xff2b3038), juce::Colour (0xff0c0e11)));
    g.fillRoundedRectangle (face, 3.0f);
    g.setColour (juce::Colours::white.withAlpha (0.12f));
    g.fillRect (face.getX() + 3.0f, face.getY(), face.getWidth() - 6.0f, 1.0f);
}

// When pressed, the face is greyer and its gradient runs the other way (darker at the top). The
// top line turns from white to 30% black, so the button reads as pushed in.
void paintCycle (juce::Image& image, bool pressed)
{
    juce::Graphics g (image);
    const juce::Rectangle<float> body (0.5f, 0.5f, 33.0f, 10.0f);
    g.setColour (juce::Colour (0xff3c3c3c));
    g.fillRoundedRectangle (body, 3.0f);
    const auto face = body.reduced (1.0f);
    // A light, nearly flat face: the control writes its item text over it
    // in mid and dark grey, which a deeper gradient would swallow.
    g.setGradientFill (pressed ? Art::verticalGradient (face, juce::Colour (0xffc4c4c4), juce::Colour (0xffd6d6d6))
                               : Art::verticalGradient (face, juce::Colour (0xfffafafa), juce::Colour (0xffdedede)));
    g.fillRoundedRectangle (face, 2.0f);
    g.setColour (pressed ? juce::Colours::black.withAlpha (0.3f) : juce::Colours::white);
    g.fillRect (face.getX() + 1.5f, face.getY(), face.getWidth() - 3.0f, 1.0f);
}

void paintLampImage (juce::Image& image, juce::Colour colour, bool lit)
{
    juce::Graphics g (image);
    const float w = (float) image.getWidth(), h = (float) image.getHeight();
    // The lamp is inset 3.5 px at each side and is 6.5 px tall, centred vertically. For a 20 x 12
    // image that gives x 3.5, y 2.75, 13 x 6.5. The image must be wider than 7 px.
    Art::drawLamp (g, { 3.5f, h * 0.5f - 3.25f, w - 7.0f, 6.5f }, colour, lit);
}
} // namespace

// The crop cases replace image with a newly built piece. Every other case paints into the image it
// is given, so that image must already have its size. Each crop case builds its canvas again, and
// ids not listed leave the image untouched.
void paintButtonArt (ImageId id, juce::Image& image)
{
    switch (id)
    {
        case ImageId::libButBody:
            image = Art::crop (libButCanvas(), { 0, 0, 200, 48 });
            return;
        case ImageId::libButEnd:
            image = Art::crop (libButCanvas(), { 200, 0, 10, 48 });
            return;
        case ImageId::checkLampLit:
            // The check and toggle lamps share colours: lit uses litRed, and the grey and off
            // states use the same 0xff8d8f93.
            paintLampImage (image, Art::litRed, true);
            return;
        case ImageId::checkLampGrey:
            paintLampImage (image, juce::Colour (0xff8d8f93), false);
            return;
        case ImageId::checkLampPressed:
            paintLampImage (image, juce::Colour (0xff8a1410), false);
            return;
        case ImageId::dropDownBody:
            // The drop-down cuts from a 22 px tall canvas, so each piece carries 4 empty rows
            // under its bar.
            image = Art::crop (barCanvas (22, false), { 0, 0, 200, 22 });
            return;
        case ImageId::dropDownEnd:
            image = Art::crop (barCanvas (22, false), { 200, 0, 14, 22 });
            return;
        case ImageId::dropDownHighlight:
            paintHighlight (image);
            return;
        case ImageId::stepperBody:
            image = Art::crop (barCanvas (18, true), { 0, 0, 200, 18 });
            return;
        case ImageId::stepperEnd:
            image = Art::crop (barCanvas (18, true), { 200, 0, 14, 18 });
            return;
        case ImageId::toggleLampOff:
            paintLampImage (image, juce::Colour (0xff8d8f93), false);
            return;
        case ImageId::toggleLampOn:
            paintLampImage (image, Art::litRed, true);
            return;
        case ImageId::displayBox:
            paintDisplayBox (image);
            return;
        case ImageId::zoneProgramField:
            paintZoneProgramField (image);
            return;
        case ImageId::cycleNormal:
        case ImageId::cyclePressed:
            // Both cycle states share one painter; the id alone picks the pressed look.
            paintCycle (image, id == ImageId::cyclePressed);
            return;
        default:
            return;
    }
}
