/*
 * Supplies the skin images. A provider built on first use decodes each embedded PNG the first time
 * it is asked for and keeps it per id. current() returns the provider of the innermost live
 * ScopedOverride, or that embedded one when none is live. embeddedData finds an image's bytes by
 * its file name.
 */
#include "widgets/SkinImages.h"

#include "SkinData.h"

#include <array>
#include <mutex>

namespace
{
class EmbeddedSkinImages final : public SkinImages
{
public:
    juce::Image get (SkinGeometry::ImageId id) override
    {
        const auto index = static_cast<std::size_t> (id);
        if (index >= images.size())
            return {};

        // Held here as well as in JUCE's cache, which lets go of an image
        // nobody else holds: each image is decoded once for the process.
        const std::lock_guard<std::mutex> lock (mutex);
        auto& image = images[index];

        if (! image.isValid() && ! tried[index])
        {
            // Marked before decoding, so a missing or undecodable image is tried once and later
            // calls return the invalid image straight away.
            tried[index] = true;
            int size = 0;
            if (const auto* data = embeddedData (id, size))
                image = juce::ImageCache::getFromMemory (data, size);
        }

        return image;
    }

private:
    std::mutex mutex;
    std::array<juce::Image, SkinGeometry::imageCount> images;
    std::array<bool, SkinGeometry::imageCount> tried {};
};

// Not owned; the replacement must outlive its ScopedOverride.
SkinImages* overrideProvider = nullptr;
} // namespace

SkinImages& SkinImages::embedded()
{
    static EmbeddedSkinImages provider;
    return provider;
}

SkinImages& SkinImages::current()
{
    return overrideProvider != nullptr ? *overrideProvider : embedded();
}

const void* SkinImages::embeddedData (SkinGeometry::ImageId id, int& size)
{
    size = 0;
    const auto index = static_cast<std::size_t> (id);
    if (index >= SkinGeometry::imageCount)
        return nullptr;

    // For example, slider_plain.png becomes slider_plain_png.
    const auto resourceName = juce::String (SkinGeometry::imageSpecs[index].fileName).replaceCharacter ('.', '_');
    const auto* data = SkinData::getNamedResource (resourceName.toRawUTF8(), size);
    if (data == nullptr || size <= 0)
    {
        size = 0;
        return nullptr;
    }
    return data;
}

SkinImages::ScopedOverride::ScopedOverride (SkinImages& replacement)
    : previous (overrideProvider)
{
    overrideProvider = &replacement;
}

SkinImages::ScopedOverride::~ScopedOverride()
{
    // Restoring the saved pointer undoes nested overrides correctly only when they end in reverse
    // order of creation.
    overrideProvider = previous;
}
