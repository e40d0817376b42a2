/*
 * Runs the LIBRARY view: a StsFile list of stored arrangements, a LibPreview beside it, seven
 * LibBut buttons and a TextInputCont prompt that is built on the first question. A button either
 * acts at once (APPLY) or opens the prompt with its own id as the request, and textmsgAnswered
 * then dispatches on that request and the answer. Any step that opens a file dialog goes through
 * startChain. startChain sets waitingForDialog, so buttons, list changes and answers are ignored
 * until the dialog's completion runs. The list is saved by saveBeforeLeaving while the window
 * stays, or by the destructor, which falls back to a recovery file.
 */
#include "pages/LibClass.h"

#include "engine/ArrangementChunk.h"
#include "library/FileDialog.h"
#include "library/LibraryEntry.h"
#include "pages/LibPreview.h"
#include "pages/StsFile.h"
#include "plugin/VanticAudioProcessor.h"
#include "widgets/TextInputCont.h"

#include <algorithm>

namespace
{
// Caption and request id of one button; the table's order matches ButtonIndex, so buttons[i] and
// the per-index arrays in resized and updateButtons all line up with it.
struct LibClassButtonRow
{
    const char* caption;
    int id;
};

// In the order they are built: ADD CURRENT, added last, lies on top.
const std::array<LibClassButtonRow, LibClass::numButtons> libClassButtonRows { {
    { "LOAD", LibClass::loadId },
    { "SAVE", LibClass::saveId },
    { "CLEAR ALL", LibClass::clearAllId },
    { "APPLY", LibClass::applyId },
    { "RENAME", LibClass::renameId },
    { "DELETE", LibClass::deleteId },
    { "ADD CURRENT", LibClass::addCurrentId },
} };

constexpr int libClassListX = 20;
constexpr int libClassListY = 10;
constexpr int libClassListWidth = 334;
// Where the list draws its scroll bar; resized sets it again so it holds after every layout.
constexpr int libClassScrollBarX = 302;
constexpr int libClassButtonWidth = 100;
constexpr int libClassButtonHeight = 34;
constexpr int libClassButtonRightGap = 120;
constexpr int libClassPreviewGap = 10;
constexpr int libClassPreviewWidth = 280;
constexpr int libClassPreviewHeight = 520;
// Bounds a closed prompt is moved to, wholly outside the view, so its hidden area covers nothing.
const juce::Rectangle<int> libClassClosedPrompt { -100, -100, 50, 50 };

// Where the channels' program numbers lie in a stored arrangement's record
// (big-endian, two bytes each).
constexpr size_t libClassProgramsInRecord = 24;
} // namespace

LibClass::LibClass (VanticAudioProcessor& owner, const juce::File& path, FileDialog& fileDialog)
    : processor (owner)
    , dialog (fileDialog)
    , libraryPath (path)
{
    // The list is built and loaded before the buttons and before updateButtons, which reads its
    // rows and selection.
    list = std::make_unique<StsFile> (libraryPath, dialog);
    list->scrollBarX = libClassScrollBarX;
    addAndMakeVisible (*list);
    list->addChangeListener (this);

    // Created before the first updateButtons, which blanks and hides it once the list has rows.
    preview = std::make_unique<LibPreview> (*processor.engine.getObjectModel().programBank);
    addChildComponent (*preview);

    list->loadLibraryOrDefault();

    for (size_t i = 0; i < buttons.size(); ++i)
    {
        buttons[i] = std::make_unique<LibBut> (libClassButtonRows[i].caption, libClassButtonRows[i].id);
        addAndMakeVisible (*buttons[i]);
        buttons[i]->addListener (this);
    }

    // The initial size lays out the list and buttons before the owner gives the view its real
    // bounds.
    setSize (500, 600);
    updateButtons();

    // Seen before the look: a file placed in between is asked about but
    // never deleted by the answer.
    recoveryAsked = list->recoveryOnOffer();

    if (list->hasRecovery())
        askQuestion ("Load the library not saved last time?", "CANCEL", "YES", "NO", recoveryId);
    else
        recoveryAsked = {};
}

// When saveBeforeLeaving has already put the list in the recovery file (keptAside), nothing is
// saved or kept again here.
LibClass::~LibClass()
{
    // The window goes with the editor or the host: no alert could outlive
    // it, so what cannot be saved is kept for the next view.
    if (! keptAside && list->saveLibrary().failed())
        list->keepForRecovery();

    for (auto& b : buttons)
        b.reset();

    list.reset();
    preview.reset();
    prompt.reset();
}

