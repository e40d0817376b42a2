/*
 * Runs the bank view: a Plugin_File list of the processor's arrangements, a LibPreview beside it,
 * and seven LibBut buttons placed by id along the right edge. Each change message from the list
 * refreshes which buttons show and what the preview holds. LOAD BANK and SAVE BANK, and LOAD
 * PRESET and SAVE PRESET when there is a selection, go through runDialog. It blocks the view until
 * FileMan's completion calls the next step. APPLY acts at once. RENAME and SET CURRENT open a
 * prompt whose answer comes back in textmsgAnswered, keyed by request id, and acts on whatever is
 * selected at that moment.
 */
#include "pages/Plugin_Bank.h"

#include "library/FileMan.h"
#include "library/VstPresetFiles.h"
#include "pages/LibPreview.h"
#include "pages/Plugin_File.h"
#include "plugin/VanticAudioProcessor.h"

#include <algorithm>

namespace
{
// One button's label and its LibraryButtonId; the constructor builds the buttons from these
// entries, pairing each index with the same place in `buttons`.
struct PluginBankButton
{
    const char* text;
    int id;
};

// In the view's order; the index is the button's place in `buttons`.
constexpr PluginBankButton pluginBankButtons[] = {
    { "LOAD BANK", Plugin_Bank::loadBankId },
    { "SAVE BANK", Plugin_Bank::saveBankId },
    { "APPLY", Plugin_Bank::applyId },
    { "RENAME", Plugin_Bank::renameId },
    { "SET CURRENT", Plugin_Bank::setCurrentId },
    { "LOAD PRESET", Plugin_Bank::loadPresetId },
    { "SAVE PRESET", Plugin_Bank::savePresetId },
};
// Keeps the table and the `buttons` array the same length, since the constructor indexes both with
// one counter.
static_assert (std::size (pluginBankButtons) == Plugin_Bank::numButtons, "a text and id per button");

/** Where each button goes in a view of height H: x is W - 120, y is
    fromTop, or H - fromBottom when fromBottom is set. */
struct PluginBankButtonPlace
{
    int id;
    int fromTop;
    int fromBottom;
};

// Ordered differently from the buttons, so resized matches entries by id. Example with height 600:
// SET CURRENT sits at y 420, RENAME at 460 and APPLY at 520, while LOAD BANK stays at y 10.
constexpr PluginBankButtonPlace pluginBankPlaces[] = {
    { Plugin_Bank::loadBankId, 10, 0 },
    { Plugin_Bank::saveBankId, 50, 0 },
    { Plugin_Bank::loadPresetId, 90, 0 },
    { Plugin_Bank::savePresetId, 130, 0 },
    { Plugin_Bank::setCurrentId, 0, 180 },
    { Plugin_Bank::renameId, 0, 140 },
    { Plugin_Bank::applyId, 0, 80 },
};

// Tags that tell apart the prompt's two questions when textmsgAnswered receives the answer.
constexpr int pluginBankRenameRequest = 1203;
constexpr int pluginBankSetCurrentRequest = 1216;

// FileDialogKind of each exchange.
constexpr int pluginBankLoadBankKind = 10;
// A leading 1 on the open kind gives the matching save kind, for both banks and programs.
constexpr int pluginBankSaveBankKind = 110;
constexpr int pluginBankLoadProgramKind = 11;
constexpr int pluginBankSaveProgramKind = 111;

// The 16 channel program numbers of a record, big-endian at 24..55.
constexpr int pluginBankProgramsOffset = 24;
} // namespace

Plugin_Bank::Plugin_Bank (VanticAudioProcessor& owner, FileDialog& fileDialog)
    : processor (owner)
    , dialog (fileDialog)
{
    // The view listens to the list so that selection changes reach changeListenerCallback.
    list = std::make_unique<Plugin_File> (processor);
    addAndMakeVisible (*list);
    list->addChangeListener (this);

    // The preview is built over the engine model's program bank, but showPreview feeds it programs
    // read from the plugin bank's records.
    preview = std::make_unique<LibPreview> (*processor.engine.model.programBank);
    addChildComponent (*preview);

    // Buttons start hidden; updateButtons decides which ones show.
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        buttons[i] = std::make_unique<LibBut> (pluginBankButtons[i].text, pluginBankButtons[i].id);
        addChildComponent (*buttons[i]);
        buttons[i]->addListener (this);
    }

    // Resizing from the initial zero size runs resized, which lays out the list and the buttons.
    setSize (500, 600);
    updateButtons();
}

Plugin_Bank::~Plugin_Bank()
{
    list->removeChangeListener (this);
}

//==============================================================================
void Plugin_Bank::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff373535));
    g.setColour (juce::Colour (0xff0a0a0a));
    g.fillRect (0, 4, getWidth(), 2);
}

