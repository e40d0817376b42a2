/*
 * Builds, lays out and paints the MIDI setup window and turns its clicks into codes for its
 * listeners. The constructor takes the port names from the engine's port control and the check
 * boxes from the engine's flags. A press in a port box opens a popup menu whose pick goes through
 * portPicked, which looks the picked name up in a freshly read device list before it reports the
 * device's place. The check boxes, OK and RECEIVE DATA report through notify, which calls the
 * last-added listener first. One table of check box places, keyed by member pointer, drives their
 * setup, layout, caption painting and lookup.
 */
#include "editor/MIDI_Setup.h"

#include "engine/MidiCntrState.h"
#include "widgets/FontResolver.h"
#include "widgets/PopupMenuLook.h"

namespace
{
constexpr juce::uint32 shadeColour = 0x66000000;
constexpr juce::uint32 setupPanelColour = 0xdd15222a;
constexpr juce::uint32 panelOutlineColour = 0xdd457089;
constexpr float panelCornerRadius = 10.0f;
constexpr float panelOutlineThickness = 3.0f;

constexpr juce::uint32 setupCaptionColour = 0xfff3f3f3;
constexpr float setupCaptionHeight = 14.0f;

constexpr juce::uint32 portBoxColour = 0xff282626;
constexpr juce::uint32 boxOutlineColour = 0xfffbffff;
constexpr juce::uint32 litLampColour = 0xffff0000;
constexpr juce::uint32 darkLampColour = 0xff432d24;
constexpr float lampCornerRadius = 2.0f;

// Where one direction's caption, box, device name and lamp sit, in fixed window coordinates; the
// baselines are the y values given to drawSingleLineText.
struct PortPlace
{
    const char* caption;
    int captionBaseline;
    juce::Rectangle<int> box;
    int nameBaseline;
    juce::Rectangle<int> lamp;
};

// Input first, then output.
const PortPlace portPlaces[2] = {
    { "MIDI In Port", 174, { 40, 180, 290, 24 }, 196, { 310, 188, 10, 8 } },
    { "MIDI Out Port", 224, { 40, 230, 290, 24 }, 246, { 310, 238, 10, 8 } },
};

constexpr int portCaptionX = 40;
constexpr int portNameX = 44;

// A press opens a port menu only between these x, and within a box's height.
constexpr int menuAreaLeft = 40, menuAreaRight = 330;

// box is a pointer to member, so one table reaches the same Check_But on any MIDI_Setup; code is
// the value notify reports for it.
struct CheckBoxPlace
{
    Check_But MIDI_Setup::*box;
    const char* caption;
    juce::Rectangle<int> bounds;
    float captionHeight;
    int code;
};

// In the order the window paints their captions.
const CheckBoxPlace checkBoxPlaces[] = {
    { &MIDI_Setup::clockBox, "Clock ON/OFF", { 40, 270, 300, 18 }, 14.0f, MIDI_Setup::clockCode },
    { &MIDI_Setup::thruInToHostBox, "THRU: MIDI In Port -> Host", { 374, 190, 300, 18 }, 13.0f, MIDI_Setup::thruInToHostCode },
    { &MIDI_Setup::thruHostToOutBox, "THRU: Host -> MIDI Out Port", { 374, 220, 300, 18 }, 13.0f, MIDI_Setup::thruHostToOutCode },
    { &MIDI_Setup::programChangeBox, "Control Program Change with Automation", { 374, 160, 300, 18 }, 13.0f, MIDI_Setup::programChangeAutomationCode },
};

const juce::Rectangle<int> statusLineBounds { 20, 126, 400, 14 };
const juce::Rectangle<int> latencyPanelBounds { 20, 290, 310, 80 };
const juce::Rectangle<int> receiveButtonBounds { 420, 350, 120, 18 };
const juce::Rectangle<int> okButtonBounds { 666, 350, 50, 18 };

constexpr int setupButtonBoxHeight = 20;
constexpr float setupButtonFontHeight = 12.0f;

// The device name is drawn at x 44 over the filled box; a lit lamp is filled with the lit colour
// and outlined in the dark one, an unlit lamp filled dark and outlined in black.
void paintPortBox (juce::Graphics& g, const PortPlace& place, const juce::String& name, bool lit)
{
    g.setColour (juce::Colour (portBoxColour));
    g.fillRect (place.box);
    g.setColour (juce::Colour (boxOutlineColour));
    g.drawRect (place.box, 1);

    g.setColour (juce::Colours::white);
    g.setFont (FontResolver::arial (setupCaptionHeight));
    g.drawSingleLineText (name, portNameX, place.nameBaseline);

    const auto lamp = place.lamp.toFloat();
    g.setColour (juce::Colour (lit ? litLampColour : darkLampColour));
    g.fillRoundedRectangle (lamp, lampCornerRadius);
    g.setColour (lit ? juce::Colour (darkLampColour) : juce::Colours::black);
    g.drawRoundedRectangle (lamp, lampCornerRadius, 1.0f);
}

// Empty without a port control; otherwise the names in the port control's list order, which the
// choice indices follow once shifted by one for NONE.
juce::StringArray deviceNames (const MidiCntrState& engine, bool isInput)
{
    juce::StringArray names;

    if (engine.ports != nullptr)
        for (const auto* entry : engine.ports->getDeviceList (isInput))
            names.add (entry->deviceInfoName);

    return names;
}
} // namespace