// findRecord locates the arrangement record in the payload, and the channel programs start 24
// bytes into it; with no record the value-initialised array gives sixteen zeros.
LibClass::Programs LibClass::programsOf (const juce::MemoryBlock& payload)
{
    const auto* record = ArrangementChunk::findRecord (payload.getData(), payload.getSize());
    return record != nullptr ? LibPreview::programsAt (record + libClassProgramsInRecord) : Programs {};
}

// There are three outcomes: a save that works returns true; a first failure tells the user and
// returns false, so the view stays. Any later failure goes to the recovery file. failureTold is
// never reset, so after one refusal every later leave takes the recovery path.
bool LibClass::saveBeforeLeaving()
{
    const auto saved = list->saveLibrary();

    if (saved.wasOk())
        return true;

    if (! failureTold)
    {
        failureTold = true;
        dialog.tellNotWritten (libraryPath, saved.getErrorMessage());
        return false;
    }

    // Told once already: leaving again means the list may go, kept aside.
    const auto kept = list->keepForRecovery();

    if (kept.wasOk())
    {
        keptAside = true;
        return true;
    }

    // The message names the recovery file, since that is what could not be written.
    dialog.tellNotWritten (list->recoveryFile(), kept.getErrorMessage());
    return false;
}

//==============================================================================
void LibClass::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff373535));
    g.setColour (juce::Colour (0xff0a0a0a));
    g.fillRect (0, 4, getWidth(), 2);
}

void LibClass::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    list->scrollBarX = libClassScrollBarX;
    // The list's height is (h - 20) minus its remainder by rowHeight, so only whole rows show: h =
    // 600 gives 580 trimmed down to a multiple of rowHeight.
    const int listHeight = (h - 20) - ((h - 20) % NameListScroll::rowHeight);
    list->setBounds (libClassListX, libClassListY, libClassListWidth, listHeight);

    // LOAD, SAVE and CLEAR ALL sit from the top at 10, 90 and 170. APPLY, RENAME, DELETE and ADD
    // CURRENT sit at 100, 200, 280 and 360 above the bottom, so with h = 600 ADD CURRENT's top is
    // 240.
    const std::array<int, numButtons> tops { 10, 90, 170, h - 100, h - 200, h - 280, h - 360 };
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        buttons[i]->setBounds (w - libClassButtonRightGap, tops[i], libClassButtonWidth, libClassButtonHeight);
        buttons[i]->repaint();
    }

    // A question asked while the view was being built covers it at its size.
    if (prompt != nullptr && prompt->isVisible())
        prompt->setBounds (getLocalBounds());

    updateButtons();
}

//==============================================================================
bool LibClass::showsRows() const
{
    // Uses the list's row count, not entries.size(), to decide which buttons show and whether the
    // preview is hidden.
    return list->getNumRows() > 0;
}

bool LibClass::selectedEntryExists() const
{
    // selectedEntry is checked against both ends of entries, so an index left over from a delete
    // or clear never reads past the end.
    return showsRows() && list->selectedEntry >= 0 && list->selectedEntry < (int) list->entries.size();
}

void LibClass::updateButtons()
{
    const bool rows = showsRows();
    // A selectedEntry below 0 means none; the handlers check selectedEntryExists again before
    // touching an entry.
    const bool selected = rows && list->selectedEntry >= 0;
    // LOAD and ADD CURRENT always show, SAVE and CLEAR ALL need rows, and APPLY, RENAME and DELETE
    // need a selection.
    const std::array<bool, numButtons> shown { true, rows, rows, selected, selected, selected, true };

    // setVisible is called only when visibility changes.
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isVisible() != shown[i])
            buttons[i]->setVisible (shown[i]);

    // With rows the preview is blanked and hidden; showPreview, called next by
    // changeListenerCallback, shows it again for a valid selection.
    if (rows)
    {
        preview->isBlank = true;
        preview->setVisible (false);
    }
}

void LibClass::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Only the list's own messages count, and none while a dialog runs, because the dialog's
    // completion refreshes the buttons itself.
    if (source != list.get() || waitingForDialog)
        return;

    list->events.clear();
    updateButtons();
    showPreview();
}

void LibClass::showPreview()
{
    if (! selectedEntryExists())
        return;

    // Placed just right of the list at its top on every call, so it follows the list: list x 20,
    // width 334 and gap 10 put it at x 364.
    preview->setBounds (list->getRight() + libClassPreviewGap, list->getY(), libClassPreviewWidth, libClassPreviewHeight);
    const auto& entry = list->entries[(size_t) list->selectedEntry];
    preview->showPrograms (LibraryEntry::entryName (entry), programsOf (LibraryEntry::entryPayload (entry)));
}

