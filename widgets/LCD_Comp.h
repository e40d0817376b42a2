#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <utility>

/** What a display shows. */
enum class LcdMode
{
    plain = -1, // number and name on one line, 216 x 48, no picture
    program = 0, // the category picture with category, subtype and two further texts
    multi = 1, // a fixed picture with the number and the name
    effectChain = 2, // another fixed picture, a red name band
};

/** What the last press or release on a display was, in its own (unzoomed)
    coordinates. */
namespace LcdClickCode
{
constexpr int upperLeft = 501; // y <= 32 and x <= 62
constexpr int lowerStrip = 502; // y > 32
constexpr int upperRight = 503; // y <= 32 and x > 62
constexpr int release = 506;
} // namespace LcdClickCode

/** The instrument-style display at the top of the program, multi and
    selector pages: the record's number and name over a picture from the
    program atlas. While the owner's keypad types a number, the display shows
    the typed text in place of the number.

    Every press and release stores its `clickCode` and sends a change
    message. Messages sent together arrive as one, after whatever came
    between: a press and its release handed over together (a touchpad's
    tap) arrive as one message with the release's code. So every press is
    also counted until the owner takes it (takePresses). Message thread
    only. */
class LCD_Comp : public juce::Component,
                 public juce::ChangeBroadcaster
{
public:
    /** A display of the given size at its current position; the plain mode
        is 216 x 48 whatever is asked. The atlas is fetched at the first
        paint, not here. */
    LCD_Comp (LcdMode mode, int width, int height);
    ~LCD_Comp() override;

    /** Shows a record: ends any number entry (the typing flag and the typed
        number are cleared) and repaints. The number's text is its decimal
        form from 1 up, else empty. Category and subtype choose the program
        display's picture and category line; the plain, multi and effect-chain
        displays draw only the number and name (text1). text2 is kept but no
        mode draws it. */
    void setProgram (int number, int category, int subtype, const juce::String& text1,
                     const juce::String& text2, const juce::String& text3, const juce::String& text4);

    /** The atlas cell (column, row) of the program display's picture for a
        category and subtype, or nothing when the pair names no cell inside
        the atlas (category and subtype come from a bank's bytes, so any
        value may arrive). */
    static std::optional<juce::Point<int>> pictureCell (int category, int subtype);

    LcdMode getMode() const noexcept { return mode; }

    /** The size the display was made at, before the zoom. */
    int getBaseWidth() const noexcept { return baseWidth; }
    int getBaseHeight() const noexcept { return baseHeight; }

    /** Where the picture's top-left lies: the display's size less the cell's,
        halved toward zero (negative when the display is the smaller). */
    int getPictureX() const noexcept { return pictureX; }
    int getPictureY() const noexcept { return pictureY; }

    const juce::String& getName() const noexcept { return name; }
    const juce::String& getNumberText() const noexcept { return numberText; }
    const juce::String& getText2() const noexcept { return text2; }
    const juce::String& getText3() const noexcept { return text3; }
    const juce::String& getText4() const noexcept { return text4; }

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    //==============================================================================
    // Number entry: the owner's keypad types into it.
    /** Appends a digit to the typed number: a number never starts with 0
        and keeps at most four digits. */
    void typeDigit (int digit);

    /** Forgets the typed number. */
    void clearEntry();

    bool entryActive = false;
    juce::String entryText;
    int entryValue = 0;

    int number = 0;
    int category = 0;
    int subtype = 0;

    /** The `LcdClickCode` of the last press or release (0 before the first). */
    int clickCode = 0;

    /** The presses since the last call, each counted once however their
        change messages merged. */
    int takePresses() noexcept { return std::exchange (pressesNotTaken, 0); }

    /** Drawing scale, applied in paint; the owner sizes the display to its
        base size times the zoom. */
    float zoom = 1.0f;

    /** Set by the owner and read back when it places the display: where it
        goes and how far it is moved from there. */
    int positionX = 0;
    int positionY = 0;
    int offsetX = 0;
    int offsetY = 0;

private:
    void drawCell (juce::Graphics& g, juce::Point<int> cell) const;
    void drawNameBand (juce::Graphics& g, juce::uint32 fill, juce::uint32 outline) const;
    void drawNumberAndName (juce::Graphics& g) const;
    void drawProgramTexts (juce::Graphics& g) const;

    LcdMode mode;
    int baseWidth;
    int baseHeight;
    int pictureX;
    int pictureY;

    juce::String name;
    juce::String numberText;
    juce::String text2;
    juce::String text3;
    juce::String text4;

    juce::Image atlas;
    bool atlasLoaded = false;

    int pressesNotTaken = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LCD_Comp)
};
