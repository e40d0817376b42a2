/*
 * Draws and drives the program's push button. A mouse down shows the pressed look unless
 * noPressedLook is set, repaints and then tells the listeners, last added first. A mouse up clears
 * the look. paint picks the outline, a second inner outline and the caption colour from a table,
 * keyed by pressed and lit.
 */
#include "widgets/StsBut.h"

#include "widgets/FontResolver.h"

namespace
{
struct ButtonLook
{
    bool pressed;
    bool lit;
    juce::uint32 outline;
    bool secondOutline;
    juce::uint32 text;
};

constexpr ButtonLook looks[] = {
    { false, false, 0xff7e7e7e, false, 0xffc8c8c8 },
    { false, true, 0xff0063e8, false, 0xff71adff },
    { true, false, 0xff7e7e7e, true, 0xffc8c8c8 },
    { true, true, 0xff0096d7, true, 0xff71adff },
};

constexpr juce::uint32 boxColour = 0xff292929;
constexpr juce::uint32 secondOutlineColour = 0xff363636;

// The table holds all four pressed/lit pairs, so the fallback to the first entry is never reached.
const ButtonLook& lookFor (bool pressed, bool lit) noexcept
{
    for (const auto& look : looks)
        if (look.pressed == pressed && look.lit == lit)
            return look;

    return looks[0];
}
} // namespace

StsBut::StsBut (const juce::String& buttonText, int buttonId, bool shouldHaveNoPressedLook, int heightOfBox, float heightOfFont)
    : boxHeight (heightOfBox)
    , fontHeight (heightOfFont)
    , noPressedLook (shouldHaveNoPressedLook)
    , id (buttonId)
    , text (buttonText)
{
}

StsBut::~StsBut() = default;

void StsBut::addListener (stsbutListener* listener)
{
    listeners.add (listener);
}

void StsBut::setText (const juce::String& newText)
{
    text = newText;
    repaint();
}

void StsBut::setLit (bool shouldBeLit)
{
    lit = shouldBeLit;
    repaint();
}

void StsBut::triggerClick()
{
    // Unlike mouseDown, this neither sets the pressed look nor repaints.
    notifyListeners();
}

void StsBut::notifyListeners()
{
    // A listener may delete this button (a dialog closing itself); the list
    // stops calling then.
    listeners.callLastAddedFirst (*this, [this] (stsbutListener& listener)
                                  { listener.stsbutClicked (this, id); });
}

void StsBut::mouseDown (const juce::MouseEvent&)
{
    if (! noPressedLook)
        pressed = true;

    repaint();
    // Listeners are told last, because one may delete the button and nothing of it is touched
    // after that.
    notifyListeners();
}

void StsBut::mouseUp (const juce::MouseEvent&)
{
    pressed = false;
    repaint();
}

void StsBut::paint (juce::Graphics& g)
{
    const int w = getWidth();
    // The box is centred vertically. For example, a height of 30 with boxHeight 20 gives y0 = 5,
    // and the box keeps 2 px clear at each side.
    const int y0 = (getHeight() - boxHeight) / 2;
    const auto box = juce::Rectangle<int> (2, y0, w - 4, boxHeight).toFloat();

    g.setColour (juce::Colour (boxColour));
    g.fillRoundedRectangle (box, 2.0f);

    const auto& look = lookFor (pressed, lit);
    g.setColour (juce::Colour (look.outline));
    g.drawRoundedRectangle (box, 2.0f, 2.0f);

    if (look.secondOutline)
    {
        g.setColour (juce::Colour (secondOutlineColour));
        g.drawRoundedRectangle (box, 1.0f, 1.0f);
    }

    if (text.isNotEmpty())
    {
        // textColour applies only while the button is unlit.
        g.setColour (! lit && textColour.has_value() ? *textColour : juce::Colour (look.text));
        g.setFont (FontResolver::arial (fontHeight, juce::Font::plain));
        g.drawText (text, juce::Rectangle<int> (0, y0, w, boxHeight), juce::Justification::centred, false);
    }
}