void Plugin_Bank::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // Clamped so a view shorter than 20 px gives a zero height rather than a negative one.
    const int rowsHeight = juce::jmax (0, h - 20);

    list->scrollBarX = 302;
    // The height is rounded down to whole rows, so the list never shows a partial row at the
    // bottom.
    list->setBounds (20, 10, 334, rowsHeight - rowsHeight % Plugin_File::rowHeight);

    for (const auto& place : pluginBankPlaces)
        for (auto& button : buttons)
            if (button->getButtonId() == place.id)
            {
                // A nonzero fromBottom anchors the button to the bottom edge; otherwise fromTop is
                // measured from the top.
                button->setBounds (w - 120, place.fromBottom != 0 ? h - place.fromBottom : place.fromTop, 100, 34);
                button->repaint();
            }

    updateButtons();
}

//==============================================================================
bool Plugin_Bank::hasSelection() const
{
    // A selectedEntry of -1, or one outside the slots, counts as no selection, and so does any
    // selection in an empty list.
    return list->getNumRows() > 0 && list->selectedEntry >= 0 && list->selectedEntry < Plugin_File::numSlots;
}

void Plugin_Bank::updateButtons()
{
    const bool hasEntries = list->getNumRows() > 0;
    const bool selected = hasSelection();

    // The preview is blanked and hidden only when the list has entries; with an empty list it is
    // left as it was.
    if (hasEntries)
    {
        preview->isBlank = true;
        preview->setVisible (false);
    }

    for (auto& button : buttons)
    {
        const int id = button->getButtonId();
        // LOAD BANK always shows, SAVE BANK needs entries, and every other button needs a
        // selection. For example, with entries but no selection only the two bank buttons show.
        const bool show = id == loadBankId || (id == saveBankId ? hasEntries : selected);

        if (button->isVisible() != show)
            button->setVisible (show);
    }
}

void Plugin_Bank::showPreview()
{
    if (! hasSelection())
        return;

    const int slot = list->selectedEntry;
    // The preview is placed 10 px to the right of the list, aligned with the list's top edge.
    preview->setBounds (list->getRight() + 10, list->getY(), previewWidth, previewHeight);

    // Read from the stored record rather than applied: previewing must not
    // change the current record, which the host's program state and the
    // next SET CURRENT carry.
    const auto record = processor.engine.plugBank.getRecord (slot);
    LibPreview::ProgramNumbers programs {};

    // The record must reach at least byte 24 + 2 × channels (56 for 16 channels); a shorter record
    // leaves every program at zero.
    if (record.getSize() >= (size_t) (pluginBankProgramsOffset + 2 * LibPreview::numChannels))
        programs = LibPreview::programsAt (static_cast<const juce::uint8*> (record.getData()) + pluginBankProgramsOffset);

    preview->showPrograms (processor.engine.plugBank.getName (slot), programs);
}

void Plugin_Bank::askText (const juce::String& title, const juce::String& text, const juce::String& firstButton, const juce::String& secondButton, int requestId)
{
    // The prompt is created on the first question only, so its listener is registered just once.
    if (prompt == nullptr)
    {
        prompt = std::make_unique<TextInputCont>();
        addChildComponent (*prompt);
        prompt->addListener (this);
    }

    prompt->textField.setVisible (true);
    prompt->setBounds (getLocalBounds());
    prompt->setVisible (true);
    // Passing false brings the prompt to the front without taking keyboard focus.
    prompt->toFront (false);
    prompt->setup (title, text, firstButton, secondButton, {}, requestId);
}

void Plugin_Bank::hidePrompt()
{
    if (prompt == nullptr)
        return;

    prompt->setVisible (false);
    // Parked outside the view so that, while hidden, it cannot cover the list or the buttons.
    prompt->setBounds (-100, -100, 50, 50);
}

//==============================================================================
void Plugin_Bank::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Only the list's messages count. Its event words are cleared here so they do not pile up
    // between messages.
    if (source != list.get())
        return;

    list->events.clear();
    updateButtons();
    showPreview();
}

void Plugin_Bank::libButClicked (LibBut* source, int id)
{
    // Clicks are dropped while a dialog is open, and so are clicks from any LibBut this view does
    // not own.
    if (dialogOpen || std::none_of (buttons.begin(), buttons.end(), [source] (const auto& b)
                                    { return b.get() == source; }))
        return;

    auto& bank = processor.engine.plugBank;
    const int slot = list->selectedEntry;

    // The bank exchanges need no selection; every other button returns below when nothing is
    // selected.
    switch (id)
    {
        case loadBankId:
            loadBankWithChooser();
            return;
        case saveBankId:
            saveBankAs();
            return;
        default:
            break;
    }

    if (! hasSelection())
        return;

    switch (id)
    {
        case applyId:
            processor.setCurrentProgram (slot);
            processor.tellHostProgramApplied();
            return;
        case renameId:
        {
            // The prompt shows the trimmed name. The rename itself happens when the answer carries
            // the rename request id.
            const auto name = bank.getName (slot).trim();
            askText ("Rename " + name + ":", name, "CANCEL", "OK", pluginBankRenameRequest);
            return;
        }
        case setCurrentId:
        {
            auto name = bank.getName (slot);

            // An empty name, or one starting with "---", is offered as "Untitled" instead.
            if (name.isEmpty() || name.startsWith ("---"))
                name = "Untitled";

            askText ("Arrangement name: ", name, "CANCEL", "OK", pluginBankSetCurrentRequest);
            return;
        }
        case loadPresetId:
            loadPreset (slot);
            return;
        case savePresetId:
            savePreset (slot);
            return;
        default:
            return;
    }
}

