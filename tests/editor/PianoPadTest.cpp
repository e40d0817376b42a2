/*
 * Checks the pad's key layout: keys in the octave pattern of white and black, their stacking, how
 * fitKeys resizes the pad and hides keys that do not fit, and what the pad paints where no key
 * covers it. The fixture places the pad at its home rectangle at scale 1.
 */
#include "editor/PianoPad.h"
#include "support/EngineNotes.h"
#include "support/TestSkinImages.h"

#include <gtest/gtest.h>

namespace
{
struct PianoPadTest : public ::testing::Test
{
    PianoPadTest()
    {
        pad.home = { 180, 20, 786, 156 };
        pad.setScale (1.0f);
    }

    TestSkinImages images;
    SkinImages::ScopedOverride use { images };
    EngineNotes notes;
    PianoPad pad { notes.engine };
};
} // namespace

TEST_F (PianoPadTest, KeysFollowTheOctavePattern)
{
    const struct
    {
        // hitLeft equals x except for a white key after a black one, where it sits 2 px right of
        // that black key's right edge, e.g. key 2: 15 + 16 + 2 = 33.
        int index, kind, x, width, height, hitLeft;
    } cases[] = {
        { 0, PianoKey::white, 0, 25, 152, 0 },
        { 1, PianoKey::black, 15, 16, 100, 15 },
        { 2, PianoKey::white, 25, 25, 152, 33 },
        { 3, PianoKey::black, 44, 16, 100, 44 },
        { 4, PianoKey::white, 50, 25, 152, 62 },
        { 5, PianoKey::white, 75, 25, 152, 75 },
        { 6, PianoKey::black, 90, 16, 100, 90 },
        { 7, PianoKey::white, 100, 25, 152, 108 },
        { 8, PianoKey::black, 116, 16, 100, 116 },
        { 9, PianoKey::white, 125, 25, 152, 134 },
        { 10, PianoKey::black, 144, 16, 100, 144 },
        { 11, PianoKey::white, 150, 25, 152, 162 },
        { 12, PianoKey::white, 175, 25, 152, 175 },
        { 13, PianoKey::black, 190, 16, 100, 190 },
        { 126, PianoKey::black, 1840, 16, 100, 1840 },
    };

    // An octave spans 7 white keys, 175 px, so key 126 = 10 × 12 + 6 is the seventh of octave 10
    // and lies at 10 × 175 + 90 = 1840.
    for (const auto& c : cases)
    {
        auto& key = pad.getKey (c.index);
        EXPECT_EQ (key.getKind(), c.kind) << c.index;
        EXPECT_EQ (key.getBounds(), juce::Rectangle<int> (c.x, 0, c.width, c.height)) << c.index;
        EXPECT_EQ (key.hitLeft, c.hitLeft) << c.index;
    }

    // Black keys in front of the white ones, the mouse layer in front of all.
    EXPECT_EQ (pad.getIndexOfChildComponent (&pad.getOverlay()), pad.getNumChildComponents() - 1);
    EXPECT_GT (pad.getIndexOfChildComponent (&pad.getKey (1)), pad.getIndexOfChildComponent (&pad.getKey (2)));
    EXPECT_EQ (pad.getBounds(), juce::Rectangle<int> (180, 20, 786, 156));
    // The overlay covers the keys' 152 px, leaving the lowest 4 px of the pad's 156 to the ground.
    EXPECT_EQ (pad.getOverlay().getBounds(), juce::Rectangle<int> (0, 0, 786, 152));
    EXPECT_TRUE (pad.isOpaque());
}

TEST_F (PianoPadTest, FitKeysShowsTheKeysThatFitAndNoBlackKeyAtTheEnd)
{
    const struct
    {
        int w, lastVisible;
    } cases[] = {
        { 1026, 65 }, // limit 975: F of octave 5 at 950; its F# at 965 would end the row
        { 1031, 67 }, // limit 1000: G at 975; G# at 991 would end the row
        { 280, 16 }, // limit 250: E of octave 1 at 225, after D# at 219
        { 300, 16 }, // limit 250 again, the pad 20 pixels wider than its keys
    };

    for (const auto& c : cases)
    {
        // fitKeys keeps the pad at x 180 and makes it w - 30 wide; e.g. w 300 gives 270, so limit
        // = (270 / 25) × 25 = 250, room for ten white keys.
        pad.fitKeys (20, c.w, 156);
        EXPECT_EQ (pad.getBounds(), juce::Rectangle<int> (180, 20, c.w - 30, 156));
        EXPECT_EQ (pad.getOverlay().getBounds(), juce::Rectangle<int> (0, 0, c.w - 30, 152));

        const int limit = ((c.w - 30) / 25) * 25;
        int last = -1;
        for (int i = 0; i < PianoPad::keyCount; ++i)
        {
            auto& key = pad.getKey (i);
            if (key.isVisible())
                last = i;
            else if (key.getX() < limit)
            {
                EXPECT_EQ (key.getKind(), PianoKey::black) << "only a black key at the end is hidden though it fits: " << i;
            }
        }
        EXPECT_NE (pad.getKey (last).getKind(), PianoKey::black) << c.w;
        EXPECT_EQ (last, c.lastVisible) << c.w;
    }
}

TEST_F (PianoPadTest, PaintsItsGroundUnderTheKeys)
{
    pad.fitKeys (20, 300, 156);
    const auto image = pad.createComponentSnapshot (pad.getLocalBounds());
    // y 154 lies under the 152-px keys, and x 260 lies past the last shown white key, which ends
    // at 250 in the 270-wide pad.
    EXPECT_EQ (image.getPixelAt (10, 154).getARGB(), 0xff111111u);
    EXPECT_EQ (image.getPixelAt (260, 10).getARGB(), 0xff111111u) << "the hidden keys leave the ground";
    EXPECT_EQ (image.getPixelAt (5, 120), TestSkinImages::colourOf (SkinGeometry::ImageId::whiteKeyUp));
    // x 20 lies inside black key 1, which spans 15 to 31, and above its 100-px bottom.
    EXPECT_EQ (image.getPixelAt (20, 50), TestSkinImages::colourOf (SkinGeometry::ImageId::blackKeyUp));
}
