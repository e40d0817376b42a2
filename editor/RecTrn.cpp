#include "editor/RecTrn.h"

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

constexpr int buttonBoxHeight = 20;
constexpr float buttonFontHeight = 12.0f;
constexpr juce::uint32 panelColour = 0xff191919;
} // namespace

RecTrn::RecTrn (MidiCntrState& engineToUse)
    : engine (engineToUse)
{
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
        dialog = std::make_unique<ProgBar> (engine, getWidth(), getHeight());
        addChildComponent (*dialog);
    }

    engine.setBulkMode (true);

    auto fill = dialog->barFill->getBounds();
    dialog->barFill->setBounds (fill.getX(), fill.getY(), 1, ProgBar::barHeight);

    dialog->setAlwaysOnTop (true);

    // Added after the dialog itself, so the panel hears of CANCEL first.
    dialog->cancelButton->addListener (this);

    dialog->enterModalState (true);
    dialog->setup (objectType, transferDirection);

    getCloseButton().setVisible (false);
}

void RecTrn::closeDialog()
{
    if (dialog == nullptr)
        return;

    dialog->exitModalState (0);
    dialog.reset();
}

//==============================================================================
void RecTrn::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (panelColour));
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

    stopTimer();
    engine.setBulkMode (false);
    getCloseButton().setVisible (true);
    closeDialog();
}
