#include "SkinArt.h"

juce::Image paintSkinImage (SkinGeometry::ImageId id)
{
    const auto& spec = SkinGeometry::specOf (id);
    juce::Image image (spec.opaque ? juce::Image::RGB : juce::Image::ARGB, spec.width, spec.height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff303236));
    return image;
}
