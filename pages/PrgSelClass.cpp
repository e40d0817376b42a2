/*
 * Builds and runs one channel's program page: showProgram reads the program's record bytes to
 * choose the organ or synth layout, fills a pool of 50 StsCont controls with places and parameter
 * rows, then loads their values. The background is rendered into a cached image once per page
 * kind, layout and size, and the controls registered through cutBackdrop take their backdrops from
 * it. Control edits go to the processor and to sibling controls on the same row; an edit of the
 * program-select row schedules a reload 50 ms after the last request. Presses on the display open
 * or close the program list, whose grid words are relayed to every PrgSelListener.
 */
#include "pages/PrgSelClass.h"

#include "engine/MidiCntrState.h"
#include "model/PanelEventWord.h"
#include "model/ProgramCategory.h"
#include "params/ControllerKindTable.h"
#include "plugin/VanticAudioProcessor.h"
#include "widgets/FontResolver.h"
#include "widgets/SkinImages.h"

#include <vector>

namespace
{
using SkinGeometry::ImageId;

// The bank whose records showProgram reads for the category, subtype and organ mark.
constexpr int prgSelProgramBankType = 138;

// The closed list waits at negative coordinates, outside any page area.
const juce::Rectangle<int> prgSelListParking { -2000, -100, 50, 50 };
// The display starts here, moves to the home place once a program is shown or the list closes, and
// moves over the list while it is open.
constexpr juce::Point<int> prgSelDisplayStart { 50, 34 };
constexpr juce::Point<int> prgSelDisplayHome { 10, 10 };
constexpr juce::Point<int> prgSelDisplayOverList { 360, 22 };
// Used both to construct the display and to size its bounds.
constexpr int prgSelDisplayWidth = 280;
constexpr int prgSelDisplayHeight = 150;

// Also what paint fills with before the first background exists.
constexpr juce::uint32 prgSelBackgroundFill = 0xff131313;
constexpr juce::uint32 prgSelCaptionColour = 0xff2cadd3;
constexpr juce::uint32 prgSelHintColour = 0xffe6c86c;

// Record bytes of a program: its category, the second category byte, and the
// mark of an organ program.
constexpr int prgSelCategoryByte = 30;
constexpr int prgSelSubtypeByte = 31;
constexpr int prgSelOrganMarkByte = 157;
// Compared with the byte at prgSelOrganMarkByte; any other byte means a synth layout.
constexpr int prgSelOrganMark = 'x';

// Pool indices 0 to 6 are the mixer controls in both layouts and report no hover; from 7 come the
// drawbars (organ) or the assigned controllers (synth).
constexpr int prgSelFirstHoverControl = 7;
// 7 mixer controls + 9 drawbars + 9 switches = 25, so the organ's assigned controllers start at
// pool index 25.
constexpr int prgSelFixedOrganControls = 25;
// Drawbars, switches and assigned controllers all run from 0 to 127.
constexpr int prgSelControllerMax = 127;

// One mixer control: its caption, its bounds on the page, its widget kind, and the mixer row that
// ParameterTable::mixerRowOf turns into the channel's row.
struct PrgSelMixerPlace
{
    const char* caption;
    int x, y, w, h;
    ControlKind kind;
    int mixerRow;
};

// Pool indices 0 to 6 of each layout.
constexpr PrgSelMixerPlace prgSelOrganMixerPlaces[] = {
    { "Level", 10, 200, 50, 180, ControlKind::fader, MixerRow::level },
    { "Pan", 5, 400, 60, 80, ControlKind::knob, MixerRow::pan },
    { "Insert", 90, 200, 140, 36, ControlKind::dropDown, MixerRow::insertChain },
    { "Aux 1 FX", 90, 260, 140, 36, ControlKind::dropDown, MixerRow::aux1Chain },
    { "Aux 2 FX", 90, 320, 140, 36, ControlKind::dropDown, MixerRow::aux2Chain },
    { "Aux 1 Send", 90, 400, 60, 80, ControlKind::knob, MixerRow::aux1Level },
    { "Aux 2 Send", 170, 400, 60, 80, ControlKind::knob, MixerRow::aux2Level },
};

// Pool indices 4 and 5 differ from the organ table: here index 4 is Aux 1 Send and index 5 Aux 2
// FX.
constexpr PrgSelMixerPlace prgSelSynthMixerPlaces[] = {
    { "Level", 320, 10, 50, 180, ControlKind::fader, MixerRow::level },
    { "Pan", 390, 115, 60, 80, ControlKind::knob, MixerRow::pan },
    { "Insert", 480, 10, 140, 36, ControlKind::dropDown, MixerRow::insertChain },
    { "Aux 1 FX", 480, 65, 140, 36, ControlKind::dropDown, MixerRow::aux1Chain },
    { "Aux 1 Send", 520, 115, 60, 80, ControlKind::knob, MixerRow::aux1Level },
    { "Aux 2 FX", 650, 65, 140, 36, ControlKind::dropDown, MixerRow::aux2Chain },
    { "Aux 2 Send", 690, 115, 60, 80, ControlKind::knob, MixerRow::aux2Level },
};

// The organ's drawbars: footage and handle, in drawbar order.
struct PrgSelDrawbar
{
    const char* footage;
    ImageId handle;
};

// The handle image of each drawbar goes into its control's images[0]; the footage is drawn below
// it on the background.
constexpr PrgSelDrawbar prgSelDrawbars[] = {
    { "16'", ImageId::drawbarBrown },
    { "5 1/3'", ImageId::drawbarBrown },
    { "8'", ImageId::drawbarWhite },
    { "4'", ImageId::drawbarWhite },
    { "2 2/3'", ImageId::drawbarBlack },
    { "2'", ImageId::drawbarWhite },
    { "1 3/5'", ImageId::drawbarBlack },
    { "1 1/3'", ImageId::drawbarBlack },
    { "1'", ImageId::drawbarWhite },
};
// Nine drawbars: pool indices 7 to 15 on the organ page, and controlsPageControllers entries 0 to
// 8.
constexpr int prgSelDrawbarCount = (int) std::size (prgSelDrawbars);

// The organ's switches, in switch order; their controllers are the CONTROLS
// page's switch controllers.
constexpr const char* prgSelSwitchCaptions[] = { "Brake", "On/Off", "Chor/Vib", "Depth", "On/Off", "Loud/Soft", "Decay F/S", "Pitch H/L", "Key Click" };
constexpr int prgSelSwitchCount = (int) std::size (prgSelSwitchCaptions);
// controlsPageControllers entries 18 to 26 are the nine switch controllers.
constexpr int prgSelFirstSwitchEntry = 18;

// Drawbar k sits at x = 360 + 66k and switch k at x = 350 + 66k; the last drawbar (k = 8) is at x
// = 888.
constexpr int prgSelDrawbarX = 360, prgSelDrawbarY = 212, prgSelDrawbarW = 35, prgSelDrawbarH = 178;
constexpr int prgSelSwitchX = 350, prgSelSwitchY = 130, prgSelSwitchW = 52, prgSelSwitchH = 34;
constexpr int prgSelOrganColumnStep = 66;

// Default places of the assigned controllers.
constexpr int prgSelAssignedWidth = 74;
constexpr int prgSelAssignedHeight = 80;
// Replaces the height of an assigned control that is a toggle pad.
constexpr int prgSelToggleHeight = 50;
// The first six assigned organ controls stand at x = 372 + 92n, y = 36.
constexpr int prgSelOrganTopRowX = 372, prgSelOrganTopRowY = 36, prgSelOrganTopRowCount = 6;
// The rest go seven to a row from (312, 416): pool index 31 (m = 0) lands at (312, 416), index 38
// (m = 7) at (312, 502).
constexpr int prgSelOrganRowsX = 312, prgSelOrganRowsY = 416, prgSelOrganRowLength = 7, prgSelOrganRowStep = 86;
constexpr int prgSelOrganColumnPitch = 92;
// Synth controls step 88 to the right and wrap once x passes 900, so each row holds 11 controls at
// x = 20 to 900: pool 7 to 17 at y = 230, 18 to 28 at y = 320.
constexpr int prgSelSynthFirstX = 20, prgSelSynthFirstY = 230, prgSelSynthStepX = 88, prgSelSynthLastX = 900, prgSelSynthRowStep = 90;

// The organ background's captions.
constexpr int prgSelFootageTop = 178;
constexpr int prgSelFootageHeight = 12;
// Bracket heights are measured up from the drawbars' top y0 (212): the Chorus / Vibrato bracket
// rises from 182, the Percussion bracket from 186, both down to a foot line at 196.
constexpr int prgSelBracketTop = 30;
constexpr int prgSelShortBracketTop = 26;
constexpr int prgSelBracketFoot = 16;
constexpr int prgSelCaptionTop = 24;
constexpr int prgSelCaptionHeight = 12;

// The drawbar and switch controllers: on the organ page their own controls
// show them, so they are not placed again among the assigned ones. The
// CONTROLS page's knob controllers are not among them.
bool prgSelIsDrawbarOrSwitchController (int controller)
{
    // Drawbar controllers are entries 0 to 8.
    for (int entry = 0; entry < prgSelDrawbarCount; ++entry)
        if (controlsPageControllers[(size_t) entry] == controller)
            return true;
    // Switch controllers are entries 18 to 26.
    for (int entry = prgSelFirstSwitchEntry; entry < prgSelFirstSwitchEntry + prgSelSwitchCount; ++entry)
        if (controlsPageControllers[(size_t) entry] == controller)
            return true;
    return false;
}

// The chain boxes show the channel's chains and change nothing.
bool prgSelIsChainBoxRow (const ParameterTable& table, int row)
{
    // Only mixer rows can be chain boxes; stsContChanged ignores any event on such a row.
    if (table.group (row) != ParameterGroup::mixer)
        return false;
    const int index = table.paramIndex (row);
    return index == MixerRow::insertChain || index == MixerRow::aux1Chain || index == MixerRow::aux2Chain;
}
} // namespace

