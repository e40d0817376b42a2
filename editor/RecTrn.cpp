#include "editor/RecTrn.h"

#include "editor/EditorLayers.h"
#include "engine/MidiCntrState.h"

namespace
{
struct PanelButton
{
    const char* text;
    int id;
    juce::Rectangle<int> bounds;
};

// CLOSE stands level with the last type; the types form a column.
const PanelButton panelButtonTable[] = {
    { "CLOSE", RecTrn::closeResult, { 400, 110, 100, 20 } },
    { "Programs", RecTrn::programsId, { 100, 30, 140, 20 } },
    { "Multi", RecTrn::multiId, { 100, 70, 140, 20 } },
    { "FX Chains", RecTrn::fxChainsId, { 100, 110, 140, 20 } },
};

// The type buttons' column at home: the first at y 30, one every 40 px.
constexpr int typeColumnTop = 30;
constexpr int typeColumnPitch = 40;
// Closed up no further than this, so that the buttons never overlap.
constexpr int closestTypePitch = 24;
// Kept clear along the panel's edges, and between the column and CLOSE.
constexpr int panelEdgeMargin = 6;

constexpr int buttonBoxHeight = 20;
constexpr float buttonFontHeight = 12.0f;
constexpr juce::uint32 panelColour = 0xff191919;
} // namespace

RecTrn::RecTrn (MidiCntrState& engineToUse, EditorLayers* editorLayers)
    : engine (engineToUse)
    , layers (editorLayers)
{
    setWantsKeyboardFocus (true);

    for (const auto& entry : panelButtonTable)
    {
        auto button = std::make_unique<StsBut> (entry.text, entry.id, false, buttonBoxHeight, buttonFontHeight);
        button->setBounds (entry.bounds);
        addAndMakeVisible (*button);
        button->addListener (this);
        panelButtons.push_back (std::move (button));
    }
}

RecTrn::~RecTrn()
{
    stopTimer();

    // The dialog leaves bulk mode as it goes: a transfer left open with the
    // editor would otherwise keep every later instrument message away from
    // the object model.
    if (dialog != nullptr)
        dialog->exitModalState (0);

    dialog.reset();
}

StsBut* RecTrn::getButton (int buttonId) const noexcept
{
    for (const auto& button : panelButtons)
        if (button->getButtonId() == buttonId)
            return button.get();

    return nullptr;
}

//==============================================================================
void RecTrn::openTransferDialog (int objectType, int transferDirection)
{
    if (dialog == nullptr)
    {
        auto& host = layers != nullptr ? layers->getParent() : *this;
        dialog = std::make_unique<ProgBar> (engine, host.getWidth(), host.getHeight());

        if (layers != nullptr)
        {
            // Its children stand where they would over the panel alone.
            dialog->setHomeOffset (getPosition());
            layers->add (*dialog, EditorLayers::dialogLayer);
        }
        else
        {
            // In front of the panel's own buttons.
            dialog->setAlwaysOnTop (true);
            addChildComponent (*dialog);
        }
    }

    engine.setBulkMode (true);

    auto fill = dialog->barFill->getBounds();
    dialog->barFill->setBounds (fill.getX(), fill.getY(), 1, ProgBar::barHeight);

    // Added after the dialog itself, so the panel hears of CANCEL first.
    dialog->cancelButton->addListener (this);

    // Whoever else ends the modal state (a host closing every modal
    // component) ends the dialog, and with it bulk mode.
    const auto ended = [panel = SafePointer<RecTrn> (this), shown = SafePointer<ProgBar> (dialog.get())] (int)
    {
        if (panel != nullptr && shown != nullptr && panel->dialog.get() == shown.getComponent())
            panel->endDialog();
    };
    dialog->enterModalState (true, juce::ModalCallbackFunction::create (ended));
    dialog->setup (objectType, transferDirection);

    if (layers != nullptr)
        layers->restack();

    getCloseButton().setVisible (false);
}

void RecTrn::closeDialog()
{
    if (dialog == nullptr)
        return;

    // Forgotten before it leaves the modal state, so that its callback
    // finds nothing to close.
    const auto closing = std::move (dialog);
    closing->exitModalState (0);

    if (isShowing())
        grabKeyboardFocus();
}

//==============================================================================
void RecTrn::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (panelColour));
}

void RecTrn::resized()
{
    // At home when the panel holds them; otherwise the column closes up
    // from the top and CLOSE moves left, so that all stay inside.
    const int lastTypeBottomAtHome = typeColumnTop + 2 * typeColumnPitch + buttonBoxHeight;
    int top = typeColumnTop;
    int pitch = typeColumnPitch;

    if (getHeight() - panelEdgeMargin < lastTypeBottomAtHome)
    {
        pitch = juce::jlimit (closestTypePitch, typeColumnPitch, (getHeight() - 2 * panelEdgeMargin - buttonBoxHeight) / 2);
        top = juce::jmax (0, juce::jmin (typeColumnTop, getHeight() - panelEdgeMargin - buttonBoxHeight - 2 * pitch));
    }

    const auto& close = panelButtonTable[0].bounds;
    const int closeX = juce::jmax (0, juce::jmin (close.getX(), getWidth() - panelEdgeMargin - close.getWidth()));

    for (size_t i = 1; i < panelButtons.size(); ++i)
    {
        const auto& home = panelButtonTable[i].bounds;
        const int x = juce::jmax (0, juce::jmin (home.getX(), closeX - panelEdgeMargin - home.getWidth()));
        panelButtons[i]->setBounds (home.withPosition (x, top + (int) (i - 1) * pitch));
    }

    // Level with the last type, as at home.
    getCloseButton().setBounds (close.withPosition (closeX, panelButtons.back()->getY()));
}

bool RecTrn::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey)
        return false;

    if (dialog == nullptr)
        stsbutClicked (&getCloseButton(), closeResult);

    return true;
}

void RecTrn::stsbutClicked (StsBut* button, int buttonId)
{
    if (button == &getCloseButton())
    {
        result = closeResult;
        sendChangeMessage();
        return;
    }

    for (size_t i = 1; i < panelButtons.size(); ++i)
    {
        if (button == panelButtons[i].get())
        {
            openTransferDialog (buttonId, direction);
            return;
        }
    }

    if (dialog != nullptr && button == dialog->cancelButton.get() && engine.bulkMode.load())
        closeDeadline.restart (*this, transferCloseDelayMs);
}

void RecTrn::timerCallback()
{
    if (! closeDeadline.hasPassed (*this))
        return;

    endDialog();
}

void RecTrn::endDialog()
{
    stopTimer();
    engine.setBulkMode (false);
    getCloseButton().setVisible (true);
    closeDialog();
}
