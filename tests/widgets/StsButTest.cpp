/*
 * Tests StsBut, a clickable box with a caption. A mouse press notifies its listeners at once, from
 * the last added to the first with duplicates ignored. It also sets the pressed look, unless the
 * button was built with true as its third argument; release only clears the look. Painting draws a
 * dark box, an outline and a centred caption whose colours depend on pressed, lit and textColour.
 * Notification stops when a listener deletes the button.
 */
#include "widgets/StsBut.h"

#include <gtest/gtest.h>

namespace
{
// Appends its tag to a shared log, so the log shows the order listeners were called in, and
// remembers the last button and id it was given.
struct OrderListener : public stsbutListener
{
    OrderListener (std::vector<char>& log, char name)
        : calls (log)
        , tag (name)
    {
    }

    void stsbutClicked (StsBut* button, int buttonId) override
    {
        calls.push_back (tag);
        lastButton = button;
        lastId = buttonId;
    }

    std::vector<char>& calls;
    char tag;
    StsBut* lastButton = nullptr;
    int lastId = 0;
};

// Builds a mouse event at (5, 5) from the main mouse source, with no modifiers, no pressure or
// tilt, one click and no drag, aimed at the component itself.
juce::MouseEvent mouseEventFor (juce::Component& component)
{
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::Point<float> position (5.0f, 5.0f);
    return { source, position, juce::ModifierKeys(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, juce::Time::getCurrentTime(), position, juce::Time::getCurrentTime(), 1, false };
}

// Packed ARGB, for exact comparisons.
juce::uint32 pixel (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getARGB();
}

// Summed absolute RGB difference, 0 to 765; alpha is ignored.
int distance (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
}

/** Pixels in the area drawn mostly in `ink` over the box colour: closer to
    the ink than to the box. */
int countInk (const juce::Image& image, juce::Colour ink, juce::Rectangle<int> area)
{
    // The box's fill colour, as checked at (10, 18) in the drawing test.
    const juce::Colour box (0xff292929);
    int count = 0;

    // An anti-aliased pixel counts as ink only when it is nearer the ink than the box.
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += distance (image.getPixelAt (x, y), ink) < distance (image.getPixelAt (x, y), box) ? 1 : 0;

    return count;
}

/** Pixels of the area drawn in (nearly) exactly this colour: glyph cores,
    not their anti-aliased edges. */
int stsButCountCloseTo (const juce::Image& image, juce::Colour ink, juce::Rectangle<int> area)
{
    int count = 0;

    // A summed distance under 60 keeps only pixels close to the ink itself.
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += distance (image.getPixelAt (x, y), ink) < 60 ? 1 : 0;

    return count;
}
} // namespace

TEST (StsBut, ListenersAreCalledFromTheLastAddedToTheFirst)
{
    StsBut button ("OK", 203, false, 20, 12.0f);
    std::vector<char> calls;
    OrderListener a (calls, 'A'), b (calls, 'B'), c (calls, 'C');

    button.addListener (&a);
    button.addListener (&b);
    button.addListener (&c);
    // The repeated add is ignored: the call order below has each listener once.
    button.addListener (&a); // already there: still called once

    button.setBounds (0, 0, 80, 30);
    // Listeners are told on the press, before any release.
    button.mouseDown (mouseEventFor (button));

    EXPECT_EQ (calls, std::vector<char> ({ 'C', 'B', 'A' }));
    EXPECT_EQ (a.lastButton, &button);
    // The id given at construction is passed to each listener.
    EXPECT_EQ (a.lastId, 203);
    EXPECT_TRUE (button.pressed);

    // Nothing is reported on release.
    button.mouseUp (mouseEventFor (button));
    EXPECT_EQ (calls.size(), 3u);
    EXPECT_FALSE (button.pressed);
}

TEST (StsBut, WithoutPressedLookItStillNotifies)
{
    // Built with true as its third argument, the tab never shows pressed yet still notifies.
    StsBut tab ("MIXER", 816, true, 20, 12.0f);
    std::vector<char> calls;
    OrderListener a (calls, 'A');
    tab.addListener (&a);

    tab.mouseDown (mouseEventFor (tab));
    EXPECT_EQ (calls.size(), 1u);
    EXPECT_FALSE (tab.pressed);
}

TEST (StsBut, AListenerMayDeleteTheButton)
{
    // A dialog's CANCEL handler may close the dialog and its buttons with it.
    struct Deleter : public stsbutListener
    {
        void stsbutClicked (StsBut*, int) override { owned.reset(); }
        std::unique_ptr<StsBut> owned;
    };

    std::vector<char> calls;
    OrderListener first (calls, 'F');
    Deleter deleter;
    // The deleter is added last, so it is told first and destroys the button before 'first' would
    // be reached; the empty log shows that notification stops there.
    deleter.owned = std::make_unique<StsBut> ("CANCEL", 999, false, 20, 12.0f);
    deleter.owned->addListener (&first);
    deleter.owned->addListener (&deleter);

    deleter.owned->triggerClick();
    EXPECT_EQ (deleter.owned, nullptr);
    EXPECT_TRUE (calls.empty());
}

TEST (StsBut, DrawsItsBoxCentredWithTheLookOfItsState)
{
    struct Case
    {
        bool pressed, lit;
        juce::uint32 outline, text;
    };

    // The outline colour depends on lit and, when lit, on pressed; the text colour depends on lit
    // alone.
    const Case cases[] = {
        { false, false, 0xff7e7e7e, 0xffc8c8c8 },
        { false, true, 0xff0063e8, 0xff71adff },
        { true, false, 0xff7e7e7e, 0xffc8c8c8 },
        { true, true, 0xff0096d7, 0xff71adff },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.pressed ? "pressed" : "released") + (c.lit ? " lit" : ""));

