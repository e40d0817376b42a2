/*
 * Checks the mixer name slot. It covers how a name splits into two display lines, the texts a new
 * slot shows, how a program slot turns one press and release into a single queued panel event word
 * plus a change notification, that a category slot ignores clicks, and how each kind paints its
 * background and pressed state under test skin images. The pixel fixture sizes one slot of each
 * kind before any paint, so pixel coordinates fall within known sizes.
 */
#include "pages/NameSlot.h"
#include "model/PanelEventWord.h"
#include "tests/support/MessagePump.h"
#include "tests/support/TestSkinImages.h"
#include "tests/support/WidgetEvents.h"

#include <gtest/gtest.h>

namespace
{
using SkinGeometry::ImageId;

// Pads a name on the right with blanks to 20 characters.
juce::String nameSlotFilled (const juce::String& name)
{
    return name.paddedRight (' ', 20);
}

struct NameSlotPixels : public ::testing::Test
{
    // Sizes are set here because snapshots paint at the component's current size.
    NameSlotPixels()
    {
        program.setSize (NameSlot::width, NameSlot::programHeight);
        category.setSize (NameSlot::width, NameSlot::categoryHeight);
    }

    // Declared before the slots, so the skin override is installed before they are constructed and
    // outlives them.
    TestSkinImages images;
    SkinImages::ScopedOverride use { images };
    NameSlot program { NameSlotKind::program, 3 };
    NameSlot category { NameSlotKind::category, 0 };
};
} // namespace

TEST (NameSlot, SplitsANameIntoTwoLinesLeavingOutItsLastCharacter)
{
    const struct
    {
        juce::String name, line1, line2;
    } cases[] = {
        { "Standard Grand", "Standard", "Gran" },
        { nameSlotFilled ("Rich Grand 7ft"), "Rich Grand", juce::String ("7ft").paddedRight (' ', 8) },
        { nameSlotFilled ("Concert Piano"), "Concert", juce::String ("Piano").paddedRight (' ', 11) },
        { nameSlotFilled ("Pub Piano"), "Pub Piano", juce::String().paddedRight (' ', 9) },
        { "Pub Piano", "Pub Piano", "" },
        { "Pub Pianos", "Pub", "Piano" }, // one blank, before index 5: split there
        { "Harpsichord1", "Harpsichord1", "" }, // no blank
        { "", "", "" },
    };

    // One slot is reused for every case, so each setName must replace both lines completely.
    // "Standard Grand" has 14 characters; its final "d" is left out, and the rest splits at the
    // blank into "Standard" and "Gran". Padded "Rich Grand 7ft" keeps 19 of its 20 characters and
    // splits at the blank after "Grand", leaving "7ft" plus five blanks on line two.
    NameSlot slot (NameSlotKind::program, 0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("\"" + c.name + "\"");
        slot.setName (c.name);
        EXPECT_EQ (slot.getLine1(), c.line1);
        EXPECT_EQ (slot.getLine2(), c.line2);
    }
}

TEST (NameSlot, StartsWithTheStandInsTheFirstRefreshReplaces)
{
    const NameSlot slot (NameSlotKind::program, 0);
    // A newly built slot already shows texts before any setName, and it is opaque.
    EXPECT_EQ (slot.getNumberText(), "BS1:0001");
    EXPECT_EQ (slot.getLine1(), "Standard");
    EXPECT_EQ (slot.getLine2(), "Gran");
    EXPECT_EQ (slot.getCategoryText(), "Piano");
    EXPECT_TRUE (slot.isOpaque());
}

