/*
 * Drives a LibClass view through LibClassFixture helpers that build it on a processor harness,
 * select rows, press buttons, answer its prompt by button id and wait out file dialogs. Each test
 * then checks the listed names, the modified flag, which buttons show, the prompt and the bytes
 * left on disk. A button that needs a decision first shows a prompt over the whole view, and its
 * answer may lead to one or two file dialogs run in turn. When a view closes it writes its list
 * only if it changed, keeps a second instance's changes, and falls back to a recovery file beside
 * a read-only library.
 */
#include "pages/LibClass.h"

#include "library/ArrangementLibrary.h"
#include "library/LibraryEntry.h"
#include "pages/LibPreview.h"
#include "pages/StsFile.h"
#include "plugin/VanticAudioProcessor.h"
#include "tests/pages/LibClassFixture.h"
#include "tests/support/ArrangementBytes.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ProcessorHarness.h"
#include "tests/support/ScriptedFileDialog.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WidgetEvents.h"
#include "widgets/TextInputCont.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace
{
// These are compared with the titles the scripted dialog records, so each expected sequence shows
// which file dialogs ran and in what order.
constexpr const char* libClassLoadTitle = "Load Arrangements";
constexpr const char* libClassSaveTitle = "Save Arrangements";

/** A file dialog that keeps its answers until the test gives them. */
struct LibClassHeldDialog final : FileDialog
{
    // The answer callback is kept rather than called, so the view stays waiting until a test
    // invokes held.answers[0] itself.
    void chooseFile (const Request&, FileAnswer answer) override { answers.push_back (std::move (answer)); }
    // Declining every overwrite means no test that uses this dialog can replace an existing file
    // through it.
    void confirmOverwrite (const juce::File&, ConfirmAnswer answer) override { answer (false); }
    void tellNotWritten (const juce::File&, const juce::String&) override {}
    void tellNotRead (const juce::File&, const juce::String&) override {}
    std::vector<FileAnswer> answers;
};

using LibClassButtons = std::vector<bool>;
// LOAD, SAVE, CLEAR ALL, APPLY, RENAME, DELETE, ADD CURRENT
const LibClassButtons libClassFresh { true, true, true, false, false, false, true };
// With a row selected, APPLY, RENAME and DELETE join the four buttons that always show on a
// non-empty list.
const LibClassButtons libClassSelected { true, true, true, true, true, true, true };
// On an empty list only LOAD and ADD CURRENT remain, because SAVE and CLEAR ALL have nothing to
// act on.
const LibClassButtons libClassEmpty { true, false, false, false, false, false, true };
} // namespace

// With no library file, the view lists the built-in examples and selects nothing, so APPLY, RENAME
// and DELETE stay hidden. No prompt object exists until something asks a question.
TEST_F (LibClassFixture, WithoutALibraryFileItShowsTheBuiltInExamplesUnmodified)
{
    auto view = build();
    EXPECT_EQ (namesOf (*view), defaults);
    EXPECT_FALSE (view->getList().modified);
    EXPECT_EQ (view->getList().selectedEntry, -1);
    EXPECT_EQ (view->getPrompt(), nullptr);
    EXPECT_FALSE (view->getPreview().isVisible());
    EXPECT_EQ (visibleButtons (*view), libClassFresh);
}

// The first build reads a well-formed two-entry image. The second reads a file that the view
// rejects, and it shows nothing rather than falling back to the built-in examples.
TEST_F (LibClassFixture, ReadsTheLibraryFileAndARejectedOneLeavesTheListEmpty)
{
    libraryPath.getParentDirectory().createDirectory();
    libraryPath.replaceWithData (libClassImageOf ({ "One", "Two" }).getData(), libClassImageOf ({ "One", "Two" }).getSize());
    EXPECT_EQ (namesOf (*build()), juce::StringArray ({ "One", "Two" }));

    // Five bytes of text cannot form a library image, so this file is rejected.
    libraryPath.replaceWithText ("short");
    auto view = build();
    EXPECT_TRUE (namesOf (*view).isEmpty());
    EXPECT_EQ (visibleButtons (*view), libClassEmpty);
}

// The expected values follow fixed rules. The list height is whole 34-pixel rows of (h - 20): 508
// / 34 gives 14 rows, or 476 pixels, and 33 / 34 gives 0 rows. APPLY sits at h - 100, RENAME 100
// above it, and DELETE and ADD CURRENT 80 apart above that. Every button is 100 by 34 at x = w -
// 120.
TEST_F (LibClassFixture, PlacesListAndButtonsForItsSize)
{
    struct Case
    {
        int w, h;
        int listHeight;
        int addCurrentY, deleteY, renameY, applyY;
    };
    // In the two short cases the bottom buttons get negative y values and sit above the view,
    // since the layout does not clamp them.
    const Case cases[] = {
        { 900, 528, 476, 168, 248, 328, 428 }, // in the library window: 14 rows
        { 500, 600, 578, 240, 320, 400, 500 },
        { 500, 54, 34, -306, -226, -146, -46 },
        { 500, 53, 0, -307, -227, -147, -47 },
    };
    auto view = build();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        view->setSize (c.w, c.h);
        EXPECT_EQ (view->getList().getBounds(), juce::Rectangle<int> (20, 10, 334, c.listHeight));
        EXPECT_EQ (view->getList().scrollBarX, 302);
        // The order follows the button indices: LOAD, SAVE and CLEAR ALL are fixed at the top, and
        // the last four are measured from the bottom.
        const int ys[] = { 10, 90, 170, c.applyY, c.renameY, c.deleteY, c.addCurrentY };
        for (int i = 0; i < LibClass::numButtons; ++i)
            EXPECT_EQ (view->getButton (i).getBounds(), juce::Rectangle<int> (c.w - 120, ys[i], 100, 34)) << i;
    }

    // ADD CURRENT was added last and lies over CLEAR ALL.
    view->setSize (900, 528);
    view->setVisible (true);
    // At 900 x 528, ADD CURRENT spans y 168 to 202, so y 169 lies on it and not on CLEAR ALL,
    // which starts at 170.
    EXPECT_EQ (view->getComponentAt (800, 169), &view->getButton (LibClass::addCurrentIndex));
}

