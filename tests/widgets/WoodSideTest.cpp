/*
 * Checks that a WoodSide cheek, left or right, is opaque and paints the skin's wood image
 * stretched over its whole bounds. It also checks that the cheek asks the overridden skin store
 * for the wood only at its first paint, and only once across repeated paints.
 */
#include "widgets/WoodSide.h"
#include "tests/support/TestSkinImages.h"
#include "tests/support/WidgetEvents.h"

#include <gtest/gtest.h>

namespace
{
using SkinGeometry::ImageId;
using WidgetEvents::argbAt;
} // namespace

TEST (WoodSide, BothCheeksDrawTheWholeWoodOverTheirBounds)
{
    TestSkinImages images;
    const SkinImages::ScopedOverride use (images);
    // The coded wood is the same size as the cheek, so each sampled pixel must equal the wood
    // pixel at the same point, for either side.
    const auto wood = columnCodedImage (22, 768);
    images.set (ImageId::wood, wood);

    for (const bool right : { false, true })
    {
        WoodSide cheek (right);
        EXPECT_TRUE (cheek.isOpaque());
        cheek.setSize (22, 768);

        const auto image = WidgetEvents::snapshot (cheek);
        for (const auto& point : { juce::Point<int> (0, 0), juce::Point<int> (21, 767), juce::Point<int> (11, 300), juce::Point<int> (3, 600) })
            EXPECT_EQ (argbAt (image, point.x, point.y), wood.getPixelAt (point.x, point.y).getARGB()) << right << " " << point.toString();
    }
}

TEST (WoodSide, StretchesTheWoodAndDecodesNothingBeforeItsFirstPaint)
{
    TestSkinImages images;
    const SkinImages::ScopedOverride use (images);

    WoodSide cheek (false);
    // Constructing the cheek asks for nothing. The two snapshots below make exactly one request,
    // so the decoded wood is kept between paints. At 44 by 1000 the single-colour wood is
    // stretched to cover corners and middle alike.
    EXPECT_EQ (images.requestsFor (ImageId::wood), 0);
    cheek.setSize (44, 1000);

    const auto image = WidgetEvents::snapshot (cheek);
    WidgetEvents::snapshot (cheek);
    EXPECT_EQ (images.requestsFor (ImageId::wood), 1);

    const auto wood = TestSkinImages::colourOf (ImageId::wood).getARGB();
    for (const auto& point : { juce::Point<int> (1, 1), juce::Point<int> (42, 998), juce::Point<int> (22, 500) })
        EXPECT_EQ (argbAt (image, point.x, point.y), wood) << point.toString();
}