PrgSelClass::PrgSelClass (VanticAudioProcessor& owner)
    : processor (owner)
    , programList (owner.engine)
    , display (LcdMode::program, prgSelDisplayWidth, prgSelDisplayHeight)
{
    // Opaque: paint must cover the whole area, which it does with either the fill or the
    // background image.
    setOpaque (true);

    // The list stays hidden and parked until the display opens it.
    addChildComponent (programList);
    programList.setBounds (prgSelListParking);
    // Every category, filter and keypad button reports to stsbutClicked, which passes it to the
    // list's actOnButton.
    for (auto* list : { &programList.getCategoryButtons(), &programList.getFilterButtons(), &programList.getKeypadButtons() })
        for (auto* button : *list)
            button->addListener (this);
    // Grid changes arrive in changeListenerCallback and are relayed to the listeners.
    programList.getGrid().addChangeListener (this);
    programList.getCloseButton().addListener (this);

    // The list is always on top of the page's children; the display must be
    // too, to stay in front of it.
    addAndMakeVisible (display);
    display.setAlwaysOnTop (true);
    // The starting place, used only until the first program or list toggle moves the display.
    display.setBounds (prgSelDisplayStart.x, prgSelDisplayStart.y, prgSelDisplayWidth, prgSelDisplayHeight);
    display.zoom = 1.0f;
    display.repaint();
    // A display change means presses, which open or close the list.
    display.addChangeListener (this);

    auto& engine = processor.engine;
    // All 50 controls are created hidden once and reused by every layout; their events come to
    // stsContChanged.
    for (int i = 0; i < poolSize; ++i)
    {
        auto& control = pool[(size_t) i];
        control = std::make_unique<StsCont> (engine);
        addChildComponent (*control);
        control->addListener (this);
        // Only controls from index 7 up report hover, so the hint never names a mixer control.
        control->reportsHover = i >= prgSelFirstHoverControl;
    }

    // The hint stays empty until the pointer enters a hover-reporting control.
    hintLabel.typefaceName = "Arial";
    hintLabel.text.clear();
    hintLabel.fontHeight = 12.0f;
    hintLabel.textColour = juce::Colour (prgSelHintColour);
    hintLabel.justification = juce::Justification::centred;
    hintLabel.setBounds (50, 176, 200, 14);
    addAndMakeVisible (hintLabel);
}