// programsOf returns the 16 channel programs only for a payload that has this plugin's name part
// and at least the full chunk length. Any other payload gives all zeros.
TEST_F (LibClassFixture, ReadsTheChannelProgramsOnlyFromAWholeArrangementOfThisPlugin)
{
    ArrangementBytes::Arrangement arrangement;
    for (int c = 0; c < 16; ++c)
        arrangement.programs[(size_t) c] = c * 300 + 7;
    // Each channel c holds c * 300 + 7, for example channel 2 holds 607, so a misplaced channel
    // shows up as a wrong number.
    const auto chunk = ArrangementBytes::arrangementChunk (ArrangementBytes::record (arrangement, false));

    auto renamed = chunk;
    renamed[0] = 'V'; // the version part is not compared, the name part is
    auto newerVersion = chunk;
    newerVersion[19] = 'X';
    auto longer = chunk;
    longer.push_back (0x55);
    // Dropping a single byte is enough for rejection, while the extra byte in the longer case is
    // accepted.
    const ArrangementBytes::Bytes shortByOne (chunk.begin(), chunk.end() - 1);
    const auto examples = ArrangementBytes::defaultLibrary();
    // This takes the 329 bytes that start 320 bytes into the built-in library image, so one
    // built-in example goes through the same check.
    const ArrangementBytes::Bytes example (examples.begin() + 20 + 300, examples.begin() + 20 + 629);

    LibClass::Programs expected {};
    for (size_t c = 0; c < 16; ++c)
        expected[c] = (int) c * 300 + 7;

    struct Case
    {
        const char* name;
        ArrangementBytes::Bytes payload;
        bool read;
    };
    const Case cases[] = {
        { "whole chunk", chunk, true },
        { "newer version part", newerVersion, true },
        { "longer", longer, true },
        { "328 bytes", shortByOne, false },
        { "other name part", renamed, false },
        { "built-in example", example, false },
        { "empty", {}, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A rejected payload must give a value-initialised Programs, which is all zeros, and not a
        // partly read one.
        EXPECT_EQ (LibClass::programsOf (ArrangementBytes::blockOf (c.payload)), c.read ? expected : LibClass::Programs {});
    }
}

// A click changes selectedEntry at once. The buttons and preview update only after the list
// broadcasts its change on the message thread.
TEST_F (LibClassFixture, APressedRowShowsItsButtonsAndPreviewOnceTheListTells)
{
    auto view = build();
    auto& list = view->getList();
    // The point is relative to the list, and y 44 falls in the second 34-pixel row, so entry 1
    // ("Hip Hop") is chosen.
    list.mouseDown (WidgetEvents::mouseAt (list, 40.0f, 34.0f + 10.0f));
    list.mouseUp (WidgetEvents::mouseAt (list, 40.0f, 34.0f + 10.0f));
    EXPECT_EQ (list.selectedEntry, 1);
    EXPECT_EQ (visibleButtons (*view), libClassFresh) << "the change message is asynchronous";

    // Fails the test if the preview never appears while messages are pumped, instead of waiting
    // forever.
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return view->getPreview().isVisible(); }));
    EXPECT_TRUE (list.events.empty());
    EXPECT_EQ (visibleButtons (*view), libClassSelected);
    auto& preview = view->getPreview();
    // The preview starts 10 pixels to the right of the list, at x 20 + 334 + 10 = 364, and level
    // with its top.
    EXPECT_EQ (preview.getBounds(), juce::Rectangle<int> (364, 10, 280, 520));
    EXPECT_EQ (preview.title, "Hip Hop");
    EXPECT_FALSE (preview.isBlank);
    // The examples keep an older header: every channel shows program 0.
    for (const auto& number : preview.programNumbers)
        EXPECT_EQ (number, "0000");
}