//==============================================================================
void LibClass::makePrompt()
{
    // Built once and reused; each later question only changes its title, text, buttons and
    // request.
    if (prompt != nullptr)
        return;

    prompt = std::make_unique<TextInputCont>();
    addChildComponent (*prompt);
    prompt->addListener (this);
}

void LibClass::askQuestion (const juce::String& title, const juce::String& button1, const juce::String& button2,
                            const juce::String& button3, int request)
{
    makePrompt();
    prompt->textField.setVisible (false);
    prompt->setBounds (getLocalBounds());
    prompt->setVisible (true);
    // The request id comes back in textmsgAnswered, which is how an answer is matched to the
    // button or recovery question that asked it.
    prompt->setup (title, {}, button1, button2, button3, request);
}

void LibClass::askText (const juce::String& title, const juce::String& text, const juce::String& button1,
                        const juce::String& button2, int request)
{
    makePrompt();
    prompt->textField.setVisible (true);
    prompt->setBounds (getLocalBounds());
    prompt->setVisible (true);
    prompt->setup (title, text, button1, button2, {}, request);
}

juce::String LibClass::promptText() const
{
    // Empty until a prompt exists.
    return prompt != nullptr ? prompt->textField.getText() : juce::String();
}

void LibClass::closePrompt()
{
    if (prompt == nullptr)
        return;

    prompt->setVisible (false);
    // Hidden and moved rather than deleted, so the next question reuses it.
    prompt->setBounds (libClassClosedPrompt);
}

void LibClass::clearLibrary()
{
    // Marked modified so the cleared list counts as a change to be written.
    list->modified = true;
    list->entryArrayClear();
    list->resetView();
}

//==============================================================================
void LibClass::setWaiting (bool waiting)
{
    waitingForDialog = waiting;
    // The list's presses wait too, as behind a modal dialog.
    list->setInterceptsMouseClicks (! waiting, ! waiting);
}

std::function<void (bool)> LibClass::startChain (std::function<void()> then)
{
    setWaiting (true);

    // The SafePointer turns null if the view is deleted while the dialog is open, and then the
    // completion does nothing. Otherwise the view is freed first, so `then` runs updateButtons on
    // a view that accepts presses again.
    return [safe = juce::Component::SafePointer<LibClass> (this), then = std::move (then)] (bool)
    {
        if (safe == nullptr)
            return;

        safe->setWaiting (false);
        then();
    };
}

void LibClass::libButClicked (LibBut* button, int id)
{
    // Presses during a dialog are ignored, as is an id that differs from the button's own.
    if (waitingForDialog || button == nullptr || button->getButtonId() != id)
        return;

    // Only this view's own buttons act; any other LibBut reporting to this listener is ignored.
    if (std::none_of (buttons.begin(), buttons.end(), [button] (const auto& b)
                      { return b.get() == button; }))
        return;

    switch (id)
    {
        case loadId:
            // LOAD with unsaved rows asks first, and textmsgAnswered continues under loadId.
            if (showsRows() && list->modified)
            {
                askQuestion ("Save changes?", "CANCEL", "YES", "NO", loadId);
                updateButtons();
            }
            else
            {
                list->loadWithChooser (startChain ([this]
                                                   { updateButtons(); }));
            }
            break;

        case saveId:
            list->saveWithChooser (startChain ([this]
                                               { updateButtons(); }));
            break;

        // CLEAR ALL asks whenever there are rows, modified or not; an empty list is cleared at
        // once.
        case clearAllId:
            if (showsRows())
                askQuestion ("Save changes?", "CANCEL", "YES", "NO", clearAllId);
            else
                clearLibrary();
            updateButtons();
            break;

        case applyId:
            if (selectedEntryExists())
            {
                const auto payload = LibraryEntry::entryPayload (list->entries[(size_t) list->selectedEntry]);
                // The entry's stored bytes go to the processor as its current program state, which
                // applies the arrangement.
                processor.setCurrentProgramStateInformation (payload.getData(), (int) payload.getSize());
                updateButtons();
            }
            break;

        case renameId:
            if (selectedEntryExists())
            {
                const auto name = LibraryEntry::entryName (list->entries[(size_t) list->selectedEntry]);
                askText ("Rename " + name + ":", name, "CANCEL", "OK", renameId);
            }
            break;

        case deleteId:
            if (selectedEntryExists())
            {
                const auto name = LibraryEntry::entryName (list->entries[(size_t) list->selectedEntry]);
                askQuestion ("Delete " + name + " ?", "CANCEL", "OK", {}, deleteId);
            }
            break;

        case addCurrentId:
            // Only the name is asked here; addCurrent reads the processor's state after OK, so the
            // stored arrangement is the one current at the answer.
            askText ("Arrangement name:", "Untitled", "CANCEL", "OK", addCurrentId);
            break;

        default:
            break;
    }
}