PrgSelClass::~PrgSelClass()
{
    // Stops any pending reload from firing while the page is torn down.
    stopTimer();
    display.removeChangeListener (this);
    programList.getGrid().removeChangeListener (this);
}

void PrgSelClass::addListener (PrgSelListener* listener)
{
    // Guarded by the same lock under which changeListenerCallback copies the list.
    const juce::ScopedLock sl (listenerLock);
    listeners.addIfNotAlreadyThere (listener);
}

//==============================================================================
void PrgSelClass::showPage (int channel, int x, int y, int w, int h)
{
    // Set first, so that setPageBounds reopens a list that is open for the new channel; the
    // program shown is not reloaded here.
    shownChannel = channel;
    setVisible (true);
    setPageBounds (x, y, w, h);
}

void PrgSelClass::setPageBounds (int x, int y, int w, int h)
{
    // Stored before setBounds, because a size change calls resized, which renders the background
    // at pageWidth by pageHeight.
    pageWidth = w;
    pageHeight = h;
    setBounds (x, y, w, h);

    if (listOpen)
    {
        // The open list covers the whole page; the display is brought back in front of it.
        programList.showPage (shownChannel, pageWidth, pageHeight);
        display.toFront (false);
    }
}

void PrgSelClass::placeDisplay()
{
    // Moves only when it is elsewhere, so repeated calls do not move it again.
    if (display.getPosition() != prgSelDisplayHome)
        display.setTopLeftPosition (prgSelDisplayHome);
}