// Each case selects "Hip Hop" and presses one button. CLEAR ALL asks even when nothing changed,
// while LOAD asks only after a change, which is why that case sets modified first.
TEST_F (LibClassFixture, AsksEachQuestionOverTheWholeView)
{
    struct Case
    {
        int button;
        bool modifiedFirst;
        const char* title;
        const char* text; // nullptr: no text field
        const char* cancel;
        const char* ok;
        const char* no; // nullptr: hidden
    };
    const Case cases[] = {
        { LibClass::renameIndex, false, "Rename Hip Hop:", "Hip Hop", "CANCEL", "OK", nullptr },
        { LibClass::deleteIndex, false, "Delete Hip Hop ?", nullptr, "CANCEL", "OK", nullptr },
        { LibClass::addCurrentIndex, false, "Arrangement name:", "Untitled", "CANCEL", "OK", nullptr },
        { LibClass::clearAllIndex, false, "Save changes?", nullptr, "CANCEL", "YES", "NO" },
        { LibClass::loadIndex, true, "Save changes?", nullptr, "CANCEL", "YES", "NO" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        libraryPath.deleteFile();
        auto view = build();
        select (*view, 1);
        view->getList().modified = c.modifiedFirst;
        // The prompt object is created on first use and reused afterwards, so getPrompt is
        // non-null only after a question has been asked.
        press (*view, c.button);

        auto* prompt = view->getPrompt();
        ASSERT_NE (prompt, nullptr);
        EXPECT_TRUE (prompt->isVisible());
        EXPECT_EQ (prompt->getBounds(), view->getLocalBounds());
        // As the last child, the prompt is painted in front of the list and buttons and takes
        // their clicks.
        EXPECT_EQ (view->getIndexOfChildComponent (prompt), view->getNumChildComponents() - 1) << "in front";
        EXPECT_EQ (prompt->getTitleText(), c.title);
        EXPECT_EQ (prompt->textField.isVisible(), c.text != nullptr);
        if (c.text != nullptr)
        {
            EXPECT_EQ (prompt->textField.getText(), c.text);
        }
        EXPECT_EQ (prompt->findButton (PromptAnswer::cancel)->getText(), c.cancel);
        EXPECT_EQ (prompt->findButton (PromptAnswer::ok)->getText(), c.ok);
        EXPECT_EQ (prompt->findButton (PromptAnswer::no)->isVisible(), c.no != nullptr);
        if (c.no != nullptr)
        {
            EXPECT_EQ (prompt->findButton (PromptAnswer::no)->getText(), c.no);
        }
        // No file dialog may open before the question has been answered.
        EXPECT_TRUE (dialog.asked.empty());

        // The answer is routed by the pressed button's id, which is how the view knows which
        // question it belongs to.
        answer (*view, view->getButton (c.button).getButtonId(), PromptAnswer::cancel);
        EXPECT_FALSE (prompt->isVisible());
        // A hidden prompt is also parked off-screen at a small fixed size.
        EXPECT_EQ (prompt->getBounds(), juce::Rectangle<int> (-100, -100, 50, 50));
        EXPECT_EQ (namesOf (*view), defaults) << "CANCEL changes nothing";
        EXPECT_EQ (view->getList().modified, c.modifiedFirst);
    }
}

// With an unmodified list nothing would be lost, so LOAD skips the question and goes straight to
// the load dialog.
TEST_F (LibClassFixture, LoadWithoutChangesOpensTheDialogAtOnce)
{
    auto view = build();
    press (*view, LibClass::loadIndex);
    EXPECT_EQ (view->getPrompt(), nullptr);
    EXPECT_TRUE (waitForDialogs (*view));
    EXPECT_EQ (dialogTitles(), juce::StringArray (libClassLoadTitle));
}

// Each case scripts the files the dialog returns in order, then checks which dialogs opened, the
// resulting list, what was saved and the modified flag. A cancelled save does not stop the load or
// clear that follows it. CLEAR ALL leaves the list marked modified even after a successful save,
// because the cleared list differs from what was saved.
TEST_F (LibClassFixture, DialogRoadsRunEachStepAfterTheDialogBeforeIt)
{
    const auto other = folder.getFolder().getChildFile ("Other.tamroarrlib");
    other.replaceWithData (libClassImageOf ({ "Other A", "Other B" }).getData(), libClassImageOf ({ "Other A", "Other B" }).getSize());
    const auto saved = folder.getFolder().getChildFile ("Saved.tamroarrlib");
    const juce::StringArray changed { "EDM", "Hip Hop", "Rock", "Mine" };
    const juce::StringArray others { "Other A", "Other B" };
    // A default-constructed juce::File, returned by the scripted dialog, stands for the user
    // cancelling that dialog.
    const juce::File cancel;

    struct Case
    {
        const char* name;
        int button;
        int answerId; // 0: no question
        bool changedFirst;
        std::vector<juce::File> choices;
        juce::StringArray titles;
        juce::StringArray namesAfter;
        std::optional<juce::StringArray> savedNames;
        bool modifiedAfter;
    };
    const Case cases[] = {
        { "SAVE chosen", LibClass::saveIndex, 0, true, { saved }, { libClassSaveTitle }, changed, changed, false },
        { "SAVE cancelled", LibClass::saveIndex, 0, true, { cancel }, { libClassSaveTitle }, changed, std::nullopt, true },
        { "LOAD unchanged, chosen", LibClass::loadIndex, 0, false, { other }, { libClassLoadTitle }, others, std::nullopt, false },
        { "LOAD unchanged, cancelled", LibClass::loadIndex, 0, false, { cancel }, { libClassLoadTitle }, { "EDM", "Hip Hop", "Rock" }, std::nullopt, false },
        { "LOAD YES, both chosen", LibClass::loadIndex, PromptAnswer::ok, true, { saved, other }, { libClassSaveTitle, libClassLoadTitle }, others, changed, false },
        { "LOAD YES, save cancelled", LibClass::loadIndex, PromptAnswer::ok, true, { cancel, other }, { libClassSaveTitle, libClassLoadTitle }, others, std::nullopt, false },
        { "LOAD YES, both cancelled", LibClass::loadIndex, PromptAnswer::ok, true, { cancel, cancel }, { libClassSaveTitle, libClassLoadTitle }, changed, std::nullopt, true },
        { "LOAD NO, chosen", LibClass::loadIndex, PromptAnswer::no, true, { other }, { libClassLoadTitle }, others, std::nullopt, false },
        { "LOAD NO, cancelled", LibClass::loadIndex, PromptAnswer::no, true, { cancel }, { libClassLoadTitle }, changed, std::nullopt, true },
        { "LOAD CANCEL", LibClass::loadIndex, PromptAnswer::cancel, true, {}, {}, changed, std::nullopt, true },
        { "CLEAR ALL YES, chosen", LibClass::clearAllIndex, PromptAnswer::ok, false, { saved }, { libClassSaveTitle }, {}, juce::StringArray ({ "EDM", "Hip Hop", "Rock" }), true },
        { "CLEAR ALL YES, cancelled", LibClass::clearAllIndex, PromptAnswer::ok, false, { cancel }, { libClassSaveTitle }, {}, std::nullopt, true },
        { "CLEAR ALL NO", LibClass::clearAllIndex, PromptAnswer::no, false, {}, {}, {}, std::nullopt, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        saved.deleteFile();
        libraryPath.deleteFile();
        // Resets the scripted dialog's recorded titles, alerts and queued files so cases do not
        // affect each other.
        dialog = {};
        dialog.files.assign (c.choices.begin(), c.choices.end());

        auto view = build();
        if (c.changedFirst)
            view->getList().addEntry ("Mine", ArrangementBytes::blockOf (ArrangementBytes::pattern (329, 1)));

        press (*view, c.button);
        if (c.answerId != 0)
            answer (*view, view->getButton (c.button).getButtonId(), c.answerId);

        ASSERT_TRUE (waitForDialogs (*view));
        EXPECT_EQ (dialogTitles(), c.titles);
        EXPECT_EQ (namesOf (*view), c.namesAfter);
        EXPECT_EQ (libClassNamesInFile (saved), c.savedNames);
        EXPECT_EQ (view->getList().modified, c.modifiedAfter);
        EXPECT_FALSE (view->getPrompt() != nullptr && view->getPrompt()->isVisible());
        // No case leaves a row selected, so only the empty and fresh button sets can appear.
        EXPECT_EQ (visibleButtons (*view), c.namesAfter.isEmpty() ? libClassEmpty : libClassFresh);
    }
}

// After a save clears the modified flag, CLEAR ALL still asks. Once the list is empty, the same
// button clears at once and still marks the list modified.
TEST_F (LibClassFixture, ClearAllAsksEvenRightAfterASaveAndClearsAnEmptyListAtOnce)
{
    dialog.files = { folder.getFolder().getChildFile ("Saved.tamroarrlib") };
    auto view = build();
    press (*view, LibClass::saveIndex);
    ASSERT_TRUE (waitForDialogs (*view));
    EXPECT_FALSE (view->getList().modified);

    press (*view, LibClass::clearAllIndex);
    ASSERT_NE (view->getPrompt(), nullptr);
    EXPECT_TRUE (view->getPrompt()->isVisible());
    // NO clears without saving, and the list empties at once because no dialog follows.
    answer (*view, LibClass::clearAllId, PromptAnswer::no);
    EXPECT_TRUE (namesOf (*view).isEmpty());

    // Clearing the flag shows that the second press sets it again even though no entries are
    // removed.
    view->getList().modified = false;
    press (*view, LibClass::clearAllIndex);
    EXPECT_FALSE (view->getPrompt()->isVisible()) << "nothing to ask about";
    EXPECT_TRUE (view->getList().modified);
    EXPECT_EQ (visibleButtons (*view), libClassEmpty);
}

// While a file dialog is pending, every button press, prompt answer and list change callback is
// ignored, and the list refuses clicks. The view responds again only after the dialog's answer
// arrives.
TEST_F (LibClassFixture, WhileADialogIsOpenTheViewIgnoresButtonsListAndPrompt)
{
    LibClassHeldDialog held;
    auto view = build (&held);
    select (*view, 0);
    view->getList().addEntry ("Mine", ArrangementBytes::blockOf (ArrangementBytes::pattern (329, 1)));
    press (*view, LibClass::loadIndex);
    // NO skips the save, so the load dialog opens and is held unanswered.
    answer (*view, LibClass::loadId, PromptAnswer::no);
    pumpMessages (20);
    ASSERT_EQ (held.answers.size(), 1u);
    // The pumping gives the asynchronously started dialog time to register its answer before the
    // checks.
    ASSERT_TRUE (view->isWaitingForDialog());

    for (int i = 0; i < LibClass::numButtons; ++i)
        press (*view, i);
    answer (*view, LibClass::deleteId, PromptAnswer::ok);
    view->getList().selectedEntry = 2;
    // Calls the list's change callback directly, as if a new row had been chosen, to show that it
    // too is ignored.
    view->changeListenerCallback (&view->getList());
    pumpMessages (20);

    EXPECT_EQ (held.answers.size(), 1u) << "no second dialog";
    EXPECT_FALSE (view->getPrompt()->isVisible());
    EXPECT_EQ (namesOf (*view), juce::StringArray ({ "EDM", "Hip Hop", "Rock", "Mine" }));
    EXPECT_FALSE (view->getPreview().isVisible());
    bool allowsClicks = true, allowsChildren = true;
    view->getList().getInterceptsMouseClicks (allowsClicks, allowsChildren);
    EXPECT_FALSE (allowsClicks);

    // Answering with an empty file cancels the load, which ends the waiting state and restores
    // clicks, and the list keeps "Mine".
    held.answers[0]({});
    ASSERT_TRUE (waitForDialogs (*view));
    view->getList().getInterceptsMouseClicks (allowsClicks, allowsChildren);
    EXPECT_TRUE (allowsClicks);
    press (*view, LibClass::addCurrentIndex);
    EXPECT_TRUE (view->getPrompt()->isVisible());
}

// The held answer is delivered after the view has been destroyed, both for a plain SAVE and for
// the save that CLEAR ALL's YES starts. No file may appear, so the late callback must not reach
// the deleted view.
TEST_F (LibClassFixture, AViewDeletedWithADialogOpenHearsNothingMore)
{
    for (const bool afterQuestion : { false, true })
    {
        SCOPED_TRACE (afterQuestion);
        LibClassHeldDialog held;
        auto view = build (&held);
        press (*view, afterQuestion ? LibClass::clearAllIndex : LibClass::saveIndex);
        if (afterQuestion)
            answer (*view, LibClass::clearAllId, PromptAnswer::ok);
        pumpMessages (20);
        ASSERT_EQ (held.answers.size(), 1u);

        view.reset();
        // Chooses a real file name. Had the callback still reached the view, it would have been
        // written there.
        held.answers[0](folder.getFolder().getChildFile ("Late.tamroarrlib"));
        pumpMessages (50);
        EXPECT_FALSE (folder.getFolder().getChildFile ("Late.tamroarrlib").exists());
    }
}

// ADD CURRENT stores the processor's current program state under the typed name, with trailing
// spaces trimmed and an empty name replaced by "Untitled". Rename and delete then run from a copy
// of that list, and each case restores it before running.
TEST_F (LibClassFixture, AddRenameAndDeleteChangeTheListAndMarkItModified)
{
    auto view = build();
    auto& list = view->getList();

    // ADD CURRENT: the plug-in's current arrangement under the typed name.
    press (*view, LibClass::addCurrentIndex);
    answer (*view, LibClass::addCurrentId, PromptAnswer::ok, "Pad 1   ");
    press (*view, LibClass::addCurrentIndex);
    // An empty answer does not cancel the add. The entry is named "Untitled".
    answer (*view, LibClass::addCurrentId, PromptAnswer::ok, "");
    EXPECT_EQ (namesOf (*view), juce::StringArray ({ "EDM", "Hip Hop", "Rock", "Pad 1", "Untitled" }));
    EXPECT_TRUE (list.modified);
    juce::MemoryBlock current;
    harness.processor->getCurrentProgramStateInformation (current);
    // Entry 3 is "Pad 1". Its payload matches the processor state byte for byte at 329 bytes, so
    // the stored payload keeps nothing but that state.
    EXPECT_EQ (LibraryEntry::entryPayload (list.entries[3]), current);
    EXPECT_EQ (current.getSize(), 329u);

    struct Case
    {
        const char* name;
        int select;
        int request;
        juce::String text;
        juce::StringArray namesAfter;
        bool modifiedAfter;
    };
    // Renaming to an empty string keeps the old name and leaves the list unmodified. With
    // selection -1, DELETE asks nothing and the OK answer has no effect.
    const Case cases[] = {
        { "rename", 1, LibClass::renameId, "Trap", { "EDM", "Trap", "Rock", "Pad 1", "Untitled" }, true },
        { "rename to nothing", 1, LibClass::renameId, "", { "EDM", "Hip Hop", "Rock", "Pad 1", "Untitled" }, false },
        { "delete", 1, LibClass::deleteId, {}, { "EDM", "Rock", "Pad 1", "Untitled" }, true },
        { "delete the last", 4, LibClass::deleteId, {}, { "EDM", "Hip Hop", "Rock", "Pad 1" }, true },
        { "nothing selected", -1, LibClass::deleteId, {}, { "EDM", "Hip Hop", "Rock", "Pad 1", "Untitled" }, false },
    };
    // Each case starts from this copy, so the deletes in one case do not shift the rows in the
    // next.
    const auto before = list.entries;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        list.entries = before;
        list.resetView();
        list.modified = false;
        // The selection index is checked after the change, so deleting row 4 leaves selectedEntry
        // at 4, past the end of the list.
        select (*view, c.select);
        press (*view, c.request == LibClass::renameId ? LibClass::renameIndex : LibClass::deleteIndex);
        answer (*view, c.request, PromptAnswer::ok, c.text);
        EXPECT_EQ (namesOf (*view), c.namesAfter);
        EXPECT_EQ (list.modified, c.modifiedAfter);
        EXPECT_EQ (list.selectedEntry, c.select) << "the selection index stays";
    }
}

// Deleting keeps the selection index, so it now refers to the next entry. In the final state that
// index is past the end, the buttons still show, and pressing them asks nothing.
TEST_F (LibClassFixture, AfterDeleteTheSelectionNamesTheEntryThatMovedUp)
{
    auto view = build();
    select (*view, 1);
    press (*view, LibClass::deleteIndex);
    answer (*view, LibClass::deleteId, PromptAnswer::ok);
    // Although the selection remains, no row is drawn as pressed after the delete.
    EXPECT_EQ (view->getList().pressedRow, -1) << "no row highlighted";
    EXPECT_EQ (visibleButtons (*view), libClassSelected);
    press (*view, LibClass::renameIndex);
    EXPECT_EQ (view->getPrompt()->getTitleText(), "Rename Rock:");
    answer (*view, LibClass::renameId, PromptAnswer::cancel);

    // The last row's entry: the buttons stay and do nothing.
    press (*view, LibClass::deleteIndex);
    answer (*view, LibClass::deleteId, PromptAnswer::ok);
    EXPECT_EQ (namesOf (*view), juce::StringArray ({ "EDM" }));
    EXPECT_EQ (visibleButtons (*view), libClassSelected);
    for (const int index : { LibClass::renameIndex, LibClass::deleteIndex })
    {
        press (*view, index);
        EXPECT_FALSE (view->getPrompt()->isVisible());
    }
}

// The library holds a named entry and a bare 120-byte zero block. The second entry shows an empty
// name, and renaming it leaves its bytes untouched while still marking the list modified.
TEST_F (LibClassFixture, RenamingAnEntryTooShortForANameOnlyMarksTheLibraryModified)
{
    libraryPath.getParentDirectory().createDirectory();
    ArrangementLibrary::Entries entries { LibraryEntry::create ("Whole", {}), juce::MemoryBlock (120, true) };
    const auto image = ArrangementLibrary::write (entries);
    libraryPath.replaceWithData (image.getData(), image.getSize());

    auto view = build();
    select (*view, 1);
    press (*view, LibClass::renameIndex);
    // The title is built as "Rename " + name + ":", so the empty name leaves "Rename :".
    EXPECT_EQ (view->getPrompt()->getTitleText(), "Rename :");
    answer (*view, LibClass::renameId, PromptAnswer::ok, "Longer");
    EXPECT_EQ (view->getList().entries[1], juce::MemoryBlock (120, true));
    EXPECT_TRUE (view->getList().modified);
}

// APPLY passes an entry to the processor only if programsOf would read it. A built-in example
// changes nothing, while a chunk of this plugin sets the channel programs.
TEST_F (LibClassFixture, ApplyHandsOnlyThisPluginsArrangementsToTheProcessor)
{
    auto view = build();
    juce::MemoryBlock before;
    harness.processor->getCurrentProgramStateInformation (before);

    // A built-in example keeps its older header: nothing changes.
    select (*view, 0);
    press (*view, LibClass::applyIndex);
    juce::MemoryBlock after;
    harness.processor->getCurrentProgramStateInformation (after);
    EXPECT_EQ (after, before);

    ArrangementBytes::Arrangement arrangement;
    arrangement.name = "Applied";
    arrangement.programs[3] = 421;
    const auto chunk = ArrangementBytes::blockOf (ArrangementBytes::arrangementChunk (ArrangementBytes::record (arrangement, false)));
    view->getList().addEntry ("Applied", chunk);
    select (*view, 3);
    // The entry added at index 3 previews channel 3's program 421 zero-padded to four digits.
    EXPECT_EQ (view->getPreview().programNumbers[3], "0421");
    press (*view, LibClass::applyIndex);
    juce::MemoryBlock applied;
    harness.processor->getCurrentProgramStateInformation (applied);
    EXPECT_EQ (LibClass::programsOf (applied)[3], 421);
}

// The modification time is set far back before each case, so any write shows as a changed time.
// The bytes are also compared, so an unwritten file must stay identical.
TEST_F (LibClassFixture, DeletingTheViewWritesTheListOnlyWhenItChangedAndIsNotEmpty)
{
    {
        auto view = build();
        EXPECT_FALSE (view->getList().modified);
    }
    // With no library file and no changes, closing the view creates no file at all.
    EXPECT_EQ (libClassNamesInFile (libraryPath), std::nullopt) << "the built-in examples, only looked at, are not written";

    ASSERT_TRUE (libraryPath.getParentDirectory().createDirectory().wasOk());
    const auto image = libClassImageOf (defaults);
    const juce::Time longAgo (2001, 0, 1, 12, 0);

    struct Case
    {
        const char* what;
        std::function<void (LibClass&)> act;
        juce::StringArray namesAfter;
        bool written;
    };
    const Case cases[] = {
        { "only looked", [] (LibClass&) {}, defaults, false },
        { "cleared", [] (LibClass& view)
          {
              press (view, LibClass::clearAllIndex);
              answer (view, LibClass::clearAllId, PromptAnswer::no);
          },
          defaults, false },
        { "renamed and renamed back", [] (LibClass& view)
          {
              select (view, 1);
              for (const auto* name : { "Trap", "Hip Hop" })
              {
                  press (view, LibClass::renameIndex);
                  answer (view, LibClass::renameId, PromptAnswer::ok, name);
              }
          },
          defaults, false },
        { "added", [] (LibClass& view)
          { view.getList().addEntry ("Mine", {}); },
          { "EDM", "Hip Hop", "Rock", "Mine" },
          true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (libraryPath.replaceWithData (image.getData(), image.getSize()));
        ASSERT_TRUE (libraryPath.setLastModificationTime (longAgo));

        {
            auto view = build();
            c.act (*view);
        }

        EXPECT_EQ (libClassNamesInFile (libraryPath), c.namesAfter);
        // Written exactly when the final list differs from the file. The cleared case leaves the
        // list empty, and the renamed-back case ends equal to the file, so neither writes.
        EXPECT_EQ (libraryPath.getLastModificationTime() != longAgo, c.written);

        juce::MemoryBlock bytes;
        libraryPath.loadFileAsData (bytes);
        EXPECT_EQ (bytes == image, ! c.written) << "left byte for byte";
    }
}

// Two views on separate processors share one library file. Each view's write keeps the changes the
// other already saved, and a view that only looked writes nothing.
TEST_F (LibClassFixture, TwoInstancesOnOneLibraryFileKeepEachOthersWork)
{
    ProcessorHarness other;
    other.create();

    // The one that only looked goes last and leaves the other's addition.
    writeLibrary (defaults);
    {
        auto a = build();
        auto b = buildOn (*other.processor);
        press (*a, LibClass::addCurrentIndex);
        answer (*a, LibClass::addCurrentId, PromptAnswer::ok, "Added in A");
        a.reset();
        EXPECT_EQ (libClassNamesInFile (libraryPath), juce::StringArray ({ "EDM", "Hip Hop", "Rock", "Added in A" }));
        // B's list never changed, so closing it does not overwrite A's addition with the old three
        // entries.
        b.reset();
        EXPECT_EQ (libClassNamesInFile (libraryPath), juce::StringArray ({ "EDM", "Hip Hop", "Rock", "Added in A" }));
    }

    // A adds, B renames, A deletes; whichever closes first.
    for (const bool aClosesFirst : { true, false })
    {
        SCOPED_TRACE (aClosesFirst ? "A first" : "B first");
        writeLibrary (defaults);
        auto a = build();
        auto b = buildOn (*other.processor);

        press (*a, LibClass::addCurrentIndex);
        answer (*a, LibClass::addCurrentId, PromptAnswer::ok, "Added in A");
        select (*b, 1);
        press (*b, LibClass::renameIndex);
        answer (*b, LibClass::renameId, PromptAnswer::ok, "Renamed in B");
        select (*a, 2);
        press (*a, LibClass::deleteIndex);
        answer (*a, LibClass::deleteId, PromptAnswer::ok);

        (aClosesFirst ? a : b).reset();
        (aClosesFirst ? b : a).reset();
        // The same result is expected in both close orders, so neither instance's add, rename or
        // delete is lost.
        EXPECT_EQ (libClassNamesInFile (libraryPath), juce::StringArray ({ "EDM", "Renamed in B", "Added in A" }));
    }
}

TEST_F (LibClassFixture, TheSameRenameInTwoInstancesLeavesOneEntry)
{
    ProcessorHarness other;
    other.create();

    for (const bool aClosesFirst : { true, false })
    {
        SCOPED_TRACE (aClosesFirst ? "A first" : "B first");
        writeLibrary (defaults);
        auto a = build();
        auto b = buildOn (*other.processor);

        for (auto* view : { a.get(), b.get() })
        {
            select (*view, 1);
            press (*view, LibClass::renameIndex);
            answer (*view, LibClass::renameId, PromptAnswer::ok, "Trap");
        }

        (aClosesFirst ? a : b).reset();
        (aClosesFirst ? b : a).reset();
        // Both views rename entry 1 to the same name. Whichever closes second must not add a
        // second "Trap" or bring back "Hip Hop".
        EXPECT_EQ (libClassNamesInFile (libraryPath), juce::StringArray ({ "EDM", "Trap", "Rock" }));
    }
}

// A changed list that cannot be written over a read-only library goes into a sibling recovery file
// without any alert. The next view offers it with a prompt. YES takes the recovery contents as a
// modified list, NO deletes the recovery file, and CANCEL leaves it for a later view.
TEST_F (LibClassFixture, AListThatCannotBeSavedAsTheViewClosesIsOfferedByTheNextView)
{
    struct Case
    {
        const char* what;
        int answerId;
        juce::StringArray namesAfter;
        bool recoveryAfter;
    };
    const Case cases[] = {
        { "YES", PromptAnswer::ok, { "EDM", "Hip Hop", "Rock", "Mine" }, false }, // taken away from the offered name
        { "NO", PromptAnswer::no, defaults, false },
        { "CANCEL", PromptAnswer::cancel, defaults, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        libraryPath.setReadOnly (false);
        writeLibrary (defaults);
        ASSERT_TRUE (libraryPath.setReadOnly (true));
        // This name is the one the test expects the view to choose for the recovery file, next to
        // the library.
        const auto recovery = libraryPath.getSiblingFile ("Lib (unsaved).tamroarrlib");
        recovery.deleteFile();

        // Closed with its editor or host: nothing can be shown.
        {
            auto view = build();
            EXPECT_EQ (view->getPrompt(), nullptr) << "nothing to offer";
            view->getList().addEntry ("Mine", ArrangementBytes::blockOf (ArrangementBytes::pattern (329, 1)));
        }
        // The read-only library keeps its three entries, and the added "Mine" exists only in the
        // recovery file.
        EXPECT_EQ (libClassNamesInFile (libraryPath), defaults) << "read-only: not replaced";
        EXPECT_EQ (libClassNamesInFile (recovery), juce::StringArray ({ "EDM", "Hip Hop", "Rock", "Mine" }));
        EXPECT_TRUE (dialog.alerts.empty());

        auto next = build();
        auto* prompt = next->getPrompt();
        ASSERT_NE (prompt, nullptr);
        EXPECT_TRUE (prompt->isVisible());
        EXPECT_EQ (prompt->getBounds(), next->getLocalBounds()) << "laid over the view at its size";
        EXPECT_EQ (prompt->getTitleText(), "Load the library not saved last time?");
        EXPECT_FALSE (prompt->textField.isVisible());
        EXPECT_EQ (prompt->findButton (PromptAnswer::cancel)->getText(), "CANCEL");
        EXPECT_EQ (prompt->findButton (PromptAnswer::ok)->getText(), "YES");
        EXPECT_EQ (prompt->findButton (PromptAnswer::no)->getText(), "NO");

        // The prompt is answered with the recovery id, since it does not come from any button.
        answer (*next, LibClass::recoveryId, c.answerId);
        EXPECT_FALSE (prompt->isVisible());
        EXPECT_EQ (namesOf (*next), c.namesAfter);
        EXPECT_EQ (next->getList().modified, c.answerId == PromptAnswer::ok);
        EXPECT_EQ (recovery.existsAsFile(), c.recoveryAfter);
        // After YES the recovery file has been moved off its offered name but still exists on
        // disk, so the folder holds two files until the list is saved. NO deletes it, which leaves
        // only the library.
        EXPECT_EQ (namesIn (libraryPath.getParentDirectory()).size(), c.answerId == PromptAnswer::no ? 1 : 2) << "what was taken stays on the disk until it is saved";

        // Taken and saved at last, the recovery is gone.
        ASSERT_TRUE (libraryPath.setReadOnly (false));
        // Once writable, closing saves the list that YES took and removes the taken copy. After NO
        // or CANCEL the list is unmodified and the library stays as it was.
        next.reset();
        EXPECT_EQ (libClassNamesInFile (libraryPath), c.namesAfter);
        EXPECT_EQ (recovery.existsAsFile(), c.answerId == PromptAnswer::cancel);
        EXPECT_EQ (namesIn (libraryPath.getParentDirectory()).size(), c.answerId == PromptAnswer::cancel ? 2 : 1);
    }
}

// Each case saves to a path under a plain file, which cannot be written. The failure is reported
// once with the file and a reason. No load dialog follows and nothing is cleared, so a failed save
// stops the next step, unlike a cancelled one.
TEST_F (LibClassFixture, ASaveThatFailsIsToldAndWhatWouldFollowItDoesNot)
{
    const auto plain = folder.getFolder().getChildFile ("plain");
    ASSERT_TRUE (plain.replaceWithText ("I am a file"));
    // The parent is a regular file and not a folder, so writing here fails.
    const auto impossible = plain.getChildFile ("Saved.tamroarrlib");
    const auto other = folder.getFolder().getChildFile ("Other.tamroarrlib");
    other.replaceWithData (libClassImageOf ({ "Other" }).getData(), libClassImageOf ({ "Other" }).getSize());

    struct Case
    {
        const char* what;
        int button;
        int answerId; // 0: no question
        juce::StringArray titles;
    };
    const Case cases[] = {
        { "SAVE", LibClass::saveIndex, 0, { libClassSaveTitle } },
        { "CLEAR ALL, YES", LibClass::clearAllIndex, PromptAnswer::ok, { libClassSaveTitle } },
        { "LOAD, YES", LibClass::loadIndex, PromptAnswer::ok, { libClassSaveTitle } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        libraryPath.deleteFile();
        dialog = {};
        dialog.files = { impossible, other };
        auto view = build();
        view->getList().addEntry ("Mine", ArrangementBytes::blockOf (ArrangementBytes::pattern (329, 1)));

        juce::StringArray namesWhenTold;
        // Records the list at the moment of the alert, to show that the clear or load had not
        // already run.
        dialog.onAlert = [&]
        { namesWhenTold = namesOf (*view); };

        press (*view, c.button);
        if (c.answerId != 0)
            answer (*view, view->getButton (c.button).getButtonId(), c.answerId);
        ASSERT_TRUE (waitForDialogs (*view));

        ASSERT_EQ (dialog.alerts.size(), 1u);
        EXPECT_EQ (dialog.alerts[0].file, impossible);
        EXPECT_TRUE (dialog.alerts[0].reason.isNotEmpty());
        EXPECT_EQ (namesWhenTold, juce::StringArray ({ "EDM", "Hip Hop", "Rock", "Mine" }));
        // The second queued file, "Other", is never asked for, because the load dialog does not
        // open after the failure.
        EXPECT_EQ (dialogTitles(), c.titles) << "no load dialog after the failed save";
        EXPECT_EQ (namesOf (*view), juce::StringArray ({ "EDM", "Hip Hop", "Rock", "Mine" })) << "nothing cleared or loaded";
        EXPECT_TRUE (view->getList().modified);
        EXPECT_EQ (visibleButtons (*view), libClassFresh);
    }
}
