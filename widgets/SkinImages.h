#pragma once

#include "widgets/SkinGeometry.h"

#include <juce_graphics/juce_graphics.h>

/** Where the widgets take their images from. The program's own provider
    decodes each embedded PNG through JUCE's image cache the first time it is
    asked for (at a widget's first paint, never in a constructor, so a host
    that only scans the plug-in decodes nothing) and keeps it for the rest of
    the process, so every user shares one decoded image. Tests put a provider
    of their own in its place. Message thread. */
class SkinImages
{
public:
    virtual ~SkinImages() = default;

    /** The image; an invalid image when it cannot be decoded (drawing it draws
        nothing). */
    virtual juce::Image get (SkinGeometry::ImageId id) = 0;

    /** The provider the widgets use: the program's own unless a test has put
        another in its place. */
    static SkinImages& current();

    /** The program's own provider over the embedded images. */
    static SkinImages& embedded();

    /** The embedded PNG bytes of an image (nullptr and 0 when missing). */
    static const void* embeddedData (SkinGeometry::ImageId id, int& size);

    /** Puts another provider in place of the current one for its lifetime. */
    class ScopedOverride
    {
    public:
        explicit ScopedOverride (SkinImages& replacement);
        ~ScopedOverride();

    private:
        SkinImages* previous;

        JUCE_DECLARE_NON_COPYABLE (ScopedOverride)
    };
};

/** Shorthand for SkinImages::current().get (id). */
inline juce::Image skinImage (SkinGeometry::ImageId id)
{
    return SkinImages::current().get (id);
}