void PrgSelClass::openList()
{
    // While this is set, paint draws nothing of the page.
    listOpen = true;
    if (display.getPosition() != prgSelDisplayOverList)
        display.setTopLeftPosition (prgSelDisplayOverList);
    programList.showPage (shownChannel, pageWidth, pageHeight);
    display.toFront (false);
}

void PrgSelClass::closeList()
{
    listOpen = false;
    // Cleared here as well as hidden, so the list itself knows it is closed.
    programList.shown = false;
    placeDisplay();
    programList.setVisible (false);
    programList.setBounds (prgSelListParking);
    // The page drew nothing while the list was open, so its area must be painted again.
    repaint();
}

//==============================================================================
void PrgSelClass::requestReload (int channel, int program)
{
    // Each request overwrites the last, so a burst reloads only the latest channel and program.
    reloadChannel = channel;
    reloadProgram = program;
    stopTimer();
    // Restarting the deadline means a request within 50 ms pushes the reload a further 50 ms away.
    reloadDeadline.restart (*this, reloadDelayMs);
}

void PrgSelClass::timerCallback()
{
    // Ticks that come before the deadline leave the timer running.
    if (! reloadDeadline.hasPassed (*this))
        return;

    stopTimer();
    reload (reloadChannel, reloadProgram);
}

void PrgSelClass::reload (int channel, int program)
{
    showProgram (channel, program);
}

void PrgSelClass::showProgram (int channel, int program)
{
    // A program of another channel leaves the page as it is.
    if (channel != shownChannel)
        return;

    // A missing record reads as zeros: category 0, not an organ. The model's
    // reader takes any record of at least 50 bytes, so the organ mark of a
    // shorter record than the mark's place comes from the bytes behind it.
    auto& model = processor.engine.model;
    const auto* bank = model.bankForType (prgSelProgramBankType);
    // Read as a signed byte, so values from 128 up come out negative: 0xFF gives -1.
    const int category = bank != nullptr ? (int) (juce::int8) bank->getRecordByte (program, prgSelCategoryByte) : 0;
    const int subtype = bank != nullptr ? bank->getRecordByte (program, prgSelSubtypeByte) : 0;
    const bool organ = bank != nullptr && bank->getRecordByte (program, prgSelOrganMarkByte) == prgSelOrganMark;
    const auto name = model.programBank != nullptr ? model.programBank->getProgramName (program) : juce::String();

    // The caption counts channels from 1: channel 0 shows "Ch. 1".
    display.setProgram (program, category, subtype, name, programCategoryName (category), "Ch. " + juce::String (channel + 1),
                        organ ? "ZXJ" : "NURV");

    shownProgram = program;

    // Both fields are set before the build, because renderBackground chooses its picture and its
    // cache key from them; a category of 99 still gets the synth layout since organShown stays
    // false.
    organShown = organ;
    if (organ)
    {
        pageKind = organKind;
        buildOrganPage();
    }
    else
    {
        pageKind = category;
        buildSynthPage();
    }

    // The builds only place controls; this loads their current values and texts.
    refreshControls();

    // Hidden, or bound to another row, the control tells nothing of the
    // pointer leaving it: its name would stay over a page without it.
    if (hintedControl != nullptr && (! hintedControl->isVisible() || hintedControl->id != hintedRow))
        clearHint();

    // With the list open the display stays over the list.
    if (! listOpen)
        placeDisplay();
    repaint();
}

void PrgSelClass::clearHint()
{
    hintedControl = nullptr;
    hintedRow = -1;
    hintLabel.text.clear();
    hintLabel.repaint();
}

//==============================================================================
void PrgSelClass::hideAllControls()
{
    // Emptying the backdrop list means a later background is no longer handed to the old layout's
    // controls.
    for (auto& control : pool)
        control->setVisible (false);
    controlsInUse = 0;
    backdropControls.clear();
}

void PrgSelClass::cutBackdrop (StsCont& control)
{
    // Registered even without a background, so the next render still reaches it.
    backdropControls.push_back (&control);
    if (background.isValid())
        control.setBackground (background);
}

