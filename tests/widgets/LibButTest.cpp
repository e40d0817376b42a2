#include "widgets/LibBut.h"
#include "tests/support/TestSkinImages.h"
#include "tests/support/WidgetEvents.h"

#include <gtest/gtest.h>

namespace
{
using SkinGeometry::ImageId;
using WidgetEvents::argbAt;

struct LibButLogger : public LibButListener
{
    LibButLogger (std::vector<char>& log, char name)
        : calls (log)
        , tag (name)
    {
    }

    void libButClicked (LibBut* button, int buttonId) override
    {
        calls.push_back (tag);
        lastButton = button;
        lastId = buttonId;
    }

    std::vector<char>& calls;
    char tag;
    LibBut* lastButton = nullptr;
    int lastId = 0;
};

struct LibButImages : public ::testing::Test
{
    TestSkinImages images;
    SkinImages::ScopedOverride use { images };

    const juce::uint32 bodyColour = TestSkinImages::colourOf (ImageId::libButBody).getARGB();
    const juce::uint32 endColour = TestSkinImages::colourOf (ImageId::libButEnd).getARGB();
};

/** How far apart two colours are, channel by channel. */
int libButChannelGap (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()), std::abs (a.getBlue() - b.getBlue()));
}

/** The pixel shows this image's flat fill. Halving resamples, and a column
    on the edge of a drawn image comes out a shade short of opaque. */
::testing::AssertionResult libButShows (const juce::Image& image, int x, int y, juce::uint32 fill)
{
    const auto pixel = image.getPixelAt (x, y);
    if (libButChannelGap (pixel, juce::Colour (fill)) <= 2 && pixel.getAlpha() >= 0xf8)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is " << juce::String::toHexString ((int) pixel.getARGB())
                                         << ", not " << juce::String::toHexString ((int) fill);
}
} // namespace

TEST (LibBut, PressTellsTheLastAddedFirstOnceEachWithItsId)
{
    LibBut button ("SAVE", 1209);
    std::vector<char> calls;
    LibButLogger a (calls, 'A'), b (calls, 'B'), c (calls, 'C');

    button.addListener (&a);
    button.addListener (&b);
    button.addListener (&c);
    button.addListener (&a);

    button.mouseDown (WidgetEvents::mouseAt (button, 10, 10));
    EXPECT_EQ (calls, std::vector<char> ({ 'C', 'B', 'A' }));
    EXPECT_EQ (a.lastButton, &button);
    EXPECT_EQ (a.lastId, 1209);

    // Nothing on release.
    button.mouseUp (WidgetEvents::mouseAt (button, 10, 10));
    EXPECT_EQ (calls.size(), 3u);
}

TEST (LibBut, AListenerMayDeleteTheButton)
{
    // Run under AddressSanitizer: the prompt's owner may close the prompt,
    // and its buttons with it, from inside the click.
    struct Deleter : public LibButListener
    {
        void libButClicked (LibBut*, int) override { owned.reset(); }
        std::unique_ptr<LibBut> owned;
    };

    std::vector<char> calls;
    LibButLogger first (calls, 'F');
    Deleter deleter;
    deleter.owned = std::make_unique<LibBut> ("Cancel", 1202);
    deleter.owned->addListener (&first);
    deleter.owned->addListener (&deleter);

    auto* button = deleter.owned.get();
    button->mouseDown (WidgetEvents::mouseAt (*button, 10, 10));

    EXPECT_EQ (deleter.owned, nullptr);
    EXPECT_TRUE (calls.empty());
}

TEST_F (LibButImages, TakesItsImagesAtTheFirstPaintOnly)
{
    LibBut button ("OK", 1201);
    EXPECT_EQ (button.getWidth(), 60);
    EXPECT_EQ (button.getHeight(), 40);
    EXPECT_EQ (images.requestsFor (ImageId::libButBody), 0);
    EXPECT_EQ (images.requestsFor (ImageId::libButEnd), 0);

    WidgetEvents::snapshot (button);
    WidgetEvents::snapshot (button);
    EXPECT_EQ (images.requestsFor (ImageId::libButBody), 1);
    EXPECT_EQ (images.requestsFor (ImageId::libButEnd), 1);
}

