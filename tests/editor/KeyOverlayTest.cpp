#include "editor/PianoPad.h"
#include "support/EngineNotes.h"
#include "support/WidgetEvents.h"

#include <gtest/gtest.h>

namespace
{
using KeyOverlayNote = EngineNotes::Note;

struct KeyOverlayTest : public ::testing::Test
{
    KeyOverlayTest()
    {
        pad.home = { 180, 20, 786, 156 };
        pad.setScale (1.0f);
    }

    void press (int x, int y) { layer().mouseDown (WidgetEvents::mouseAt (layer(), (float) x, (float) y)); }
    void drag (int x, int y) { layer().mouseDrag (WidgetEvents::mouseAt (layer(), (float) x, (float) y)); }
    void release (int x, int y) { layer().mouseUp (WidgetEvents::mouseAt (layer(), (float) x, (float) y)); }
    KeyOverlay& layer() { return pad.getOverlay(); }

    EngineNotes notes;
    PianoPad pad { notes.engine };
};
} // namespace

TEST_F (KeyOverlayTest, HitTestTellsTheUpperZoneFromTheLower)
{
    const struct
    {
        int x, y, index;
    } cases[] = {
        { 0, 0, 0 },
        { 14, 0, 0 },
        { 15, 0, 1 },
        { 32, 0, 1 }, // C# spans 15..30; it is hit up to 32
        { 33, 0, 2 }, // then D
        { 32, 99, 1 },
        { 32, 100, 2 }, // at the black keys' bottom only white keys count: D at 25..49
        { 24, 100, 0 },
        { 43, 10, 2 },
        { 44, 10, 3 },
        { 62, 10, 4 },
        { 75, 10, 5 },
        { 74, 151, 4 },
        { 75, 151, 5 },
        { 174, 10, 11 },
        { 175, 10, 12 },
        { 190, 10, 13 },
        { -5, 10, 0 }, // left of every edge: the first key
        { -5, 120, -1 }, // left of every white key: none
        { 3000, 10, 126 },
        { 3000, 140, 125 }, // the last white key (126 is F#)
    };

    for (const auto& c : cases)
        EXPECT_EQ (layer().keyAt (c.x, c.y), c.index) << c.x << ", " << c.y;
}

TEST_F (KeyOverlayTest, DraggingToTheNextKeyReleasesFirstAndPlaysAtTheFollowingEvent)
{
    press (10, 120); // C
    EXPECT_EQ (notes.take(), (std::vector<KeyOverlayNote> { EngineNotes::on (1, 36, 100) }));
    drag (12, 120);
    EXPECT_EQ (layer().getHeldIndex(), 0);
    EXPECT_TRUE (notes.take().empty());

    drag (30, 120); // over D: C goes
    EXPECT_EQ (notes.take(), (std::vector<KeyOverlayNote> { EngineNotes::off (1, 36) }));
    EXPECT_EQ (layer().getHeldIndex(), -1);
    drag (31, 120); // D comes
    EXPECT_EQ (notes.take(), (std::vector<KeyOverlayNote> { EngineNotes::on (1, 38, 100) }));
    drag (32, 121);
    EXPECT_TRUE (notes.take().empty());
    EXPECT_EQ (layer().getHeldIndex(), 2);

    release (32, 121);
    EXPECT_EQ (notes.take(), (std::vector<KeyOverlayNote> { EngineNotes::off (1, 38) }));
}

TEST_F (KeyOverlayTest, LettingGoReleasesEverySoundingKeyAlsoOffThePad)
{
    press (10, 120); // C, not held by a drag
    drag (190, 10); // C# of the next octave becomes held
    pad.getKey (40).playNote (10);
    notes.take();

    release (5000, -300);
    const auto sent = notes.take();
    EXPECT_EQ (sent.size(), 3u);
    EXPECT_TRUE (EngineNotes::stillSounding (sent).empty());
    for (const int index : { 0, 13, 40 })
        EXPECT_FALSE (pad.getKey (index).isSounding());

    EXPECT_EQ (layer().getHeldIndex(), 13) << "the held index stays";
}

TEST_F (KeyOverlayTest, ABalancedStreamWhenTheOctaveMovesDuringADrag)
{
    press (10, 120);
    drag (10, 120);
    notes.engine.keyboardOctave = 6;
    drag (60, 120); // releases C3 as sent
    drag (60, 120); // E at octave 6
    notes.engine.keyboardOctave = 0;
    notes.engine.currentChannel = 7;
    release (60, 120);

    const auto sent = notes.take();
    EXPECT_EQ (sent, (std::vector<KeyOverlayNote> { EngineNotes::on (1, 36, 100), EngineNotes::off (1, 36), EngineNotes::on (1, 76, 100), EngineNotes::off (1, 76) }));
}