// Takes its bounds from defaults[index], so the caller fills that place first; controls must be
// placed in ascending index order, as controlsInUse becomes index + 1.
StsCont& PrgSelClass::placeControl (int index, const juce::String& caption, int row, int min, int max, ControlKind kind, bool cutBackground)
{
    const auto& table = processor.engine.parameterTable;
    const auto& place = defaults[(size_t) index];
    auto& control = *pool[(size_t) index];

    control.setKind (index, caption, place.x, place.y, place.w, place.h, min, max, kind);
    // The pool is reused by every layout: a look set for another place goes.
    control.alternateKnob = false;
    control.padStyle = 0;

    control.id = row;
    control.group = table.group (row);
    // The control's index field carries the channel.
    control.index = shownChannel;
    control.setVisible (true);
    if (cutBackground)
        cutBackdrop (control);

    controlsInUse = index + 1;
    return control;
}

void PrgSelClass::placeMixerControl (int index, const juce::String& caption, int mixerRow, ControlKind kind, bool cutBackground)
{
    const auto& table = processor.engine.parameterTable;
    const int row = ParameterTable::mixerRowOf (shownChannel, mixerRow);
    // A mixer control's range comes from the table's limits for that row.
    auto& control = placeControl (index, caption, row, table.minValue (row), table.maxValue (row), kind, cutBackground);
    // Set after placeControl, which resets the look: only the pan knob gets the alternate knob.
    control.alternateKnob = mixerRow == MixerRow::pan;
}

void PrgSelClass::placeAssignedControllers (bool skipOrganControllers)
{
    auto& engine = processor.engine;
    const auto& table = engine.parameterTable;
    const int c = shownChannel;

    // The engine rebuilds the lists under the model's lock.
    std::vector<int> controllers;
    {
        const juce::ScopedLock hold (engine.model.getLock());
        const auto& lists = engine.channelControllers;
        // Read in this order: the program's list, then the insert, aux 1 and aux 2 chains.
        const std::pair<const ChannelControllerLists::Counts*, const ChannelControllerLists::Controllers*> sources[] = {
            { &lists.programCounts, &lists.programControllers },
            { &lists.insertCounts, &lists.insertControllers },
            { &lists.aux1Counts, &lists.aux1Controllers },
            { &lists.aux2Counts, &lists.aux2Controllers },
        };
        for (const auto& [counts, entries] : sources)
        {
            // A count is clamped to 0..entriesPerChannel; channel c's entries start at c *
            // entriesPerChannel.
            const int count = juce::jlimit (0, ChannelControllerLists::entriesPerChannel, (int) (*counts)[(size_t) c]);
            for (int i = 0; i < count; ++i)
                controllers.push_back ((*entries)[(size_t) (c * ChannelControllerLists::entriesPerChannel + i)]);
        }
    }

    // Nothing removes duplicates: a controller listed by two chains gets a control for each.
    for (const int cc : controllers)
    {
        // Controllers outside the kind table are skipped.
        if (cc < 0 || cc >= ControllerKindTable::numControllers)
            continue;
        if (skipOrganControllers && prgSelIsDrawbarOrSwitchController (cc))
            continue;
        // Once all 50 controls are used, the remaining controllers get none.
        if (controlsInUse >= poolSize)
            break;

        const int i = controlsInUse;
        const auto kind = ControllerKindTable::kindOf (cc) == ControllerKindTable::Kind::toggle ? ControlKind::pad : ControlKind::knob;
        // The shortened height stays in defaults until the next build sets that place again.
        if (kind == ControlKind::pad)
            defaults[(size_t) i].h = prgSelToggleHeight;

        const int row = ParameterTable::controllerRowOf (c, cc);
        // The caption is the row's name code; every assigned control cuts its backdrop.
        placeControl (i, table.nameCode (row), row, 0, prgSelControllerMax, kind, true);
    }
}

void PrgSelClass::refreshControls()
{
    const auto& engine = processor.engine;
    const auto& table = engine.parameterTable;
    for (int i = 0; i < controlsInUse; ++i)
    {
        auto& control = *pool[(size_t) i];
        // Each control in use reads its row's value from the table and shows the model's text for
        // it.
        const int value = table.value (control.id);
        control.setValue (value, engine.model.formatValue (table.formatCode (control.id), value));
    }
}

