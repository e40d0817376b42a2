#pragma once

#include "widgets/SkinImages.h"

#include <array>
#include <map>

/** A skin provider for pixel tests: every image is a flat fill at its true
    size, in a colour of its own (unless the test sets an image), so a test
    can tell which image was drawn where. Install it with
    SkinImages::ScopedOverride. Counts how often each image is asked for. */
class TestSkinImages : public SkinImages
{
public:
    juce::Image get (SkinGeometry::ImageId id) override
    {
        const auto index = static_cast<std::size_t> (id);
        ++requests[index];

        auto& image = images[index];
        if (! image.isValid())
        {
            const auto& spec = SkinGeometry::specOf (id);
            image = juce::Image (spec.opaque ? juce::Image::RGB : juce::Image::ARGB, spec.width, spec.height, false, juce::SoftwareImageType());
            image.clear (image.getBounds(), colourOf (id));
        }
        return image;
    }

    /** Puts an image of the test's own in place of the flat fill. */
    void set (SkinGeometry::ImageId id, const juce::Image& image)
    {
        images[static_cast<std::size_t> (id)] = image;
    }

    int requestsFor (SkinGeometry::ImageId id) const
    {
        return requests[static_cast<std::size_t> (id)];
    }

    /** The flat fill of an image: opaque, distinct for every image. */
    static juce::Colour colourOf (SkinGeometry::ImageId id)
    {
        const auto n = static_cast<juce::uint32> (id) + 1;
        return juce::Colour (0xff000000u | ((n * 0x3b) & 0xff) << 16 | ((n * 0x95 + 0x40) & 0xff) << 8 | ((n * 0xd7 + 0x80) & 0xff));
    }

private:
    std::array<juce::Image, SkinGeometry::imageCount> images;
    std::array<int, SkinGeometry::imageCount> requests {};
};

/** An image of the given size whose every column has its own colour (red =
    x mod 256, green = x / 256, blue = y mod 256): drawn unscaled, a pixel
    tells which source column and row it came from. */
inline juce::Image columnCodedImage (int width, int height, bool opaque = false)
{
    juce::Image image (opaque ? juce::Image::RGB : juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt (x, y, juce::Colour (static_cast<juce::uint8> (x & 0xff), static_cast<juce::uint8> (x >> 8), static_cast<juce::uint8> (y & 0xff)));
    return image;
}