TEST_F (LibButImages, DrawsBodyAndEndHalvedWithTheBodyStoppingAtTheEnd)
{
    struct Case
    {
        int w, h;
        int top; // first row of the 24-px band
        int bodyEnd; // first column past the body
        int endStart; // first column of the end
    };

    const Case cases[] = {
        { 60, 40, 8, 55, 55 }, // the first size: the body is cut where the end begins
        { 100, 34, 5, 95, 95 }, // the prompt's buttons
        { 130, 24, 0, 100, 125 }, // wider than the body: a gap before the end
        { 60, 25, 0, 55, 55 }, // (25 - 24) / 2 truncates to 0
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));

        LibBut button ({}, 1201);
        button.setSize (c.w, c.h);
        const auto image = WidgetEvents::snapshot (button);

        for (const int y : { c.top, c.top + 12, c.top + 23 })
        {
            EXPECT_TRUE (libButShows (image, 0, y, bodyColour));
            EXPECT_TRUE (libButShows (image, c.bodyEnd - 1, y, bodyColour));
            EXPECT_TRUE (libButShows (image, c.endStart, y, endColour));
            EXPECT_TRUE (libButShows (image, c.w - 1, y, endColour));
            if (c.bodyEnd < c.endStart)
            {
                EXPECT_EQ (argbAt (image, c.bodyEnd, y), 0u);
            }
        }

        // Nothing above or below the band.
        if (c.top > 0)
        {
            EXPECT_EQ (argbAt (image, 20, c.top - 1), 0u);
        }
        if (c.top + 24 < c.h)
        {
            EXPECT_EQ (argbAt (image, 20, c.top + 24), 0u);
        }
    }

    // A clear end shows what lies behind it, not the body.
    images.set (ImageId::libButEnd, juce::Image (juce::Image::ARGB, 10, 48, true));
    LibBut button ({}, 1201);
    const auto image = WidgetEvents::snapshot (button);
    EXPECT_TRUE (libButShows (image, 54, 20, bodyColour));
    EXPECT_EQ (argbAt (image, 55, 20), 0u);
    EXPECT_EQ (argbAt (image, 59, 20), 0u);
}

TEST_F (LibButImages, HalvesTheBodyImage)
{
    images.set (ImageId::libButBody, columnCodedImage (200, 48));
    LibBut button ({}, 1201);
    button.setSize (110, 24);
    const auto image = WidgetEvents::snapshot (button);

    // Drawn column x comes from source column 2x (or its neighbour), row y
    // from source row 2y.
    for (const int x : { 3, 20, 47, 90 })
        for (const int y : { 2, 11, 21 })
        {
            const auto pixel = image.getPixelAt (x, y);
            EXPECT_NEAR (pixel.getRed(), 2 * x, 2) << x << ", " << y;
            EXPECT_NEAR (pixel.getBlue(), 2 * y, 2) << x << ", " << y;
        }
}

TEST_F (LibButImages, CaptionIsCentredAndAnEmptyOneDrawsNothing)
{
    const juce::Colour captionInk (0xfff7f7f7);

    LibBut blank ({}, 1201);
    const auto plain = WidgetEvents::snapshot (blank);
    for (int y = 8; y < 32; ++y)
        for (int x = 0; x < 55; ++x)
            ASSERT_TRUE (libButShows (plain, x, y, bodyColour));

    LibBut labelled ("OK", 1201);
    const auto image = WidgetEvents::snapshot (labelled);
    int left = 60, right = -1, near = 0;
    for (int y = 8; y < 32; ++y)
        for (int x = 0; x < 60; ++x)
            if (libButChannelGap (image.getPixelAt (x, y), captionInk) < 40)
            {
                ++near;
                left = juce::jmin (left, x);
                right = juce::jmax (right, x);
            }

    EXPECT_GT (near, 10);
    // "OK" is centred on the 60-px button: as much room on either side.
    EXPECT_NEAR (left, 59 - right, 2);

    // No pressed look: a press changes nothing that is drawn.
    labelled.mouseDown (WidgetEvents::mouseAt (labelled, 30, 20));
    const auto pressed = WidgetEvents::snapshot (labelled);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ (argbAt (pressed, x, y), argbAt (image, x, y)) << x << ", " << y;
}