//==============================================================================
void PrgSelClass::buildOrganPage()
{
    const auto& engine = processor.engine;
    const int c = shownChannel;

    layoutImage = skinImage (ImageId::organLayout);
    // Hidden first, so that the render below does not hand the new background to the old layout's
    // controls.
    hideAllControls();

    for (int i = 0; i < (int) std::size (prgSelOrganMixerPlaces); ++i)
    {
        const auto& p = prgSelOrganMixerPlaces[i];
        defaults[(size_t) i] = { p.x, p.y, p.w, p.h };
        placeMixerControl (i, p.caption, p.mixerRow, p.kind, false);
    }

    for (int k = 0; k < prgSelDrawbarCount; ++k)
    {
        const int i = prgSelFirstHoverControl + k;
        defaults[(size_t) i] = { prgSelDrawbarX + prgSelOrganColumnStep * k, prgSelDrawbarY, prgSelDrawbarW, prgSelDrawbarH };
        // A drawbar's row is its kontrolsRows entry offset by one block of controllersPerChannel
        // rows per channel.
        const int row = engine.kontrolsRows[(size_t) k] + ParameterTable::controllersPerChannel * c;
        auto& control = placeControl (i, {}, row, 0, prgSelControllerMax, ControlKind::drawbar, false);
        control.images[0] = skinImage (prgSelDrawbars[k].handle);
    }

    // Switches take pool indices 16 to 24.
    firstSwitch = prgSelFirstHoverControl + prgSelDrawbarCount;
    for (int k = 0; k < prgSelSwitchCount; ++k)
    {
        const int i = firstSwitch + k;
        defaults[(size_t) i] = { prgSelSwitchX + prgSelOrganColumnStep * k, prgSelSwitchY, prgSelSwitchW, prgSelSwitchH };
        const int row = ParameterTable::controllerRowOf (c, controlsPageControllers[(size_t) (prgSelFirstSwitchEntry + k)]);
        auto& control = placeControl (i, prgSelSwitchCaptions[k], row, 0, prgSelControllerMax, ControlKind::pad, false);
        control.padStyle = 1;
    }

    // Places for pool indices 25 to 49: a top row of six, then 19 more in rows of seven.
    for (int i = prgSelFixedOrganControls; i < poolSize; ++i)
    {
        const int n = i - prgSelFixedOrganControls;
        if (n < prgSelOrganTopRowCount)
            defaults[(size_t) i] = { prgSelOrganTopRowX + prgSelOrganColumnPitch * n, prgSelOrganTopRowY, prgSelAssignedWidth, prgSelAssignedHeight };
        else
        {
            const int m = n - prgSelOrganTopRowCount;
            defaults[(size_t) i] = { prgSelOrganRowsX + prgSelOrganColumnPitch * (m % prgSelOrganRowLength), prgSelOrganRowsY + prgSelOrganRowStep * (m / prgSelOrganRowLength),
                                     prgSelAssignedWidth, prgSelAssignedHeight };
        }
    }

    // Rendered only after the drawbar and switch places are set, because the organ background
    // draws its footage and bracket captions from them.
    renderBackground();

    // The 25 fixed controls were placed without backdrops; now that the background exists they cut
    // theirs.
    for (int i = 0; i < prgSelFixedOrganControls; ++i)
        cutBackdrop (*pool[(size_t) i]);

    // Drawbar and switch controllers already have controls here, so they are not placed twice.
    placeAssignedControllers (true);
}

void PrgSelClass::buildSynthPage()
{
    layoutImage = skinImage (ImageId::synthLayout);
    // Hidden first, so that a new background does not cut the old layout's
    // controls again.
    hideAllControls();
    // The synth background reads no control places, so it is rendered before any control is
    // placed, and each control cuts its backdrop as it is placed.
    renderBackground();

    for (int i = 0; i < (int) std::size (prgSelSynthMixerPlaces); ++i)
    {
        const auto& p = prgSelSynthMixerPlaces[i];
        defaults[(size_t) i] = { p.x, p.y, p.w, p.h };
        placeMixerControl (i, p.caption, p.mixerRow, p.kind, true);
    }

    int x = prgSelSynthFirstX, y = prgSelSynthFirstY;
    // Places for pool indices 7 to 49; the mixer controls above keep their own.
    for (int i = prgSelFirstHoverControl; i < poolSize; ++i)
    {
        defaults[(size_t) i] = { x, y, prgSelAssignedWidth, prgSelAssignedHeight };
        x += prgSelSynthStepX;
        if (x > prgSelSynthLastX)
        {
            x = prgSelSynthFirstX;
            y += prgSelSynthRowStep;
        }
    }

    placeAssignedControllers (false);
}