TEST (NameSlot, AProgramSlotQueuesOneStripTouchPerClickWhereverTheReleaseLands)
{
    NameSlot slot (NameSlotKind::program, 5);
    slot.setSize (NameSlot::width, NameSlot::programHeight);
    // Counts the change notifications the slot sends.
    WidgetEvents::ChangeCounter changes;
    slot.addChangeListener (&changes);

    slot.mouseDown (WidgetEvents::mouseAt (slot, 10.0f, 10.0f));
    EXPECT_TRUE (slot.isPressed());
    EXPECT_TRUE (slot.events.empty()) << "the press alone reports nothing";

    // The release at (500, -40) lies far outside the slot, yet the click is still reported.
    slot.mouseUp (WidgetEvents::mouseAt (slot, 500.0f, -40.0f));
    EXPECT_FALSE (slot.isPressed());
    ASSERT_EQ (slot.events.size(), 1u);
    const auto word = slot.events[0];
    // The word packs code 12 and page object type 11 with the slot's channel 5; id and value are
    // 0.
    EXPECT_EQ (PanelEventWord::code (word), 12);
    EXPECT_EQ (PanelEventWord::pageObjectType (word), 11);
    EXPECT_EQ (PanelEventWord::channel (word), 5);
    EXPECT_EQ (PanelEventWord::id (word), 0);
    EXPECT_EQ (PanelEventWord::value (word), 0);
    // The change notification arrives through the message loop, so messages are pumped until the
    // counter reaches one.
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return changes.count == 1; }));
    // The listener is removed before the counter goes out of scope.
    slot.removeChangeListener (&changes);
}

TEST (NameSlot, ACategorySlotsClickHasNoEffect)
{
    // A category slot, pressed and released at the same point, queues no word.
    NameSlot slot (NameSlotKind::category, 2);
    slot.mouseDown (WidgetEvents::mouseAt (slot, 5.0f, 5.0f));
    slot.mouseUp (WidgetEvents::mouseAt (slot, 5.0f, 5.0f));
    EXPECT_TRUE (slot.events.empty());
}

TEST_F (NameSlotPixels, EachKindDrawsItsOwnBackgroundFromItsFirstPaint)
{
    // Images are requested lazily, so no program slot image is asked for until a snapshot paints.
    EXPECT_EQ (images.requestsFor (ImageId::mixerProgramSlot), 0) << "nothing decoded before the first paint";

    const auto p = WidgetEvents::snapshot (program);
    const auto c = WidgetEvents::snapshot (category);
    // Corners lie outside every text box.
    EXPECT_EQ (WidgetEvents::argbAt (p, 1, 42), TestSkinImages::colourOf (ImageId::mixerProgramSlot).getARGB());
    EXPECT_EQ (WidgetEvents::argbAt (p, 57, 43), TestSkinImages::colourOf (ImageId::mixerProgramSlot).getARGB());
    EXPECT_EQ (WidgetEvents::argbAt (c, 0, 0), TestSkinImages::colourOf (ImageId::mixerCategorySlot).getARGB());
    EXPECT_EQ (WidgetEvents::argbAt (c, 57, 17), TestSkinImages::colourOf (ImageId::mixerCategorySlot).getARGB());
}

TEST_F (NameSlotPixels, APressedProgramSlotSinksAndACategorySlotShowsNoPress)
{
    // Released, all four edge pixels show the plain slot image.
    const auto slotColour = TestSkinImages::colourOf (ImageId::mixerProgramSlot).getARGB();
    const struct
    {
        int x, y;
        juce::uint32 pressed;
    } edges[] = {
        { 20, 0, 0xff000000 }, // top: shadow
        { 0, 20, 0xff000000 }, // left: shadow
        { 20, 43, 0xff777777 }, // bottom: light
        { 57, 20, 0xff777777 }, // right: light
    };

    const auto released = WidgetEvents::snapshot (program);
    // A press alone repaints the program slot sunken: black along the top and left edges,
    // 0xff777777 along the bottom and right.
    program.mouseDown (WidgetEvents::mouseAt (program, 10.0f, 10.0f));
    const auto pressed = WidgetEvents::snapshot (program);

    for (const auto& e : edges)
    {
        SCOPED_TRACE (juce::String (e.x) + ", " + juce::String (e.y));
        EXPECT_EQ (WidgetEvents::argbAt (released, e.x, e.y), slotColour);
        EXPECT_EQ (WidgetEvents::argbAt (pressed, e.x, e.y), e.pressed);
    }

    // A pressed category slot still shows its plain image at its left edge.
    category.mouseDown (WidgetEvents::mouseAt (category, 10.0f, 10.0f));
    const auto c = WidgetEvents::snapshot (category);
    EXPECT_EQ (WidgetEvents::argbAt (c, 0, 8), TestSkinImages::colourOf (ImageId::mixerCategorySlot).getARGB());
}
