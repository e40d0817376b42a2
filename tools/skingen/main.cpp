// Writes every skin image as a PNG into the folder given as the argument.

#include "SkinArt.h"

#include <cstdio>

// Paints each image in SkinGeometry::imageSpecs and writes it as a PNG, under its spec's file
// name, into the folder named by the single argument, taken relative to the working directory and
// created when needed. Returns 2 on a wrong argument count. Returns 1 when the folder cannot be
// created or an image fails to encode or write, stopping at that image. Returns 0 otherwise.
int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }

    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1])));
    if (! folder.createDirectory())
    {
        std::fprintf (stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    for (const auto& spec : SkinGeometry::imageSpecs)
    {
        const auto image = paintSkinImage (spec.id);
        const auto file = folder.getChildFile (spec.fileName);
        juce::MemoryOutputStream png;
        juce::PNGImageFormat format;

        if (! format.writeImageToStream (image, png) || ! file.replaceWithData (png.getData(), png.getDataSize()))
        {
            std::fprintf (stderr, "cannot write %s\n", file.getFullPathName().toRawUTF8());
            return 1;
        }
    }

    return 0;
}
