/*
 * Paints one skin image by sending its id to the painter of its family, on an image whose size and
 * opacity come from the id's spec. A family is found by comparing enum values with each family's
 * first id, so the table must stay in ImageId order. The program atlas family goes through an
 * adapter that draws the whole atlas at scale 1.
 */
#include "SkinArt.h"

#include "ArtFamilies.h"
#include "ArtHelpers.h"

namespace
{
using Painter = void (*) (SkinGeometry::ImageId, juce::Image&);

void paintAtlasImage (SkinGeometry::ImageId, juce::Image& image)
{
    juce::Graphics g (image);
    paintProgramAtlas (g, 1.0f);
}

// The first id of each family, in the order of SkinGeometry::ImageId.
struct FamilyStart
{
    SkinGeometry::ImageId first;
    Painter painter;
};

constexpr FamilyStart families[] = {
    { SkinGeometry::ImageId::panelTexture, paintPanelArt },
    { SkinGeometry::ImageId::knobStrip, paintKnobArt },
    { SkinGeometry::ImageId::libButBody, paintButtonArt },
    { SkinGeometry::ImageId::sliderPlain, paintSliderArt },
    { SkinGeometry::ImageId::gridBackground, paintMiscArt },
    { SkinGeometry::ImageId::programAtlas, paintAtlasImage },
    { SkinGeometry::ImageId::logo, paintFrameArt },
    { SkinGeometry::ImageId::keyboardStrip, paintKeyboardArt },
    { SkinGeometry::ImageId::controlCapLeft, paintControlsArt },
    { SkinGeometry::ImageId::organLayout, paintProgramArt },
    { SkinGeometry::ImageId::listThumb, paintLibraryArt },
};
} // namespace

juce::Image paintSkinImage (SkinGeometry::ImageId id)
{
    const auto& spec = SkinGeometry::specOf (id);
    auto image = Art::makeImage (spec.width, spec.height, spec.opaque);

    Painter painter = nullptr;
    // The last family whose first id is not above the id wins: an id between sliderPlain and
    // gridBackground ends on paintSliderArt.
    for (const auto& family : families)
        if (static_cast<int> (id) >= static_cast<int> (family.first))
            painter = family.painter;

    // An id below panelTexture finds no painter and is returned as makeImage produced it.
    if (painter != nullptr)
        painter (id, image);

    return image;
}
