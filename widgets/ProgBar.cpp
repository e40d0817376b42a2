#include "widgets/ProgBar.h"

#include "engine/ObjectTypeName.h"
#include "model/FIFO_Class.h"
#include "model/ZJQClass.h"
#include "widgets/FontResolver.h"

namespace
{
constexpr int defaultFirstId = 4096;
constexpr int defaultLastId = 8191;

constexpr juce::uint32 veilColour = 0x88000000;
constexpr juce::uint32 plateColour = 0xff050606;

std::unique_ptr<juce::TextEditor> makeIdField()
{
    auto field = std::make_unique<juce::TextEditor>();
    field->setMultiLine (false);
    field->setReadOnly (false);
    field->setCaretVisible (true);
    field->setPopupMenuEnabled (true);
    field->setFont (FontResolver::arial (18.0f));
    return field;
}

std::unique_ptr<juce::TextButton> makeBarPart (juce::uint32 colour, juce::uint32 onColour)
{
    auto part = std::make_unique<juce::TextButton>();
    part->setColour (juce::TextButton::buttonColourId, juce::Colour (colour));
    part->setColour (juce::TextButton::buttonOnColourId, juce::Colour (onColour));
    return part;
}

std::unique_ptr<juce::Label> makeFieldLabel (const juce::String& text)
{
    auto label = std::make_unique<juce::Label> (juce::String(), text);
    label->setFont (juce::Font (16.0f));
    label->setJustificationType (juce::Justification::centred);
    label->setColour (juce::Label::textColourId, juce::Colours::white);
    return label;
}

std::unique_ptr<juce::Label> makeLineLabel (float height)
{
    auto label = std::make_unique<juce::Label>();
    label->setFont (FontResolver::arial (height));
    label->setJustificationType (juce::Justification::centredLeft);
    label->setColour (juce::Label::textColourId, juce::Colours::white);
    return label;
}
} // namespace

ProgBar::ProgBar (TransferEngine& engineToUse, int width, int height)
    : engine (engineToUse)
    , transferReceiver (engineToUse.getTransferReceiver())
    , receiver (engineToUse.getTransferReceiver().run, engineToUse.getObjectModel(), engineToUse)
{
    receiver.setListener (this);

    fromField = makeIdField();
    addAndMakeVisible (fromField.get());
    fromField->setBounds (barX + 8, barY - 40, 80, barHeight);

    toField = makeIdField();
    addAndMakeVisible (toField.get());
    toField->setBounds (barX + 108, barY - 40, 80, barHeight);

    barBackground = makeBarPart (0xff767681, 0xff9b9ba6);
    addAndMakeVisible (barBackground.get());
    barBackground->setBounds (barX, barY, barWidth, barHeight);

    barFill = makeBarPart (0xff37a6c8, 0xff113f48);
    barFill->setConnectedEdges (juce::Button::ConnectedOnRight);
    addAndMakeVisible (barFill.get());
    barFill->setBounds (barX, barY, 0, barHeight);

    fromLabel = makeFieldLabel ("From ID#");
    addAndMakeVisible (fromLabel.get());
    fromLabel->setBounds (barX + 8, barY - 60, 80, 16);

    cancelButton = std::make_unique<StsBut> ("CANCEL", cancelButtonId, false, 20, 12.0f);
    addAndMakeVisible (cancelButton.get());
    cancelButton->setBounds (barX + 180, barY + 40, 90, 30);

    startButton = std::make_unique<StsBut> ("START", startButtonId, false, 20, 12.0f);
    addAndMakeVisible (startButton.get());
    startButton->setBounds (barX + 290, barY + 40, 90, 30);

    toLabel = makeFieldLabel ("To ID#");
    addAndMakeVisible (toLabel.get());
    toLabel->setBounds (barX + 108, barY - 60, 80, 16);

    statusLabel = makeLineLabel (16.0f);
    addAndMakeVisible (statusLabel.get());
    statusLabel->setBounds (barX, barY - 100, 440, barHeight);

    titleLabel = makeLineLabel (18.0f);
    addAndMakeVisible (titleLabel.get());
    titleLabel->setBounds (barX, barY - 130, 440, barHeight);

    // Takes the keyboard focus at set-up so that neither id field holds it.
    focusHolder = std::make_unique<juce::TextButton>();
    addAndMakeVisible (focusHolder.get());
    focusHolder->setBounds (-417, 264, 150, barHeight);

    setBounds (0, 0, width, height);

    transferReceiver.addChangeListener (this);
    cancelButton->addListener (this);
    startButton->addListener (this);
}

ProgBar::~ProgBar()
{
    transferReceiver.removeChangeListener (this);
    receiver.cancel();
    receiver.setListener (nullptr);
    engine.setBulkMode (false);
}

//==============================================================================
void ProgBar::setup (int typeToReceive, int directionToRun)
{
    objectType = typeToReceive;
    direction = directionToRun;
    firstId = defaultFirstId;
    lastId = defaultLastId;

    showProgress();
    titleLabel->setText ("Receive " + objectTypeName (objectType), juce::dontSendNotification);

    fromField->setText (juce::String (defaultFirstId), false);
    toField->setText (juce::String (defaultLastId), false);

    statusLabel->setText ({}, juce::dontSendNotification);

    focusHolder->toFront (true);
    focusHolder->setVisible (true);
}

void ProgBar::start()
{
    barFill->setBounds (barX, barY, 1, barHeight);

    const auto range = ObjectReceiver::clampRange (objectType,
                                                   ObjectReceiver::readIdField (fromField->getText()),
                                                   ObjectReceiver::readIdField (toField->getText()));

    fromField->setText (juce::String (range.firstId), false);
    toField->setText (juce::String (range.lastId), false);
    fromField->setEnabled (false);
    toField->setEnabled (false);

    firstId = range.firstId;
    lastId = range.lastId;

    cancelButton->setBounds (barX + 290, barY + 40, 90, 30);
    startButton->setVisible (false);

    // Replies still waiting belong to an earlier run.
    transferReceiver.clearPending();
    receiver.start (objectType, firstId, lastId);
}

void ProgBar::showProgress()
{
    statusLabel->setText (receiver.getProgressLine(), juce::dontSendNotification);

    const auto width = ObjectReceiver::fillWidth (transferReceiver.run.currentId, firstId, lastId, barWidth);
    barFill->setBounds (barX, barY, width, barHeight);
}

//==============================================================================
void ProgBar::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (veilColour));
    // The plate has the bar's size and lies under it; in the dialog's corner
    // it was a stray black stripe across the panel's top edge.
    g.setColour (juce::Colour (plateColour));
    g.fillRoundedRectangle ((float) barX, (float) barY, (float) barWidth, (float) barHeight, 10.0f);
}

void ProgBar::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &transferReceiver)
        return;

    // One callback may stand for several hand-overs: take them all, in order.
    const juce::Component::SafePointer<ProgBar> self (this);

    while (self != nullptr && transferReceiver.takeNext (message))
        receiver.handleMessage (message.data(), message.size());
}

void ProgBar::stsbutClicked (StsBut* button, int)
{
    if (button == startButton.get())
    {
        if (direction == receiveDirection)
            start();
    }
    else if (button == cancelButton.get())
    {
        receiver.cancel();
    }
}

void ProgBar::receiveProgressChanged()
{
    showProgress();
}

void ProgBar::receiveRunEnded()
{
    transferReceiver.announceRunEnded();
    cancelButton->triggerClick();
}
