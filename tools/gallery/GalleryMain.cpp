// Paints the widget gallery into PNG files at the editor's three sizes
// (smallest, first, largest), or checks that every cell and caption of it
// has ink:
//   tamro_gallery <output folder>
//   tamro_gallery --check

#include "Gallery.h"

#include <cstdio>

namespace
{
struct Size
{
    const char* name;
    float scale;
};

// The editor's smallest, first and largest widths over its first width.
constexpr Size sizes[] = { { "small", 452.0f / 1028.0f }, { "normal", 1.0f }, { "large", 1233.0f / 1028.0f } };

int check()
{
    int failures = 0;
    const auto list = Gallery::cells();

    for (const auto& size : sizes)
    {
        const auto sheet = Gallery::render (list, size.scale);

        for (std::size_t i = 0; i < sheet.cellAreas.size(); ++i)
        {
            const auto& area = sheet.cellAreas[i];
            const int hundredth = area.getWidth() * area.getHeight() / 100 + 1;
            // A cell must be more than its blank: what its widgets draw over
            // the blank alone inks a hundredth of it, at least. Nor may it be
            // one flat colour, which shows nothing whatever its colour: a
            // widget that lays no ground of its own has the sheet for its
            // blank, from which any flat fill differs.
            if (! sheet.measurable[i])
            {
                std::printf ("%s: cell \"%s\" is one widget and has no blank to be measured against\n", size.name,
                             sheet.captions[i].toRawUTF8());
                ++failures;
            }
            else if (Gallery::inkIn (sheet.image, sheet.backdrops, area) < hundredth
                     || Gallery::inkBeyondCommonest (sheet.image, area) < hundredth)
            {
                std::printf ("%s: cell \"%s\" is blank\n", size.name, sheet.captions[i].toRawUTF8());
                ++failures;
            }
            if (Gallery::inkIn (sheet.image, sheet.captionAreas[i]) < 8)
            {
                std::printf ("%s: caption \"%s\" has no ink\n", size.name, sheet.captions[i].toRawUTF8());
                ++failures;
            }
        }
        std::printf ("%s: %d cells checked\n", size.name, (int) sheet.cellAreas.size());
    }

    return failures == 0 ? 0 : 1;
}

int write (const juce::File& folder)
{
    if (! folder.createDirectory())
        return 1;

    const auto list = Gallery::cells();
    for (const auto& size : sizes)
    {
        const auto sheet = Gallery::render (list, size.scale);
        juce::MemoryOutputStream png;
        juce::PNGImageFormat format;
        const auto file = folder.getChildFile (juce::String ("gallery-") + size.name + ".png");

        if (! format.writeImageToStream (sheet.image, png) || ! file.replaceWithData (png.getData(), png.getDataSize()))
            return 1;

        std::printf ("%s\n", file.getFullPathName().toRawUTF8());
    }
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;

    if (argc == 2 && juce::String (argv[1]) == "--check")
        return check();

    if (argc == 2)
        return write (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1])));

    std::fprintf (stderr, "usage: %s <output folder> | --check\n", argv[0]);
    return 2;
}
