#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** What a NameSlot shows. */
enum class NameSlotKind : int
{
    /** The header row's slot of a channel: program number and name. */
    program = 0,

    /** A strip's slot below the fader: the program's category. */
    category = 1
};

/** A small opaque slot of the MIXER page. A program slot shows a channel's
    program number over the two lines of its name and reports a click (press
    and release, wherever the release lands) as a strip touch word in its
    queue with a change message; a category slot only shows a category.

    The page sets the texts through the setters, which repaint. Message
    thread only. */
class NameSlot : public juce::Component,
                 public juce::ChangeBroadcaster
{
public:
    static constexpr int width = 58;
    static constexpr int programHeight = 44;
    static constexpr int categoryHeight = 18;

    /** The code and object type of the word a program slot's click queues. */
    static constexpr int stripTouchCode = 12;
    static constexpr int programObjectType = 11;

    NameSlot (NameSlotKind kind, int channel);
    ~NameSlot() override;

    /** Splits a program name into the slot's two lines and repaints. Names
        come filled up with blanks to 20 characters; line 2 leaves out the
        name's last character, which is then one of those blanks. */
    void setName (const juce::String& name);

    void setNumberText (const juce::String& text);
    void setCategoryText (const juce::String& text);

    NameSlotKind getKind() const noexcept { return kind; }
    int getChannel() const noexcept { return channel; }
    const juce::String& getNumberText() const noexcept { return numberText; }
    const juce::String& getLine1() const noexcept { return line1; }
    const juce::String& getLine2() const noexcept { return line2; }
    const juce::String& getCategoryText() const noexcept { return categoryText; }
    bool isPressed() const noexcept { return pressed; }

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** The words of the clicks not yet taken by the page, oldest first. */
    std::vector<juce::uint64> events;

    juce::Colour numberColour { 0xffffffff };
    juce::Colour nameColour { 0xffd3ecf0 };
    juce::Colour categoryColour { 0xffd3ecf0 };

private:
    void paintProgram (juce::Graphics&);
    void paintCategory (juce::Graphics&);

    const NameSlotKind kind;
    const int channel;

    // Until the first refresh, which comes before the editor is shown.
    juce::String categoryText { "Piano" };
    juce::String numberText { "BS1:0001" };
    juce::String line1, line2;

    bool pressed = false;

    juce::Image background;
    bool backgroundLoaded = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NameSlot)
};
