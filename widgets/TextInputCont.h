#pragma once

#include "widgets/LibBut.h"
#include "widgets/ListenerArray.h"
#include "widgets/textmsgListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The button ids a TextInputCont reports. */
namespace PromptAnswer
{
inline constexpr int no = 1200;
inline constexpr int ok = 1201;
inline constexpr int cancel = 1202;
} // namespace PromptAnswer

/** The librarian's question and text prompt: a title, an optional one-line
    text field and up to three buttons (Cancel, NO, OK from left to right),
    laid over its owner as an ordinary child.

    A click on a button tells the listeners the request id and the button's
    id; nothing else happens. The prompt never hides itself and never hands
    the text over: the listener hides it and reads textField. Return in the
    text field answers nothing.

    While the prompt is showing with its text field, the field keeps the
    keyboard focus of its window, at once, before any key that follows:
    whatever else in that window takes the focus hands it on to the field,
    and the window's return from another window gives it to the field.
    Another window may take it. */
class TextInputCont : public juce::Component,
                      public LibButListener,
                      public juce::ChangeBroadcaster
{
public:
    /** 600 x 400, with the title, the text field and OK visible. */
    TextInputCont();

    /** Prepares one question. Each button whose text is empty is hidden and
        keeps its last text; any other takes its text and is shown. The prompt
        is then laid out again. A shown text field takes the keyboard focus
        (when the prompt is on screen) with its text selected, so that what
        is typed replaces it. */
    void setup (const juce::String& titleText, const juce::String& text, const juce::String& cancelText,
                const juce::String& okText, const juce::String& noText, int requestId);

    /** Adds a listener unless it is there already; there is no removal. */
    void addListener (textmsgListener* listener);

    /** One line, editable. The owner shows or hides it before setup and reads
        it when answered. */
    juce::TextEditor textField;

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void focusOfChildComponentChanged (FocusChangeType) override;
    void paint (juce::Graphics&) override;
    /** Consumes no key. */
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    void libButClicked (LibBut* button, int buttonId) override;

    //==============================================================================
    /** The button that answers buttonId (a PromptAnswer), or nullptr. */
    LibBut* findButton (int buttonId) noexcept;

    juce::String getTitleText() const { return title.getText(); }

private:
    ListenerArray<textmsgListener> listeners;
    int request = 0;

    LibBut okButton { "OK", PromptAnswer::ok };
    LibBut cancelButton { "Cancel", PromptAnswer::cancel };
    LibBut noButton { "NO", PromptAnswer::no };
    juce::Label title;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextInputCont)
};