//==============================================================================
void PrgSelClass::renderBackground()
{
    // The cache key pairs kind with layout, as a category byte can equal the organ's kind.
    const std::pair<int, bool> wanted { pageKind, organShown };
    if (renderedFor == wanted)
        return;

    // Before the first program there is no picture to draw; the first
    // layout renders it then.
    if (layoutImage.isNull() || pageWidth <= 0 || pageHeight <= 0)
        return;

    // Recorded only when a picture is actually drawn, so a skipped render is tried again next
    // time.
    renderedFor = wanted;
    // A fresh image each time; controls receive it through setBackground below.
    background = juce::Image (juce::Image::ARGB, pageWidth, pageHeight, false);
    ++backgroundRenders;

    {
        // The Graphics context ends with its block, before the image is handed out.
        juce::Graphics g (background);
        g.fillAll (juce::Colour (prgSelBackgroundFill));
        g.setOpacity (1.0f);
        if (organShown)
            drawOrganBackground (g);
        else
            drawSynthBackground (g);
    }

    // A new size or layout: the controls placed on the old background take
    // their backdrops from this one. A control cut once from a smaller page
    // would keep the black it got for what lay past that page's edge.
    for (auto* control : backdropControls)
        control->setBackground (background);
}

void PrgSelClass::drawOrganBackground (juce::Graphics& g) const
{
    using namespace SkinGeometry;
    constexpr int top = 12;
    constexpr int leftSlice = 100;

    // The first 100 columns of the layout image are drawn at the left, and the whole image follows
    // from x = 100.
    g.drawImage (layoutImage, 0, top, leftSlice, organLayoutHeight, 0, 0, leftSlice, organLayoutHeight);
    g.drawImageAt (layoutImage, leftSlice, top);

    g.setFont (FontResolver::arial (13.0f));
    g.setColour (juce::Colour (prgSelCaptionColour));

    // y0 is the drawbars' top (212): footage captions go 178 below it, at y = 390.
    const auto& first = defaults[(size_t) prgSelFirstHoverControl];
    const int y0 = first.y;
    for (int k = 0; k < prgSelDrawbarCount; ++k)
    {
        const auto& d = defaults[(size_t) (prgSelFirstHoverControl + k)];
        g.drawText (prgSelDrawbars[k].footage, d.x - 2, y0 + prgSelFootageTop, d.w, prgSelFootageHeight, juce::Justification::centred, false);
    }

    // Switch k's centre is 350 + 66k + 26: switch 1 is at 442, switch 3 at 574.
    const auto centreOf = [this] (int k)
    {
        const auto& s = defaults[(size_t) (firstSwitch + k)];
        return s.x + s.w / 2;
    };

    struct Bracket
    {
        int first, last, top, foot;
        const char* caption;
    };
    // Chorus / Vibrato spans switches 1 to 3 with 16-pixel feet; Percussion spans switches 4 to 7
    // with 54-pixel feet.
    const Bracket brackets[] = {
        { 1, 3, prgSelBracketTop, 16, "Chorus / Vibrato" },
        { 4, 7, prgSelShortBracketTop, 54, "Percussion" },
    };
    for (const auto& b : brackets)
    {
        const int left = centreOf (b.first), right = centreOf (b.last);
        const int foot = y0 - prgSelBracketFoot;
        g.drawVerticalLine (left, (float) (y0 - b.top), (float) (foot + 1));
        g.drawVerticalLine (right, (float) (y0 - b.top), (float) (foot + 1));
        g.drawHorizontalLine (foot, (float) left, (float) (left + b.foot + 1));
        g.drawHorizontalLine (foot, (float) (right - b.foot), (float) (right + 1));
        g.drawText (b.caption, left, y0 - prgSelCaptionTop, right - left, prgSelCaptionHeight, juce::Justification::centred, false);
    }

    // On a wider page, one slice of the layout image is stretched across the rest of the width.
    if (pageWidth >= organLayoutWidth + 1)
        g.drawImage (layoutImage, leftSlice + organLayoutWidth, top, pageWidth - organLayoutWidth, organLayoutHeight, organSliceX, 0,
                     organSliceWidth, organLayoutHeight);
}

