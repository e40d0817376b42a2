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

// A child's place around the bar's reference point.
struct ClusterPlace
{
    int dx, dy, width, height;

    juce::Rectangle<int> at (juce::Point<int> origin) const { return { origin.x + dx, origin.y + dy, width, height }; }
};

// The group of children around the bar: at home, and closed up for a dialog
// too low to hold it.
struct ClusterShape
{
    int above, below; // reach above and below the reference point
    ClusterPlace title, status, fromLabel, toLabel, fromField, toField, cancel, cancelStarted, start;
};

const ClusterShape roomyCluster { 130, 70, { 0, -130, 440, 24 }, { 0, -100, 440, 24 }, { 8, -60, 80, 16 }, { 108, -60, 80, 16 }, { 8, -40, 80, 24 }, { 108, -40, 80, 24 }, { 180, 40, 90, 30 }, { 290, 40, 90, 30 }, { 290, 40, 90, 30 } };

const ClusterShape compactCluster { 86, 52, { 0, -86, 440, 22 }, { 0, -64, 440, 20 }, { 8, -44, 80, 16 }, { 108, -44, 80, 16 }, { 8, -28, 80, 24 }, { 108, -28, 80, 24 }, { 180, 28, 90, 24 }, { 290, 28, 90, 24 }, { 290, 28, 90, 24 } };

// The group's width: the progress line's and the title's.
constexpr int clusterWidth = 440;

// Kept clear along the dialog's edges.
constexpr int dialogEdgeMargin = 4;

// The ground under a group moved off its home reaches this far past it.
constexpr int groupGroundMargin = 4;

const juce::Rectangle<int> focusHolderBounds { -417, 264, 150, 24 };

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

    toField = makeIdField();
    addAndMakeVisible (toField.get());

    // A field keeps Escape (and Return) from the host; it hands Escape on
    // as CANCEL.
    for (auto* field : { fromField.get(), toField.get() })
        field->onEscapeKey = [this]
        { cancelButton->triggerClick(); };

    barBackground = makeBarPart (0xff767681, 0xff9b9ba6);
    addAndMakeVisible (barBackground.get());

    barFill = makeBarPart (0xff37a6c8, 0xff113f48);
    barFill->setConnectedEdges (juce::Button::ConnectedOnRight);
    addAndMakeVisible (barFill.get());
    barFill->setBounds (barX, barY, 0, barHeight);

    fromLabel = makeFieldLabel ("From ID#");
    addAndMakeVisible (fromLabel.get());

    cancelButton = std::make_unique<StsBut> ("CANCEL", cancelButtonId, false, 20, 12.0f);
    addAndMakeVisible (cancelButton.get());

    startButton = std::make_unique<StsBut> ("START", startButtonId, false, 20, 12.0f);
    addAndMakeVisible (startButton.get());

    toLabel = makeFieldLabel ("To ID#");
    addAndMakeVisible (toLabel.get());

    statusLabel = makeLineLabel (16.0f);
    addAndMakeVisible (statusLabel.get());

    titleLabel = makeLineLabel (18.0f);
    addAndMakeVisible (titleLabel.get());

    // Takes the keyboard focus at set-up so that neither id field holds it.
    focusHolder = std::make_unique<juce::TextButton>();
    addAndMakeVisible (focusHolder.get());
    focusHolder->setBounds (focusHolderBounds);

    setBounds (0, 0, width, height);
    resized();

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
    barFill->setBounds (barOrigin.x, barOrigin.y, 1, barHeight);

    const auto range = ObjectReceiver::clampRange (objectType,
                                                   ObjectReceiver::readIdField (fromField->getText()),
                                                   ObjectReceiver::readIdField (toField->getText()));

    fromField->setText (juce::String (range.firstId), false);
    toField->setText (juce::String (range.lastId), false);
    fromField->setEnabled (false);
    toField->setEnabled (false);

    firstId = range.firstId;
    lastId = range.lastId;

    started = true;
    resized();
    startButton->setVisible (false);

    // Replies still waiting belong to an earlier run.
    transferReceiver.clearPending();
    receiver.start (objectType, firstId, lastId);
}

void ProgBar::showProgress()
{
    statusLabel->setText (receiver.getProgressLine(), juce::dontSendNotification);

    const auto width = ObjectReceiver::fillWidth (transferReceiver.run.currentId, firstId, lastId, barWidth);
    barFill->setBounds (barOrigin.x, barOrigin.y, width, barHeight);
}

void ProgBar::setHomeOffset (juce::Point<int> offset)
{
    homeOffset = offset;
    resized();
}

//==============================================================================
void ProgBar::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (veilColour));

    // Moved off its home, the group may lie over the panel's buttons, which
    // would show through the veil under its captions: it gets a ground.
    g.setColour (juce::Colour (plateColour));
    if (! movedGroupArea.isEmpty())
        g.fillRoundedRectangle (movedGroupArea.toFloat(), 10.0f);

    // The plate has the bar's size and lies under it; in the dialog's corner
    // it was a stray black stripe across the panel's top edge.
    g.fillRoundedRectangle ((float) barOrigin.x, (float) barOrigin.y, (float) barWidth, (float) barHeight, 10.0f);
}

void ProgBar::resized()
{
    const auto area = getLocalBounds().reduced (dialogEdgeMargin);
    const auto& shape = area.getHeight() >= roomyCluster.above + roomyCluster.below ? roomyCluster : compactCluster;
    const auto home = homeOffset + juce::Point<int> (barX, barY);

    // As near home as the area allows; where it is lower than the group, the
    // buttons stay in and the title gives way.
    const int x = juce::jmax (area.getX(), juce::jmin (home.x, area.getRight() - clusterWidth));
    const int lowest = area.getBottom() - shape.below;
    const int y = juce::jmin (lowest, juce::jmax (area.getY() + shape.above, juce::jmin (home.y, lowest)));
    barOrigin = { x, y };

    titleLabel->setBounds (shape.title.at (barOrigin));
    statusLabel->setBounds (shape.status.at (barOrigin));
    fromLabel->setBounds (shape.fromLabel.at (barOrigin));
    toLabel->setBounds (shape.toLabel.at (barOrigin));
    fromField->setBounds (shape.fromField.at (barOrigin));
    toField->setBounds (shape.toField.at (barOrigin));
    cancelButton->setBounds ((started ? shape.cancelStarted : shape.cancel).at (barOrigin));
    startButton->setBounds (shape.start.at (barOrigin));
    barBackground->setBounds (barOrigin.x, barOrigin.y, barWidth, barHeight);
    barFill->setBounds (barOrigin.x, barOrigin.y, barFill->getWidth(), barHeight);

    movedGroupArea = {};
    if (barOrigin != home)
        movedGroupArea = titleLabel->getBounds()
                             .getUnion (startButton->getBounds())
                             .expanded (groupGroundMargin)
                             .getIntersection (getLocalBounds());
    repaint();
}

void ProgBar::parentSizeChanged()
{
    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds());
}

bool ProgBar::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey)
        return false;

    cancelButton->triggerClick();
    return true;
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
