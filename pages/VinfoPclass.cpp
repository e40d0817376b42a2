/*
 * Builds the virtual-parameter page: the table, three buttons in a row and a hidden value control.
 * A press on a table cell is turned, by the selected column, into a value request queued on the
 * value control. The page drains that control's queue, keeps only value-request words in events,
 * and sends one change message per batch. CLOSE pushes a code-13 word holding the channel and its
 * program. setChannel passes the channel to the table, and later requests use it as well.
 */
#include "pages/VinfoPclass.h"

#include "engine/MidiCntrState.h"
#include "model/PanelEventWord.h"
#include "params/ParameterTable.h"
#include "widgets/FeelAndLook.h"
#include "widgets/FontResolver.h"

namespace
{
constexpr int vinfoTableX = 84;
constexpr int vinfoTableY = 56;
constexpr int vinfoTableWidth = 810;
constexpr int vinfoTableHeight = 540;

struct VinfoButton
{
    const char* text;
    int id;
};

// The array order sets x = 685 + 95 * i: EDIT at 685, WRITE at 780, CLOSE at 875.
const VinfoButton vinfoButtons[] = { { "EDIT", VinfoPclass::editId },
                                     { "WRITE", VinfoPclass::writeId },
                                     { "CLOSE", VinfoPclass::closeId } };

constexpr int vinfoButtonLeft = 685;
constexpr int vinfoButtonStep = 95;
constexpr int vinfoButtonTop = 620;
constexpr int vinfoButtonWidth = 80;
constexpr int vinfoButtonHeight = 32;

/** A column heading: its x from the table's left edge, and its width. */
struct VinfoHeading
{
    const char* text;
    int x, width;
};

// x is added to vinfoTableX when drawn, so "Sub System" starts at 84 + 385 = 469.
const VinfoHeading vinfoHeadings[] = {
    { "Unique ID#", 0, 100 },
    { "Virtual Parameter", 45, 340 },
    { "Sub System", 385, 100 },
    { "Assigned to:", 485, 220 },
    { "Entry Value", 705 - 10, 80 },
};

/** The value request's settings by pressed column. */
struct VinfoValueRequest
{
    int column;
    const char* caption;
    int minimum, maximum, value, mode;
};

// Looked up by the selected column; any column other than 5 or 4 requests nothing.
const VinfoValueRequest vinfoValueRequests[] = {
    { 5, "Entry Value", -1, 127, -1, 1 },
    { 4, "MIDI CC", 1, 127, 1, 2 },
};

constexpr int vinfoValueFormat = 783;
constexpr int vinfoRequestId = 2;
constexpr int vinfoProgramObject = 11;
} // namespace

VinfoPclass::VinfoPclass (MidiCntrState& owner)
    : engine (owner)
    , table (owner)
    , valueControl (owner)
{
    setOpaque (true);

    table.setBounds (vinfoTableX, vinfoTableY, vinfoTableWidth, vinfoTableHeight);
    addAndMakeVisible (table);
    table.addChangeListener (this);

    for (int i = 0; i < (int) std::size (vinfoButtons); ++i)
    {
        auto button = std::make_unique<StsBut> (vinfoButtons[i].text, vinfoButtons[i].id, false, 20, 12.0f);
        button->homeBounds = { vinfoButtonLeft + vinfoButtonStep * i, vinfoButtonTop, vinfoButtonWidth, vinfoButtonHeight };
        button->setBounds (button->homeBounds);
        button->textColour = juce::Colour (0xffffffff);
        addAndMakeVisible (*button);
        button->addListener (this);
        buttons.push_back (std::move (button));
    }

    // Editing and writing are not offered.
    for (const int id : { editId, writeId })
        for (const auto& button : buttons)
            if (button->getButtonId() == id)
                button->setVisible (false);

    // Never shown: it only carries a value request's settings.
    addChildComponent (valueControl);
    // The page drains this control's queued words in changeListenerCallback.
    valueControl.addChangeListener (this);
    valueControl.setKind (0, 0, 86, 40, 0);
}

VinfoPclass::~VinfoPclass()
{
    // Both broadcasters are members, so the page detaches from them before it goes.
    valueControl.removeChangeListener (this);
    table.removeChangeListener (this);
}

void VinfoPclass::setChannel (int newChannel)
{
    channel = newChannel;
    table.setChannel (newChannel);
    repaint();
}

//==============================================================================
void VinfoPclass::paint (juce::Graphics& g)
{
    FeelAndLook::of (engine).drawPanel (g, getWidth(), getHeight(), juce::Colour (0xff000000));

    g.setColour (juce::Colour (0xffdddddd));
    g.setFont (FontResolver::arial (14.0f, juce::Font::bold));
    g.drawText ("Virtual Parameter Table", 44, 16, 200, 14, juce::Justification::centredLeft, false);

    g.setFont (FontResolver::arial (14.0f));
    for (const auto& heading : vinfoHeadings)
        g.drawText (heading.text, vinfoTableX + heading.x, 36, heading.width, 14, juce::Justification::centred, false);
}

//==============================================================================
void VinfoPclass::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &table)
    {
        // Each pressed event uses the selection at the time the queue is drained, so two presses
        // in one batch request the same cell.
        for (const int event : table.takeEvents())
            if (event == vptGrid::valueCellPressed)
                requestValue (table.getSelectedRow(), table.getSelectedColumn());
        return;
    }

    if (source == &valueControl)
    {
        // Words with other codes are drained and dropped; a batch sends at most one change
        // message.
        bool any = false;
        for (const auto word : valueControl.takeEvents())
        {
            if (PanelEventWord::code (word) == valueRequestCode)
            {
                events.push_back (word);
                any = true;
            }
        }

        if (any)
            sendChangeMessage();
    }
}

void VinfoPclass::requestValue (int row, int column)
{
    // The first entry matching the column wins; with no match nothing is queued and requestMode
    // keeps its value.
    for (const auto& request : vinfoValueRequests)
    {
        if (request.column != column)
            continue;

        valueControl.caption = request.caption;
        valueControl.minimum = request.minimum;
        valueControl.maximum = request.maximum;
        valueControl.value = request.value;
        valueControl.formatCode = vinfoValueFormat;
        requestMode = request.mode;
        valueControl.index = channel;
        // The row travels in fieldCode, and the channel in index.
        valueControl.fieldCode = (juce::uint8) row;
        // The word reaches events only through the valueControl branch of changeListenerCallback,
        // which keeps words with this code.
        valueControl.queueEvent (valueRequestCode, vinfoRequestId, channel);
        return;
    }
}

void VinfoPclass::stsbutClicked (StsBut* button, int)
{
    // The hidden EDIT and WRITE buttons, or a null button, do nothing.
    if (button == nullptr || button->getButtonId() != closeId)
        return;

    const int row = ParameterTable::mixerRowOf (channel, MixerRow::program);
    const auto& rows = engine.parameterTable;
    // A missing row or a value below 1 gives program 1: a stored 0 becomes 1, a stored 5 stays 5.
    const int program = juce::jmax (1, rows.contains (row) ? rows.value (row) : 1);
    // Code 13 with object 11 and the channel and program found above.
    events.push_back (PanelEventWord::make (13, 0, vinfoProgramObject, channel, program));
    sendChangeMessage();
}
