#include "widgets/TextInputCont.h"

namespace
{
constexpr int inputInitialWidth = 600;
constexpr int inputInitialHeight = 400;
constexpr juce::uint32 inputBackgroundColour = 0xff191919;
constexpr float titleFontHeight = 27.0f;

// Layout, from the top: the title row, the text field, the button row.
constexpr int titleInset = 20;
constexpr int titleY = 24;
constexpr int titleHeight = 30;
constexpr int fieldWidth = 280;
constexpr int fieldY = 64;
constexpr int fieldHeight = 24;
constexpr int buttonWidth = 100;
constexpr int buttonHeight = 34;
constexpr int buttonY = 116;
constexpr int buttonPitch = 120;
constexpr int threeButtonsWidth = 340;
constexpr int twoButtonsWidth = 220;
} // namespace

TextInputCont::TextInputCont()
{
    for (auto* button : { &okButton, &cancelButton, &noButton })
    {
        addChildComponent (*button);
        button->addListener (this);
    }
    okButton.setVisible (true);

    textField.setMultiLine (false);
    textField.setReadOnly (false);
    addAndMakeVisible (textField);

    title.setFont (juce::Font (titleFontHeight, juce::Font::plain));
    title.setJustificationType (juce::Justification::centred);
    title.setColour (juce::Label::textColourId, juce::Colours::white);
    title.setEditable (false);
    addAndMakeVisible (title);

    setSize (inputInitialWidth, inputInitialHeight);
}

void TextInputCont::setup (const juce::String& titleText, const juce::String& text, const juce::String& cancelText,
                           const juce::String& okText, const juce::String& noText, int requestId)
{
    title.setText (titleText, juce::dontSendNotification);
    textField.setText (text);
    request = requestId;

    const std::pair<LibBut*, const juce::String*> captions[] = {
        { &cancelButton, &cancelText },
        { &okButton, &okText },
        { &noButton, &noText },
    };

    for (const auto& [button, caption] : captions)
    {
        // A hidden button keeps its last text: the next question that shows
        // it gives it a new one.
        if (caption->isEmpty())
        {
            button->setVisible (false);
            continue;
        }

        button->setText (*caption);
        button->setVisible (true);
    }

    resized();

    // A name is typed at once, over the text offered: no click into the
    // field first. Keys are still not answers; only a button answers.
    if (textField.isVisible())
    {
        textField.grabKeyboardFocus();
        textField.selectAll();
    }
}

// While this prompt asks for text, its window's keyboard focus belongs to its
// field, and the field must hold it before the next key: the windowing system
// hands on a focus change and the keys typed after it in one go, before any
// message (a desktop focus listener would hear of it too late). A window's
// focus moves in two ways:
// - a component takes it (a click, a grab, the window itself on its return
//   when none of its children is to have it): the field hears at once that it
//   lost it, with the taker known, and takes it back from any component of its
//   own window; another window keeps it;
// - on the window's return from another window its peer gives the focus
//   straight back to the child that had it when the window left, and tells
//   neither the field nor any parent. That return can come after the click
//   that raised this prompt in the inactive window, so the field, once it has
//   the focus, has the peer record it as that child: the window leaves and the
//   field takes the focus again.
// A focus inside any prompt stays, so that two prompts never pass it to and
// fro.
void TextInputCont::focusOfChildComponentChanged (FocusChangeType)
{
    if (! textField.isVisible() || ! isShowing())
        return;

    if (textField.hasKeyboardFocus (false))
    {
        if (auto* peer = getPeer(); peer != nullptr && peer->getLastFocusedSubcomponent() != &textField)
        {
            const juce::Component::SafePointer<TextInputCont> alive (this);
            peer->handleFocusLoss();

            if (alive != nullptr)
                textField.grabKeyboardFocus();
        }

        return;
    }

    auto* focused = getCurrentlyFocusedComponent();

    if (focused == nullptr || focused->getTopLevelComponent() != getTopLevelComponent()
        || dynamic_cast<TextInputCont*> (focused) != nullptr || focused->findParentComponentOfClass<TextInputCont>() != nullptr)
        return;

    textField.grabKeyboardFocus();
}

void TextInputCont::addListener (textmsgListener* listener)
{
    listeners.add (listener);
}

LibBut* TextInputCont::findButton (int buttonId) noexcept
{
    for (auto* button : { &okButton, &cancelButton, &noButton })
        if (button->getButtonId() == buttonId)
            return button;

    return nullptr;
}

void TextInputCont::resized()
{
    const int w = getWidth();

    title.setBounds (titleInset, titleY, w - 2 * titleInset, titleHeight);
    textField.setBounds ((w - fieldWidth) / 2, fieldY, fieldWidth, fieldHeight);

    // The row is centred on two or three buttons by NO alone: a hidden
    // Cancel keeps its place.
    const bool withNo = noButton.isVisible();
    const int x0 = (w - (withNo ? threeButtonsWidth : twoButtonsWidth)) / 2;

    cancelButton.setBounds (x0, buttonY, buttonWidth, buttonHeight);
    noButton.setBounds (x0 + buttonPitch, buttonY, buttonWidth, buttonHeight);
    okButton.setBounds (x0 + (withNo ? 2 : 1) * buttonPitch, buttonY, buttonWidth, buttonHeight);
}

void TextInputCont::libButClicked (LibBut*, int buttonId)
{
    // A listener usually hides the prompt and may delete it; the list stops
    // calling then.
    listeners.callLastAddedFirst (*this, [this, buttonId] (textmsgListener& listener)
                                  { listener.textmsgAnswered (request, buttonId); });
}

// Clicks on the prompt's background end here, so nothing under the prompt
// gets them.
void TextInputCont::mouseDown (const juce::MouseEvent&) {}

void TextInputCont::mouseUp (const juce::MouseEvent&) {}

bool TextInputCont::keyPressed (const juce::KeyPress&)
{
    return false;
}

void TextInputCont::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (inputBackgroundColour));
}
