/*
 * Checks single piano keys on a pad placed at scale 1: how a key picks its velocity, which notes
 * it sends on which channel, that a held key releases exactly the note it started, and when its
 * picture changes. The fixture builds the pad over an engine whose sent notes notes.take() returns
 * in order; the pad is held by pointer so a case can delete it while a note sounds.
 */
#include "editor/PianoPad.h"
#include "support/EngineNotes.h"
#include "support/RepaintRecorder.h"
#include "support/TestSkinImages.h"
#include "support/WidgetEvents.h"

#include <gtest/gtest.h>

namespace
{
using PianoKeyNote = EngineNotes::Note;
using SkinGeometry::ImageId;

struct PianoKeyTest : public ::testing::Test
{
    PianoKeyTest()
    {
        pad->home = { 180, 20, 786, 156 };
        pad->setScale (1.0f);
        pad->setVisible (true);
    }

    TestSkinImages images;
    SkinImages::ScopedOverride use { images };
    EngineNotes notes;
    std::unique_ptr<PianoPad> pad = std::make_unique<PianoPad> (notes.engine);
};
} // namespace

TEST_F (PianoKeyTest, VelocityIsTheSetOneOrComesFromTheClickHeight)
{
    const struct
    {
        // setVelocity goes into the engine's keyboardVelocity; in these cases 6 and 100 are used
        // as given while 5, 4 and 0 let the click height decide.
        int setVelocity, index, y, velocity; // 0: no note
    } cases[] = {
        { 100, 0, 0, 100 }, // a set velocity: the height does not matter
        { 100, 1, 99, 100 },
        { 100, 0, 200, 100 },
        { 6, 0, 152, 6 },
        { 5, 0, 0, 5 }, // the top 52 pixels of a white key: the softest
        { 5, 0, 52, 5 },
        { 5, 0, 102, 63 },
        { 5, 0, 152, 127 }, // its bottom edge
        { 5, 0, 153, 0 }, // below the keys: nothing
        { 0, 1, 50, 63 }, // a black key at y 50
        { 0, 1, 100, 127 },
        { 0, 1, 101, 127 },
        { 0, 1, 2, 5 },
        { 4, 1, -10, 5 },
    };

    for (const auto& c : cases)
    {
        notes.engine.keyboardVelocity = c.setVelocity;
        auto& key = pad->getKey (c.index);
        // Read from the table: a white key 152 high gives 5 down to y 52, 63 at 102 and 127 at
        // 152; a black key 100 high gives 63 at 50 and 127 from 100 on, and a y above the key
        // gives 5.
        EXPECT_EQ (key.velocityFor (c.y), c.velocity) << c.setVelocity << " " << c.index << " " << c.y;

        key.playNote (c.y);
        key.releaseNote();
        // With the default octave 3 and channel 1, key index i plays note 36 + i; a velocity of 0
        // sends neither on nor off.
        const auto expected = c.velocity == 0 ? std::vector<PianoKeyNote> {}
                                              : std::vector<PianoKeyNote> { EngineNotes::on (1, 36 + c.index, c.velocity), EngineNotes::off (1, 36 + c.index) };
        EXPECT_EQ (notes.take(), expected) << c.setVelocity << " " << c.index << " " << c.y;
    }
}

TEST_F (PianoKeyTest, AtOctave6TheKeysAbove55PlayNothing)
{
    // Octave 6 starts at note 72, so index 55 reaches 127, the highest note, and 56 or more would
    // pass it.
    notes.engine.keyboardOctave = 6;
    for (const int index : { 0, 55, 56, 126 })
    {
        pad->getKey (index).playNote (10);
        pad->getKey (index).releaseNote();
        EXPECT_FALSE (pad->getKey (index).isSounding());
    }

    EXPECT_EQ (notes.take(), (std::vector<PianoKeyNote> { EngineNotes::on (1, 72, 100), EngineNotes::off (1, 72),
                                                          EngineNotes::on (1, 127, 100), EngineNotes::off (1, 127) }));
}