void PrgSelClass::drawSynthBackground (juce::Graphics& g) const
{
    using namespace SkinGeometry;
    constexpr int bandHeight = 198;

    // The top band is 198 high; past synthBandWidth a slice is stretched across the rest of the
    // width, and the strip below is stretched to the full page width.
    g.drawImage (layoutImage, 0, 0, synthBandWidth, bandHeight, 0, 0, synthBandWidth, synthBandSourceHeight);
    if (pageWidth > synthBandWidth)
        g.drawImage (layoutImage, synthBandWidth, 0, pageWidth - synthBandWidth, bandHeight, synthBandWidth, 0, synthSliceWidth,
                     synthBandSourceHeight);
    g.drawImage (layoutImage, 0, bandHeight, pageWidth, synthStripHeight, 0, synthBandSourceHeight, synthStripSourceWidth,
                 synthStripHeight);
}

void PrgSelClass::resized()
{
    // Forgetting the key forces a render at the stored page size, even for the same kind.
    renderedFor.reset();
    renderBackground();
}

void PrgSelClass::paint (juce::Graphics& g)
{
    // While the list is open it covers the page, so nothing is drawn.
    if (! isVisible() || listOpen)
        return;

    // The page is opaque, so nothing behind it is drawn: until its first
    // program is laid out (a reload after the opening) it covers its area
    // with the background's own fill, not with what was there before.
    if (! background.isValid())
        g.fillAll (juce::Colour (prgSelBackgroundFill));
    else if (! g.getClipBounds().isEmpty())
        g.drawImageAt (background, 0, 0);
}

//==============================================================================
void PrgSelClass::stsContChanged (StsCont* source, juce::uint64 event)
{
    const auto& table = processor.engine.parameterTable;
    // The event word carries the row, the event code, the value and the channel.
    const int row = PanelEventWord::id (event);
    if (! table.contains (row) || prgSelIsChainBoxRow (table, row))
        return;

    switch (PanelEventWord::code (event))
    {
        case StsCont::pointerEnteredCode:
            // Remembers the control and its row so that a new layout can drop a hint left behind.
            hintLabel.text = processor.engine.parameterDisplayName (row);
            hintLabel.repaint();
            hintedControl = source;
            hintedRow = row;
            return;

        case StsCont::pointerLeftCode:
            clearHint();
            return;

        case StsCont::draggedCode:
        case StsCont::pressedCode:
        case StsCont::steppedCode:
        {
            const int value = PanelEventWord::value (event);
            // Sibling controls follow only for the shown channel; the processor gets the edit in
            // any case.
            if (PanelEventWord::channel (event) == shownChannel)
                parameterChanged (row, value);
            processor.applyParameterEdit (row, value);
            return;
        }

        default:
            return;
    }
}

void PrgSelClass::parameterChanged (int row, int value)
{
    const auto& engine = processor.engine;
    const auto& table = engine.parameterTable;
    if (! table.contains (row) || table.channel (row) != shownChannel)
        return;

    // A change of the channel's program-select row schedules a reload with the value as the
    // program.
    if (table.sendType (row) == SendType::programSelect)
        requestReload (shownChannel, value);

    const auto text = engine.model.formatValue (table.formatCode (row), value);
    // Every control bound to the row shows the new value, duplicates included.
    for (int i = 0; i < controlsInUse; ++i)
        if (pool[(size_t) i]->id == row)
            pool[(size_t) i]->setValue (value, text);
}

void PrgSelClass::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &display)
    {
        // Only presses toggle, each once. The display's code cannot tell
        // them: a press whose release came before this message shows the
        // release's code.
        for (int presses = display.takePresses(); presses > 0; --presses)
        {
            // An even count returns the list to where it was: two presses open it and close it
            // again.
            if (listOpen)
                closeList();
            else
                openList();
        }
        return;
    }

    if (source != &programList.getGrid())
        return;

    for (const auto word : programList.getGrid().takeEvents())
    {
        // A listener may open or close pages: it is called with the lock
        // released and on a copy of the list.
        juce::Array<PrgSelListener*> toTell;
        {
            const juce::ScopedLock sl (listenerLock);
            // Taken once per word, so a listener added or removed during one word's delivery
            // counts from the next word.
            toTell = listeners;
        }
        // Walked backwards: the listener added last hears each word first.
        for (int i = toTell.size(); --i >= 0;)
            toTell.getUnchecked (i)->programSelectorEvent (word);
    }
}

void PrgSelClass::stsbutClicked (StsBut* source, int)
{
    if (source == &programList.getCloseButton())
    {
        closeList();
        return;
    }

    // Every other button belongs to the list, which acts on it together with the display.
    programList.actOnButton (source, display);
}