MIDI_Setup::MIDI_Setup (MidiCntrState& engineToUse)
    : latencyPanel (engineToUse)
    , okButton ("OK", okCode, false, setupButtonBoxHeight, setupButtonFontHeight)
    , receiveButton ("RECEIVE DATA", receiveDataCode, false, setupButtonBoxHeight, setupButtonFontHeight)
    , engine (engineToUse)
{
    addAndMakeVisible (okButton);
    okButton.addListener (this);
    addAndMakeVisible (receiveButton);
    receiveButton.addListener (this);

    statusLine.text = "------";
    statusLine.fontHeight = 13.0f;
    statusLine.typefaceName = "Arial";
    statusLine.textColour = juce::Colours::white;
    statusLine.justification = juce::Justification::centred;
    addAndMakeVisible (statusLine);

    // The same table drives the destructor's removal, resized and paint, so a box entered there is
    // handled in all of them.
    for (const auto& place : checkBoxPlaces)
    {
        auto& box = this->*(place.box);
        box.caption = place.caption;
        box.captionColour = juce::Colours::white;
        box.captionHeight = place.captionHeight;
        addAndMakeVisible (box);
        box.addChangeListener (this);
    }

    addAndMakeVisible (latencyPanel);

    // The port control's own name lists are only filled when a port opens;
    // the boxes offer what the system has now, in the order the choices
    // index.
    if (engine.ports != nullptr)
    {
        engine.ports->updateDeviceList (true);
        engine.ports->updateDeviceList (false);
        setPortLists (deviceNames (engine, true), deviceNames (engine, false));

        // Closing a port leaves its index selected: what is not open shows
        // "NONE".
        const auto& ports = *engine.ports;
        // Choice 0 is NONE, so an open input selected at index 2 shows as choice 3.
        showPort (true, ports.isInputOpen() ? ports.getSelectedInput() + 1 : 0, ports.isInputOpen());
        showPort (false, ports.isOutputOpen() ? ports.getSelectedOutput() + 1 : 0, ports.isOutputOpen());
    }

    // These are plain field assignments, so no change message goes out from here.
    clockBox.checked = engine.sendClock.load();
    thruHostToOutBox.checked = engine.forwardHostMidi.load();
    thruInToHostBox.checked = engine.copyInstrumentMidiToHost.load();
    programChangeBox.checked = engine.programChangeViaAutomation.load();

    // The children go to fixed places; nothing here scales them.
    resized();
}

MIDI_Setup::~MIDI_Setup()
{
    for (const auto& place : checkBoxPlaces)
        (this->*(place.box)).removeChangeListener (this);
}

void MIDI_Setup::addListener (MIDI_SetupListener* listener)
{
    listeners.add (listener);
}

void MIDI_Setup::notify (int code, int value)
{
    listeners.callLastAddedFirst (*this, [code, value] (MIDI_SetupListener& l)
                                  { l.midiSetupChanged (code, value); });
}

//==============================================================================
void MIDI_Setup::setPortLists (const juce::StringArray& inputs, const juce::StringArray& outputs)
{
    // Index 0 of each list is always NONE, which the choices, the menu items and portPicked rely
    // on.
    inputNames = juce::StringArray ("NONE");
    inputNames.addArray (inputs);
    outputNames = juce::StringArray ("NONE");
    outputNames.addArray (outputs);
    repaint();
}

void MIDI_Setup::showPort (bool isInput, int choice, bool open)
{
    (isInput ? inputChoice : outputChoice) = choice;
    (isInput ? inputLamp : outputLamp) = open;
    repaint();
}

void MIDI_Setup::showPortMenu (int code)
{
    if (code != inputPortCode && code != outputPortCode)
        return;

    const auto& names = getPortNames (code == inputPortCode);

    // A list holding only NONE offers nothing, so no menu opens.
    if (names.size() < 2)
        return;

    juce::PopupMenu menu;

    // Item ids start at 1 because the menu reports 0 for a dismissal; portPicked takes the one off
    // again.
    for (int i = 0; i < names.size(); ++i)
        menu.addItem (i + 1, names[i]);

    // The menu's window keeps only a weak reference to its look: the look
    // travels with the callback, which the framework releases after the
    // window has gone.
    std::shared_ptr<juce::LookAndFeel> look = createPopupMenuLookAndFeel();
    menu.setLookAndFeel (look.get());

    // The pick arrives after this call has returned, when the window may be gone; the safe pointer
    // then turns the pick into nothing.
    const SafePointer<MIDI_Setup> self (this);
    const auto& place = portPlaces[code == inputPortCode ? 0 : 1];
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea (localAreaToGlobal (place.box)),
                        [self, look, code] (int item)
                        {
                            if (self != nullptr)
                                self->portPicked (code, item);
                        });
}