TEST_F (PianoKeyTest, ASoundingKeyPlaysOnceAndReleasesWhatItSent)
{
    const struct
    {
        const char* situation;
        std::function<void (PianoKeyTest&)> whileHeld;
    } cases[] = {
        { "nothing changed", [] (PianoKeyTest&) {} },
        { "octave changed", [] (PianoKeyTest& t)
          { t.notes.engine.keyboardOctave = 6; } },
        { "octave changed past the top", [] (PianoKeyTest& t)
          { t.notes.engine.keyboardOctave = 9; } },
        { "channel changed", [] (PianoKeyTest& t)
          { t.notes.engine.currentChannel = 16; } },
        { "pad deleted", [] (PianoKeyTest& t)
          { t.pad.reset(); } },
    };

    for (const auto& c : cases)
    {
        notes.engine.keyboardOctave = 3;
        notes.engine.currentChannel = 4;
        pad = std::make_unique<PianoPad> (notes.engine);
        // Octave 3 and channel 4 put key 60 on note 96; the second press must not send a second
        // note-on.
        pad->getKey (60).playNote (10);
        pad->getKey (60).playNote (10); // already sounding
        c.whileHeld (*this);
        // When the pad has been deleted, its destruction alone must send the note-off; otherwise
        // the release comes from a mouse-up on the overlay, and either way it goes to channel 4,
        // note 96, whatever changed meanwhile.
        if (pad != nullptr)
            pad->getOverlay().mouseUp (WidgetEvents::mouseAt (pad->getOverlay(), 5.0f, 5.0f));

        EXPECT_EQ (notes.take(), (std::vector<PianoKeyNote> { EngineNotes::on (4, 96, 100), EngineNotes::off (4, 96) })) << c.situation;
    }
}

TEST_F (PianoKeyTest, ThePictureFollows20MsAfterAPressAnd30MsAfterARelease)
{
    auto& key = pad->getKey (2);
    ASSERT_EQ (key.getBounds(), juce::Rectangle<int> (25, 0, 25, 152));
    auto& repaints = RepaintRecorder::attachTo (*pad);
    const auto snapshot = [&]
    { return key.createComponentSnapshot (key.getLocalBounds()); };
    EXPECT_EQ (snapshot().getPixelAt (12, 80), TestSkinImages::colourOf (ImageId::whiteKeyUp));

    // A press only starts the timer; the test calls timerCallback itself, so the repaint is seen
    // without a message loop.
    key.playNote (10);
    EXPECT_TRUE (repaints.areas.empty()) << "nothing at the press itself";
    EXPECT_TRUE (key.isTimerRunning());
    EXPECT_EQ (key.getTimerInterval(), PianoKey::pressRepaintMs);
    key.timerCallback();
    EXPECT_FALSE (key.isTimerRunning());
    EXPECT_EQ (repaints.areas, (std::vector<juce::Rectangle<int>> { key.getBounds() })) << "only the key";
    EXPECT_EQ (snapshot().getPixelAt (12, 80), TestSkinImages::colourOf (ImageId::whiteKeyDown));
    EXPECT_TRUE (key.isDrawnPressed());

    repaints.areas.clear();
    key.releaseNote();
    EXPECT_EQ (key.getTimerInterval(), PianoKey::releaseRepaintMs);
    key.timerCallback();
    EXPECT_EQ (repaints.areas, (std::vector<juce::Rectangle<int>> { key.getBounds() }));
    EXPECT_EQ (snapshot().getPixelAt (12, 80), TestSkinImages::colourOf (ImageId::whiteKeyUp));

    // Pressed and released before the picture changed: nothing to repaint.
    repaints.areas.clear();
    key.playNote (10);
    key.releaseNote();
    // The picture never showed the key down, so the timer after the release finds nothing to
    // redraw.
    key.timerCallback();
    EXPECT_TRUE (repaints.areas.empty());

    auto& blackKey = pad->getKey (3);
    blackKey.playNote (10);
    blackKey.timerCallback();
    const auto blackShot = blackKey.createComponentSnapshot (blackKey.getLocalBounds());
    // A black key is 16 wide, so x 8 is its middle.
    EXPECT_EQ (blackShot.getWidth(), 16);
    EXPECT_EQ (blackShot.getPixelAt (8, 50), TestSkinImages::colourOf (ImageId::blackKeyDown));
    // Released so the key does not stay sounding when the fixture goes.
    blackKey.releaseNote();
}