void LibClass::renameSelected (const juce::String& text)
{
    // An empty name leaves the entry as it is.
    if (text.isEmpty())
        return;

    if (selectedEntryExists())
    {
        // An entry too short for a name is left as it is (rename checks).
        LibraryEntry::rename (list->entries[(size_t) list->selectedEntry], text);
        list->repaint();
    }

    list->modified = true;
}

void LibClass::deleteSelected()
{
    if (! selectedEntryExists())
        return;

    list->modified = true;
    // resetView runs after the erase, so the view is rebuilt from the shorter list.
    list->entries.erase (list->entries.begin() + list->selectedEntry);
    list->resetView();
}

void LibClass::addCurrent (const juce::String& text)
{
    juce::MemoryBlock arrangement;
    processor.getCurrentProgramStateInformation (arrangement);
    // An empty name falls back to Untitled.
    list->addEntry (text.isEmpty() ? juce::String ("Untitled") : text, arrangement);
}

void LibClass::textmsgAnswered (int request, int answer)
{
    // Answers that arrive while a dialog chain runs are ignored.
    if (waitingForDialog)
        return;

    // Whatever the answer, the files seen as the view asked are let go of
    // with it.
    const auto asked = request == recoveryId ? std::move (recoveryAsked) : LibraryRecoveryFiles::Seen();

    // Only OK and NO have per-request cases; CANCEL, or a request with no case for its answer,
    // reaches the closePrompt at the end.
    if (answer == PromptAnswer::ok)
    {
        switch (request)
        {
            case renameId:
                closePrompt();
                // The text is read after closePrompt, which only hides the prompt, so the field
                // still holds it.
                renameSelected (promptText());
                updateButtons();
                return;

            case deleteId:
                closePrompt();
                deleteSelected();
                updateButtons();
                return;

            case clearAllId:
                closePrompt();
                // Cleared whether or not the library was saved, unless the
                // save failed: the entries stay for another try.
                list->saveWithChooser (startChain ([this]
                                                   {
                                                       updateButtons();

                                                       if (list->lastSaveFailed())
                                                           return;

                                                       clearLibrary();
                                                       updateButtons(); }));
                return;

            case addCurrentId:
                // The name is read before the prompt closes.
                addCurrent (promptText());
                updateButtons();
                closePrompt();
                return;

            case loadId:
                // This chain is built by hand. Waiting is set for the save dialog, and the save's
                // completion either frees the view after a failed save or hands over to
                // startChain. startChain keeps the view waiting until the load dialog completes.
                closePrompt();
                // The load dialog follows whether or not the library was
                // saved, unless the save failed: loading would replace the
                // entries that could not be saved.
                setWaiting (true);
                list->saveWithChooser ([safe = juce::Component::SafePointer<LibClass> (this)] (bool)
                                       {
                                           if (safe == nullptr)
                                               return;

                                           if (safe->list->lastSaveFailed())
                                           {
                                               safe->setWaiting (false);
                                               safe->updateButtons();
                                               return;
                                           }

                                           safe->list->loadWithChooser (safe->startChain ([self = safe.getComponent()]
                                                                                          { self->updateButtons(); })); });
                return;

            case recoveryId:
            {
                closePrompt();
                // YES takes the recovered list into this view.
                list->takeRecovery();
                updateButtons();
                return;
            }

            default:
                break;
        }
    }
    else if (answer == PromptAnswer::no)
    {
        switch (request)
        {
            case loadId:
                closePrompt();
                // NO skips saving and goes straight to the load dialog.
                list->loadWithChooser (startChain ([this]
                                                   { updateButtons(); }));
                return;

            case clearAllId:
                // NO to CLEAR ALL clears without saving.
                clearLibrary();
                updateButtons();
                closePrompt();
                return;

            case recoveryId:
                closePrompt();
                // Only what `asked` names is dropped, so a recovery kept by another view after the
                // question was asked stays on offer.
                list->dropRecovery (asked);
                return;

            default:
                break;
        }
    }

    // CANCEL, and any answer not handled above, only closes the prompt.
    closePrompt();
}