void MIDI_Setup::portPicked (int code, int item)
{
    if (code != inputPortCode && code != outputPortCode)
        return;

    const bool isInput = code == inputPortCode;
    const auto shown = getPortNames (isInput);
    const int index = item - 1;

    // A dismissal (item 0) gives index -1, and an item past the list's end is out of range; both
    // return with nothing changed.
    if (! juce::isPositiveAndBelow (index, shown.size()))
        return;

    // NONE is reported as 0 with no device lookup; the lamp stays as it is until the owner calls
    // showPort.
    if (index == 0)
    {
        (isInput ? inputChoice : outputChoice) = 0;
        repaint();
        notify (code, 0);
        return;
    }

    // The menu showed the list as it was when the window opened; devices
    // may have come and gone since. The name decides.
    if (engine.ports == nullptr)
        return;

    engine.ports->updateDeviceList (isInput);
    const auto current = deviceNames (engine, isInput);
    // For example, with the menu showing NONE, A, B and B picked (item 3, index 2): if the system
    // now lists only B, position is 0, the choice becomes 1 and 1 is reported.
    const int position = current.indexOf (shown[index]);

    if (position < 0)
        return;

    // Only the picked direction's list is replaced by the fresh one; the other is rebuilt from its
    // own names without the leading NONE, so it stays as it was.
    if (isInput)
        setPortLists (current, juce::StringArray (outputNames.begin() + 1, outputNames.size() - 1));
    else
        setPortLists (juce::StringArray (inputNames.begin() + 1, inputNames.size() - 1), current);

    (isInput ? inputChoice : outputChoice) = position + 1;
    repaint();
    notify (code, position + 1);
}

//==============================================================================
void MIDI_Setup::resized()
{
    statusLine.setBounds (statusLineBounds);
    latencyPanel.setBounds (latencyPanelBounds);
    receiveButton.setBounds (receiveButtonBounds);
    okButton.setBounds (okButtonBounds);

    for (const auto& place : checkBoxPlaces)
        (this->*(place.box)).setBounds (place.bounds);
}

void MIDI_Setup::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (shadeColour));

    // The panel is a fixed rectangle inside the full-window shade, drawn before the captions and
    // boxes that lie on it.
    const juce::Rectangle<float> panel ((float) panelX, (float) panelY, (float) panelWidth, (float) panelHeight);
    g.setColour (juce::Colour (setupPanelColour));
    g.fillRoundedRectangle (panel, panelCornerRadius);
    g.setColour (juce::Colour (panelOutlineColour));
    g.drawRoundedRectangle (panel, panelCornerRadius, panelOutlineThickness);

    g.setColour (juce::Colour (setupCaptionColour));
    g.setFont (FontResolver::arial (setupCaptionHeight));

    for (const auto& place : portPlaces)
        g.drawSingleLineText (place.caption, portCaptionX, place.captionBaseline);

    for (const auto& place : checkBoxPlaces)
    {
        const auto& box = this->*(place.box);

        // The window paints the check box captions itself, and skips those of hidden boxes.
        if (box.isVisible())
            box.paintCaption (g);
    }

    // The choice indexes a list with NONE at 0, so a choice of 0 shows NONE.
    paintPortBox (g, portPlaces[0], inputNames[inputChoice], inputLamp);
    paintPortBox (g, portPlaces[1], outputNames[outputChoice], outputLamp);
}

//==============================================================================
bool MIDI_Setup::hitTest (int, int y)
{
    // Points above y 64 do not belong to this window, so clicks there reach the top bar beneath
    // it.
    return y >= topBarHeight;
}

void MIDI_Setup::mouseDown (const juce::MouseEvent& e)
{
    // The bounds are exclusive: x from 41 to 329, and y strictly inside a box, so from 181 to 203
    // for the input box.
    if (e.x <= menuAreaLeft || e.x >= menuAreaRight)
        return;

    for (int i = 0; i < 2; ++i)
        if (e.y > portPlaces[i].box.getY() && e.y < portPlaces[i].box.getBottom())
            showPortMenu (i == 0 ? inputPortCode : outputPortCode);
}

void MIDI_Setup::stsbutClicked (StsBut* button, int)
{
    // Both buttons report their code with the value 0; the button id is not used.
    if (button == &okButton)
        notify (okCode, 0);
    else if (button == &receiveButton)
        notify (receiveDataCode, 0);
}

void MIDI_Setup::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    for (const auto& place : checkBoxPlaces)
    {
        const auto& box = this->*(place.box);

        // The box is found by its address and reports 1 when checked, 0 when not.
        if (source == &box)
        {
            notify (place.code, box.checked ? 1 : 0);
            return;
        }
    }
}