        StsBut button ("MMMM", 1, false, 20, 12.0f);
        button.setBounds (0, 0, 100, 36);
        button.pressed = c.pressed;
        button.lit = c.lit;

        // A snapshot of the button alone, children included, at scale 1.
        const auto image = button.createComponentSnapshot (button.getLocalBounds(), true, 1.0f);

        // The box spans y 8 to 28 and x 2 to 98; nothing is drawn outside.
        EXPECT_EQ (image.getPixelAt (50, 6).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (50, 29).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (0, 18).getAlpha(), 0);
        // Inside the box: its flat dark fill.
        EXPECT_EQ (pixel (image, 10, 18), 0xff292929u);

        // The 2-px outline lies on the box's edge (rows 7 and 8 at the top);
        // pressed, a 1-px darker line runs along its middle.
        if (c.pressed)
        {
            EXPECT_NE (pixel (image, 50, 8), c.outline);
            EXPECT_NE (pixel (image, 50, 8), 0xff363636u);
        }
        else
        {
            EXPECT_EQ (pixel (image, 50, 7), c.outline);
            EXPECT_EQ (pixel (image, 50, 8), c.outline);
            EXPECT_EQ (pixel (image, 50, 27), c.outline);
            EXPECT_EQ (pixel (image, 2, 18), c.outline);
        }

        // The caption in the text colour, centred in the box.
        const auto ink = countInk (image, juce::Colour (c.text), { 30, 10, 40, 16 });
        EXPECT_GT (ink, 15);
        EXPECT_EQ (countInk (image, juce::Colour (c.text), { 5, 10, 20, 16 }), 0);
        EXPECT_EQ (countInk (image, juce::Colour (c.text), { 75, 10, 20, 16 }), 0);
    }

    // An empty caption draws only the box.
    StsBut blank ({}, 1, false, 20, 12.0f);
    // An empty caption leaves no caption-coloured ink anywhere in the box.
    blank.setBounds (0, 0, 100, 36);
    const auto image = blank.createComponentSnapshot (blank.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (countInk (image, juce::Colour (0xffc8c8c8), { 5, 10, 90, 16 }), 0);
}

TEST (StsBut, ATextColourColoursOnlyAnUnlitCaption)
{
    struct Case
    {
        bool setColour, lit, pressed;
        juce::uint32 expected;
    };

    constexpr juce::uint32 ownColour = 0xffff4020;
    // A set textColour wins only while unlit, pressed or not. Lit always shows the lit text
    // colour, and without a textColour the unlit caption is light grey.
    const Case cases[] = {
        { false, false, false, 0xffc8c8c8 },
        { false, true, false, 0xff71adff },
        { true, false, false, ownColour },
        { true, false, true, ownColour },
        { true, true, false, 0xff71adff },
        { true, true, true, 0xff71adff },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.setColour ? "own colour" : "no colour") + (c.lit ? " lit" : "") + (c.pressed ? " pressed" : ""));

        StsBut button ("MMMM", 1, false, 20, 12.0f);
        button.setBounds (0, 0, 100, 36);
        if (c.setColour)
            button.textColour = juce::Colour (ownColour);
        // setLit, rather than assigning lit directly, is checked below to leave lit set.
        button.setLit (c.lit);
        button.pressed = c.pressed;

        const auto image = button.createComponentSnapshot (button.getLocalBounds(), true, 1.0f);
        EXPECT_EQ (button.lit, c.lit);
        // Counts near-exact pixels, not anti-aliased edges, so a blend of two colours is not
        // mistaken for either.
        EXPECT_GT (stsButCountCloseTo (image, juce::Colour (c.expected), { 30, 10, 40, 16 }), 8);

        // The caption has exactly one of the three colours.
        for (const juce::uint32 other : { 0xffc8c8c8u, 0xff71adffu, ownColour })
            if (other != c.expected)
            {
                EXPECT_EQ (stsButCountCloseTo (image, juce::Colour (other), { 30, 10, 40, 16 }), 0) << std::hex << other;
            }
    }
}