void Plugin_Bank::textmsgAnswered (int requestId, int buttonId)
{
    // Answers are ignored while a dialog is open, or if no prompt has ever been made.
    if (dialogOpen || prompt == nullptr)
        return;

    auto& bank = processor.engine.plugBank;
    // The slot is read when the answer arrives, so it is whatever is selected at that moment.
    const int slot = list->selectedEntry;
    const auto text = prompt->textField.getText();

    if (buttonId == PromptAnswer::ok && requestId == pluginBankRenameRequest)
    {
        hidePrompt();

        // An empty text, or a selection lost since the question, leaves the name unchanged; the
        // prompt is hidden either way.
        if (hasSelection() && text.isNotEmpty())
        {
            bank.setName (slot, text);
            processor.tellHostArrangementsChanged (slot);
        }

        updateButtons();
        showPreview();
        return;
    }

    if (buttonId == PromptAnswer::ok && requestId == pluginBankSetCurrentRequest)
    {
        if (hasSelection())
        {
            juce::MemoryBlock record;
            // The slot's record is rebuilt from the current parameter table under the typed name,
            // or "Untitled" when the text is empty.
            bank.buildRecord (record, processor.engine.parameterTable, text.isEmpty() ? juce::String ("Untitled") : text, slot);
            bank.setRecord (slot, record);
            processor.tellHostArrangementsChanged (slot);
        }

        updateButtons();
        showPreview();
        hidePrompt();
        return;
    }

    // CANCEL, and any other answer, just hides the prompt.
    hidePrompt();
}

//==============================================================================
void Plugin_Bank::runDialog (int mode, int kind, const juce::String& defaultName, std::function<void (const juce::File* chosen)> then)
{
    // Until the answer the view takes no clicks, as behind a modal dialog.
    dialogOpen = true;
    // With both flags false, neither the list nor its children take clicks until the completion
    // restores them.
    list->setInterceptsMouseClicks (false, false);

    // Each dialog gets a new FileMan, which deletes the previous one.
    fileMan = std::make_unique<FileMan> (dialog);
    auto* man = fileMan.get();

    man->setupDialog (mode, kind, defaultName, [this, man, then = std::move (then)] (bool confirmed)
                      {
        // The chosen file is copied before input is restored. `then` gets a pointer to this copy,
        // valid only during the call, or null when the dialog was cancelled.
        const auto chosen = man->chosenFile;
        dialogOpen = false;
        list->setInterceptsMouseClicks (true, true);
        then (confirmed ? &chosen : nullptr); });
}

void Plugin_Bank::loadBankWithChooser()
{
    runDialog (FileMan::openMode, pluginBankLoadBankKind, {}, [this] (const juce::File* chosen)
               {
        // The host hears about all slots only after a load that succeeded; the buttons are
        // refreshed even after a cancel or a failed load.
        if (chosen != nullptr && list->loadBank (*chosen))
            processor.tellHostArrangementsChanged (VanticAudioProcessor::allSlots);

        updateButtons(); });
}

void Plugin_Bank::saveBankAs()
{
    runDialog (FileMan::saveMode, pluginBankSaveBankKind, "Untitled", [this] (const juce::File* chosen)
               {
        if (chosen != nullptr)
            if (const auto written = list->saveBank (*chosen); written.failed())
                dialog.tellNotWritten (*chosen, written.getErrorMessage());

        updateButtons(); });
}

void Plugin_Bank::savePreset (int slot)
{
    auto& bank = processor.engine.plugBank;
    // The slot is captured by value at click time, so the export uses the slot that was selected
    // then.
    runDialog (FileMan::saveMode, pluginBankSaveProgramKind, VstPresetFiles::defaultProgramName (bank, slot), [this, &bank, slot] (const juce::File* chosen)
               {
        if (chosen != nullptr)
            if (const auto written = VstPresetFiles::exportProgram (bank, slot, *chosen); written.failed())
                dialog.tellNotWritten (*chosen, written.getErrorMessage()); });
}

void Plugin_Bank::loadPreset (int slot)
{
    auto& bank = processor.engine.plugBank;
    runDialog (FileMan::openMode, pluginBankLoadProgramKind, {}, [this, &bank, slot] (const juce::File* chosen)
               {
        // After a successful import the list is repainted to show the slot's new entry, and the
        // host is told that slot changed.
        if (chosen != nullptr && VstPresetFiles::importProgram (bank, slot, *chosen))
        {
            list->repaint();
            processor.tellHostArrangementsChanged (slot);
        }

        // Refreshed also when cancelled.
        showPreview(); });
}
