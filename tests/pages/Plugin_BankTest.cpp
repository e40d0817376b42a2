/*
 * Tests for the arrangement-bank page of the library window, driven through its list, its seven
 * buttons, its rename and name prompt and a file dialog. The fixture builds the processor first
 * and then the view over it, with a scripted dialog. Picking a row selects a bank slot and shows
 * its preview. The buttons then rename, store or apply that slot, or move banks and single
 * programs to and from files. The tests check what reaches the bank, the screen, the host and the
 * emulated instrument, and that answers arriving after the view is gone are dropped.
 */
#include "pages/Plugin_Bank.h"
#include "library/FileMan.h"
#include "library/VstPresetFiles.h"
#include "pages/LibPreview.h"
#include "pages/Plugin_File.h"
#include "standins/VirtualMidiBackend.h"
#include "tests/support/EnginePorts.h"
#include "tests/support/InstrumentEmulator.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ProcessorHarness.h"
#include "tests/support/ScriptedFileDialog.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestSkinImages.h"
#include "tests/support/WidgetEvents.h"

#include <gtest/gtest.h>

namespace
{
using WidgetEvents::mouseAt;

// Indexes into the view's buttons, in the same order as the button texts checked in the first
// test; screen order differs, as the layout test shows.
enum PluginBankButtonIndex
{
    pluginBankLoadBank,
    pluginBankSaveBank,
    pluginBankApply,
    pluginBankRename,
    pluginBankSetCurrent,
    pluginBankLoadPreset,
    pluginBankSavePreset
};

/** A file dialog that keeps its answer until the test gives it. */
struct PluginBankHeldDialog final : FileDialog
{
    // Keeps the answer instead of calling it, so the view stays waiting until the test calls or
    // drops it.
    void chooseFile (const Request&, FileAnswer a) override { answer = std::move (a); }
    // Overwrites are always confirmed at once, and failure notices are swallowed.
    void confirmOverwrite (const juce::File&, ConfirmAnswer a) override { a (true); }
    void tellNotWritten (const juce::File&, const juce::String&) override {}
    void tellNotRead (const juce::File&, const juce::String&) override {}
    FileAnswer answer;
};

/** The view as the library window places it: 900 x 528. */
class Plugin_BankTest : public ::testing::Test
{
protected:
    // Only the fixture's view gets these bounds; a view built inside a test keeps its own default
    // size.
    Plugin_BankTest() { view.setBounds (0, 50, 900, 528); }

    PlugBank& bank() { return processor().engine.plugBank; }
    virtual VanticAudioProcessor& processor() { return *harness.processor; }

    /** A press on the row numbered `number` (no scrolling), the change
        message delivered. */
    void pickRow (int number)
    {
        auto& list = view.getList();
        // Rows are 34 pixels high and y is aimed at the middle of a row: number 5 gives 34 * 4 +
        // 15 = 151, which selects entry 4.
        list.mouseDown (mouseAt (list, 60.0f, (float) (34 * (number - 1) + 15)));
        // The release is at y 0 (row 1), yet the later selectedEntry checks match the pressed row.
        list.mouseUp (mouseAt (list, 60.0f, 0.0f));
        // Waits until the list's pending change events are delivered; a failed ASSERT here returns
        // from this helper only, not from the test.
        ASSERT_TRUE (pumpMessagesUntil ([&]
                                        { return list.events.empty(); }));
    }

    // Calls the click handler directly with the view's own button and id, with no mouse event.
    void click (int index) { view.libButClicked (&view.getButton (index), view.getButton (index).getButtonId()); }

    /** Clicks a button whose dialog the scripted dialog answers, and lets
        the answer arrive. */
    void clickThroughDialog (int index)
    {
        click (index);
        ASSERT_TRUE (pumpMessagesUntil ([&]
                                        { return ! view.isWaitingForDialog(); }));
    }

    void answer (int request, int button, const juce::String& text)
    {
        // Fails the helper before touching the prompt when no prompt has been made yet.
        ASSERT_NE (view.getPrompt(), nullptr);
        // The text is put in the field first, because the view reads it when the answer arrives.
        view.getPrompt()->textField.setText (text);
        view.textmsgAnswered (request, button);
    }

    std::vector<bool> shownButtons()
    {
        std::vector<bool> shown;
        for (int i = 0; i < Plugin_Bank::numButtons; ++i)
            shown.push_back (view.getButton (i).isVisible());
        return shown;
    }

    TestSkinImages images;
    SkinImages::ScopedOverride use { images };
    TemporaryFolder temporary;
    ScriptedFileDialog dialog;
    ProcessorHarness harness;
    // Members are built in declaration order, so the skin override and the processor exist before
    // the view that uses them, and the view is destroyed first.
    VanticAudioProcessor& created = harness.create();
    Plugin_Bank view { created, dialog };
};

// Expected visibility by button index: only LOAD BANK and SAVE BANK before a row is picked.
const std::vector<bool> pluginBankBankButtonsOnly { true, true, false, false, false, false, false };
const std::vector<bool> pluginBankAllButtons (7, true);
} // namespace

TEST_F (Plugin_BankTest, AFreshViewShowsOnlyTheBankButtonsAndNoPreview)
{
    // A second view with no bounds set, to see its defaults.
    Plugin_Bank fresh { created, dialog };
    EXPECT_EQ (fresh.getWidth(), 500);
    EXPECT_EQ (fresh.getHeight(), 600);
    EXPECT_EQ (fresh.getList().selectedEntry, -1);
    EXPECT_FALSE (fresh.getPreview().isVisible());
    EXPECT_TRUE (fresh.getPreview().isBlank);
    EXPECT_EQ (fresh.getPrompt(), nullptr);

    // Checks the fixture's view, which also has no row picked yet.
    EXPECT_EQ (shownButtons(), pluginBankBankButtonsOnly);
    const char* texts[] = { "LOAD BANK", "SAVE BANK", "APPLY", "RENAME", "SET CURRENT", "LOAD PRESET", "SAVE PRESET" };
    for (int i = 0; i < Plugin_Bank::numButtons; ++i)
        EXPECT_EQ (view.getButton (i).getText(), texts[i]);
}

TEST_F (Plugin_BankTest, LayoutAtTheWindowsSize)
{
    // 476 pixels of list at 34 per row give the 14 whole visible rows.
    EXPECT_EQ (view.getList().getBounds(), juce::Rectangle<int> (20, 10, 334, 476));
    EXPECT_EQ (view.getList().scrollBarX, 302);
    EXPECT_EQ (view.getList().getVisibleRows(), 14);

    const struct
    {
        int index, x, y;
    } places[] = {
        { pluginBankLoadBank, 780, 10 },
        { pluginBankSaveBank, 780, 50 },
        { pluginBankLoadPreset, 780, 90 },
        { pluginBankSavePreset, 780, 130 },
        { pluginBankSetCurrent, 780, 348 },
        { pluginBankRename, 780, 388 },
        { pluginBankApply, 780, 448 },
    };

    for (const auto& p : places)
        EXPECT_EQ (view.getButton (p.index).getBounds(), juce::Rectangle<int> (p.x, p.y, 100, 34)) << p.index;

    // Heights that leave no whole row, or nothing at all.
    view.setSize (900, 40);
    EXPECT_EQ (view.getList().getHeight(), 0);
    view.setSize (900, 10);
    EXPECT_EQ (view.getList().getHeight(), 0);

    // The painted pixels are checked after the last resize, at 10 pixels high.
    const auto image = WidgetEvents::snapshot (view);
    EXPECT_EQ (WidgetEvents::argbAt (image, 450, 2), 0xff373535u);
    EXPECT_EQ (WidgetEvents::argbAt (image, 450, 4), 0xff0a0a0au);
    EXPECT_EQ (WidgetEvents::argbAt (image, 450, 5), 0xff0a0a0au);
}

TEST_F (Plugin_BankTest, PickingARowShowsEveryButtonAndItsPreviewWithoutApplyingIt)
{
    // Captured before the pick so the end of the test can show that picking a row applies nothing.
    const auto current = bank().getCurrentRecord();
    const auto values = processor().engine.parameterTable.value (11);

    // Slot 4 gets programs 1..16 on channels 0..15.
    auto record = bank().getRecord (4);
    for (int c = 0; c < 16; ++c)
    {
        // Each channel's program is two big-endian bytes from offset 24; channel 15 gets 1300,
        // stored as 1300 >> 8 = 5 and 1300 & 0xff = 20.
        record[24 + 2 * c] = (char) ((c == 15 ? 1300 : c + 1) >> 8);
        record[25 + 2 * c] = (char) ((c == 15 ? 1300 : c + 1) & 0xff);
    }
    bank().setRecord (4, record);
    bank().setName (4, "Fifth");

    pickRow (5);
    EXPECT_EQ (view.getList().selectedEntry, 4);
    EXPECT_EQ (shownButtons(), pluginBankAllButtons);

    auto& preview = view.getPreview();
    EXPECT_TRUE (preview.isVisible());
    EXPECT_FALSE (preview.isBlank);
    // The preview starts at x 364, 10 pixels right of the list's edge at 20 + 334 = 354.
    EXPECT_EQ (preview.getBounds(), juce::Rectangle<int> (364, 10, 340, 520));
    EXPECT_EQ (preview.title, bank().getName (4));
    // Program numbers are shown as four digits with leading zeros: 1 becomes "0001".
    EXPECT_EQ (preview.programNumbers[0], "0001");
    EXPECT_EQ (preview.programNumbers[14], "0015");
    EXPECT_EQ (preview.programNumbers[15], "1300");

    EXPECT_EQ (bank().getCurrentRecord(), current);
    EXPECT_EQ (processor().engine.parameterTable.value (11), values);
}

TEST_F (Plugin_BankTest, RenameOffersTheTrimmedNameAndKeepsItWhenEmpty)
{
    bank().setName (5, "Rock");
    pickRow (6);
    click (pluginBankRename);

    auto* prompt = view.getPrompt();
    ASSERT_NE (prompt, nullptr);
    EXPECT_TRUE (prompt->isVisible());
    EXPECT_EQ (prompt->getBounds(), view.getLocalBounds());
    EXPECT_EQ (prompt->getTitleText(), "Rename Rock:");
    // The field offers the name without the 24-character padding that the bank stores.
    EXPECT_EQ (prompt->textField.getText(), "Rock");
    EXPECT_TRUE (prompt->findButton (PromptAnswer::cancel)->isVisible());
    EXPECT_TRUE (prompt->findButton (PromptAnswer::ok)->isVisible());
    EXPECT_FALSE (prompt->findButton (PromptAnswer::no)->isVisible());

    const struct
    {
        int button;
        const char* text;
        const char* stored;
    } answers[] = {
        { PromptAnswer::ok, "", "Rock" },
        { PromptAnswer::cancel, "Jazz", "Rock" },
        { PromptAnswer::ok, "Jazz", "Jazz" },
        { PromptAnswer::ok, "A name longer than twenty-four", "A name longer than twent" },
    };

    // Cases run in order on slot 5, so each one starts from the name the previous case left.
    for (const auto& a : answers)
    {
        SCOPED_TRACE (a.text);
        click (pluginBankRename);
        answer (1203, a.button, a.text);
        // Stored names are padded to 24 characters, and longer text is cut to 24: the last case
        // keeps "A name longer than twent".
        EXPECT_EQ (bank().getName (5), juce::String (a.stored).paddedRight (' ', 24));
        EXPECT_FALSE (prompt->isVisible());
        // After any answer the prompt is hidden and parked off the view at (-100, -100) with size
        // 50 x 50.
        EXPECT_EQ (prompt->getBounds(), juce::Rectangle<int> (-100, -100, 50, 50));
        // The list row for slot 5 shows the stored, padded name after each answer.
        EXPECT_EQ (view.getList().rowName (5), bank().getName (5));
    }
}

TEST_F (Plugin_BankTest, SetCurrentOffersTheUntrimmedNameOrUntitled)
{
    const struct
    {
        juce::String name, offered;
    } cases[] = {
        { juce::String::repeatedString ("-", 24), "Untitled" },
        { "---Odd", "Untitled" },
        { "Rock", juce::String ("Rock").paddedRight (' ', 24) },
    };

    // Row 8 selects slot 7, whose name each case overwrites before asking.
    pickRow (8);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        bank().setName (7, c.name);
        click (pluginBankSetCurrent);
        EXPECT_EQ (view.getPrompt()->getTitleText(), "Arrangement name: ");
        EXPECT_EQ (view.getPrompt()->textField.getText(), c.offered);
        // Cancel must leave the name exactly as set, padded to 24.
        answer (1216, PromptAnswer::cancel, "ignored");
        EXPECT_EQ (bank().getName (7), c.name.paddedRight (' ', 24));
    }
}

TEST_F (Plugin_BankTest, SetCurrentStoresTheCurrentValuesUnderTheNameOrUntitled)
{
    auto& table = processor().engine.parameterTable;
    table.setValue (11, 42); // channel 0's program

    pickRow (8);

    const struct
    {
        const char* text;
        const char* name;
    } cases[] = { { "", "Untitled" }, { "Evening", "Evening" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        click (pluginBankSetCurrent);
        answer (1216, PromptAnswer::ok, c.text);

        const auto record = bank().getRecord (7);
        EXPECT_EQ (bank().getName (7), juce::String (c.name).paddedRight (' ', 24));
        // The two bytes are cast to uint8 before combining so a high bit cannot sign-extend; 42 is
        // stored as 0 and 42.
        EXPECT_EQ (((int) (juce::uint8) record[24] << 8) | (juce::uint8) record[25], 42);
        EXPECT_FALSE (view.getPrompt()->isVisible());
        // The preview is refreshed from the newly stored record and name.
        EXPECT_EQ (view.getPreview().programNumbers[0], "0042");
        EXPECT_EQ (view.getPreview().title, bank().getName (7));
    }
}

TEST_F (Plugin_BankTest, BankFilesGoThroughTheDialogAndLeaveTheSelection)
{
    const auto file = temporary.getFolder().getChildFile ("Mine.fxb");
    pickRow (3);
    // The whole bank is captured to compare against after reloading the saved file.
    const auto before = bank().getBank();

    dialog.files.push_back (file);
    clickThroughDialog (pluginBankSaveBank);
    ASSERT_EQ (dialog.asked.size(), 1u);
    EXPECT_TRUE (dialog.asked[0].request.save);
    EXPECT_EQ (dialog.asked[0].request.title, "Save Arrangement Bank");
    EXPECT_EQ (dialog.asked[0].request.start.getFileName(), "Untitled");
    // The written bank file must have exactly this size.
    EXPECT_EQ (file.getSize(), 19387);

    // Saving a bank hides the preview but keeps entry 2 selected and every button shown.
    EXPECT_FALSE (view.getPreview().isVisible());
    EXPECT_EQ (view.getList().selectedEntry, 2);
    EXPECT_EQ (shownButtons(), pluginBankAllButtons);

    // A change made after saving, so the cancelled load can be seen to leave it and the real load
    // to undo it.
    bank().setName (0, "Changed");
    clickThroughDialog (pluginBankLoadBank); // cancelled
    EXPECT_NE (bank().getBank(), before);

    dialog.files.push_back (file);
    clickThroughDialog (pluginBankLoadBank);
    EXPECT_EQ (dialog.asked.back().request.title, "Load Arrangement Bank");
    // Loading the saved file brings back the bank exactly as it was when saved.
    EXPECT_EQ (bank().getBank(), before);
    EXPECT_EQ (view.getList().selectedEntry, 2);
    EXPECT_FALSE (view.getPreview().isVisible());
}

TEST_F (Plugin_BankTest, ProgramFilesExportTheSlotAndImportIntoTheSelectedOne)
{
    const auto file = temporary.getFolder().getChildFile ("Rock.fxp");
    bank().setName (2, "Rock");
    pickRow (3);

    dialog.files.push_back (file);
    // Saving a program proposes the slot's name as the file name.
    clickThroughDialog (pluginBankSavePreset);
    EXPECT_EQ (dialog.asked.back().request.title, "Save VST Program");
    EXPECT_EQ (dialog.asked.back().request.start.getFileName(), "Rock");
    EXPECT_EQ (file.getSize(), 389);
    EXPECT_TRUE (view.getPreview().isVisible()) << "saving changes nothing on screen";

    pickRow (6);
    dialog.files.push_back (file);
    clickThroughDialog (pluginBankLoadPreset);
    EXPECT_EQ (dialog.asked.back().request.title, "Load VST Program");
    // Importing into slot 5 copies slot 2's record and name, and the preview shows them.
    EXPECT_EQ (bank().getRecord (5), bank().getRecord (2));
    EXPECT_EQ (view.getPreview().title, bank().getName (2));

    // Cancelled, the preview is still refreshed (after a bank save hid it).
    dialog.files.push_back (temporary.getFolder().getChildFile ("Other.fxb"));
    clickThroughDialog (pluginBankSaveBank);
    ASSERT_FALSE (view.getPreview().isVisible());
    clickThroughDialog (pluginBankLoadPreset);
    EXPECT_TRUE (view.getPreview().isVisible());
}

TEST_F (Plugin_BankTest, SelectionButtonsDoNothingWithoutASelectionAndOthersAreIgnored)
{
    // The fixture's view has no row picked, so every button that needs a selection must do
    // nothing.
    for (const int index : { pluginBankApply, pluginBankRename, pluginBankSetCurrent, pluginBankLoadPreset, pluginBankSavePreset })
        click (index);

    EXPECT_EQ (view.getPrompt(), nullptr);
    EXPECT_TRUE (dialog.asked.empty());
    EXPECT_FALSE (view.isWaitingForDialog());

    // A button that is not the view's own.
    LibBut stranger { "LOAD BANK", Plugin_Bank::loadBankId };
    view.libButClicked (&stranger, Plugin_Bank::loadBankId);
    EXPECT_FALSE (view.isWaitingForDialog());
}

TEST_F (Plugin_BankTest, WhileADialogIsOpenTheViewIgnoresItsButtonsAndList)
{
    PluginBankHeldDialog held;
    auto waiting = std::make_unique<Plugin_Bank> (created, held);
    waiting->setBounds (0, 50, 900, 528);
    // The held dialog keeps its answer, so the view stays waiting.
    waiting->libButClicked (&waiting->getButton (pluginBankLoadBank), Plugin_Bank::loadBankId);
    ASSERT_TRUE (held.answer != nullptr);
    ASSERT_TRUE (waiting->isWaitingForDialog());

    // Cleared so that any further request to the dialog would show up as a new answer.
    held.answer = nullptr;
    waiting->libButClicked (&waiting->getButton (pluginBankSaveBank), Plugin_Bank::saveBankId);
    // SAVE BANK while waiting makes no new request.
    EXPECT_TRUE (held.answer == nullptr);
    bool clicks = true, childClicks = true;
    waiting->getList().getInterceptsMouseClicks (clicks, childClicks);
    // The list stops taking mouse clicks while a dialog is open.
    EXPECT_FALSE (clicks);

    // Deleted with the dialog open: its answer goes nowhere.
    waiting->libButClicked (&waiting->getButton (pluginBankLoadBank), Plugin_Bank::loadBankId);
    waiting.reset();
    // The test passes by getting here without a crash while pending messages are processed after
    // the view is destroyed.
    pumpMessages (30);
    SUCCEED();
}

TEST_F (Plugin_BankTest, ADialogAnsweredAfterTheViewIsGoneCallsNothing)
{
    PluginBankHeldDialog held;
    auto waiting = std::make_unique<Plugin_Bank> (created, held);
    waiting->libButClicked (&waiting->getButton (pluginBankSaveBank), Plugin_Bank::saveBankId);
    ASSERT_TRUE (held.answer != nullptr);
    waiting.reset();
    // The answer is called after its view was destroyed; the check below shows no file was
    // written.
    held.answer (temporary.getFolder().getChildFile ("Late.fxb"));
    pumpMessages (30);
    EXPECT_FALSE (temporary.getFolder().getChildFile ("Late.fxb").exists());
}

namespace
{
/** The view over a processor whose instrument is the emulator. */
class Plugin_BankInstrumentTest : public ::testing::Test
{
protected:
    Plugin_BankInstrumentTest()
    {
        // The processor is built over the virtual MIDI backend, so its sends reach the emulated
        // instrument.
        harness.create (&backend);
        openVirtualInstrumentPorts (backend, harness.processor->engine);
        EXPECT_TRUE (settleSends (backend, harness.processor->engine));
        // Done before the view exists, after the sends made at start-up have settled.
        takeSentToInstrument (backend, instrument);
        // Made in the constructor body because it needs the processor created just above.
        view = std::make_unique<Plugin_Bank> (*harness.processor, dialog);
        view->setBounds (0, 50, 900, 528);
    }

    TestSkinImages images;
    SkinImages::ScopedOverride use { images };
    ScriptedFileDialog dialog;
    VirtualMidiBackend backend;
    ProcessorHarness harness;
    InstrumentEmulator instrument { backend, "tamro-out", "tamro-in" };
    std::unique_ptr<Plugin_Bank> view;
};

// Expected program per channel 0 to 15 when slot 0's record is applied.
constexpr int pluginBankEdmPrograms[16] = { 42, 542, 631, 600, 521, 1373, 508, 507, 1267, 937, 1501, 1502, 1503, 1469, 1228, 1346 };
} // namespace

TEST_F (Plugin_BankInstrumentTest, ApplyOnRowElevenMakesProgramTenCurrentAndSendsItsSelects)
{
    auto& bank = harness.processor->engine.plugBank;
    bank.setRecord (10, bank.getRecord (0)); // EDM's programs in slot 10

    auto& list = view->getList();
    // Row eleven: 34 * 10 + 15 = 355 selects entry 10.
    list.mouseDown (mouseAt (list, 60.0f, 34.0f * 10 + 15));
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return list.events.empty(); }));
    ASSERT_EQ (list.selectedEntry, 10);
    const auto previewTitle = view->getPreview().title;

    view->libButClicked (&view->getButton (pluginBankApply), Plugin_Bank::applyId);
    // Apply makes the selected slot the current program at once; the selects go out afterwards.
    EXPECT_EQ (harness.processor->getCurrentProgram(), 10);
    ASSERT_TRUE (settleSends (backend, harness.processor->engine));

    std::vector<std::pair<int, int>> selects, expected;
    for (const auto& s : instrument.getProgramSelects())
        selects.emplace_back (s.channel, s.program);
    // One select per channel, in channel order, each with the program stored for that channel.
    for (int channel = 0; channel < 16; ++channel)
        expected.emplace_back (channel, pluginBankEdmPrograms[channel]);
    EXPECT_EQ (selects, expected);

    // Applying keeps the selection and leaves the preview as it was.
    EXPECT_EQ (list.selectedEntry, 10);
    EXPECT_TRUE (view->getPreview().isVisible());
    EXPECT_EQ (view->getPreview().title, previewTitle);
}

namespace
{
/** What the host hears of changes other than parameter values. */
struct PluginBankHostChanges final : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    // Records every change the host is told of, and whether each call came on the message thread.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        changes.push_back (details);
        allOnMessageThread = allOnMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
    }

    std::vector<ChangeDetails> changes;
    bool allOnMessageThread = true;
};
} // namespace

TEST_F (Plugin_BankTest, EachChangeOfTheArrangementsIsToldToTheHostOnce)
{
    const auto folder = temporary.getFolder();
    const auto programFile = folder.getChildFile ("Slot.fxp");
    const auto bankFile = folder.getChildFile ("Bank.fxb");
    const auto junk = folder.getChildFile ("Junk.fxb");
    bank().setName (2, "Exported");
    // Files made ahead of the cases: a program exported from slot 2, the whole bank, and a file
    // holding no bank.
    ASSERT_TRUE (VstPresetFiles::exportProgram (bank(), 2, programFile));
    ASSERT_TRUE (VstPresetFiles::exportBank (processor(), bankFile));
    ASSERT_TRUE (junk.replaceWithText ("no bank in here"));

    struct Case
    {
        const char* what;
        int button;
        int answerId; // 0: no question
        const char* text;
        juce::File chosen; // juce::File(): cancelled, when a dialog opens
        int told;
        bool programChanged;
    };
    const Case cases[] = {
        { "RENAME", pluginBankRename, PromptAnswer::ok, "Jazz", {}, 1, false },
        { "RENAME to nothing", pluginBankRename, PromptAnswer::ok, "", {}, 0, false },
        { "RENAME cancelled", pluginBankRename, PromptAnswer::cancel, "Jazz", {}, 0, false },
        { "SET CURRENT", pluginBankSetCurrent, PromptAnswer::ok, "Evening", {}, 1, false },
        { "SET CURRENT cancelled", pluginBankSetCurrent, PromptAnswer::cancel, "Evening", {}, 0, false },
        { "LOAD PRESET", pluginBankLoadPreset, 0, nullptr, programFile, 1, false },
        { "LOAD PRESET cancelled", pluginBankLoadPreset, 0, nullptr, {}, 0, false },
        { "LOAD BANK", pluginBankLoadBank, 0, nullptr, bankFile, 1, false },
        { "LOAD BANK without a bank", pluginBankLoadBank, 0, nullptr, junk, 0, false },
        { "APPLY", pluginBankApply, 0, nullptr, {}, 1, true },
        { "SAVE BANK", pluginBankSaveBank, 0, nullptr, folder.getChildFile ("Out.fxb"), 0, false },
        { "SAVE PRESET", pluginBankSavePreset, 0, nullptr, folder.getChildFile ("Out.fxp"), 0, false },
    };

    // Every case acts on slot 5, and state left by one case carries into the next.
    pickRow (6);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Assigned rather than appended, so a file left unused by a prompt-only case cannot be
        // taken by the next case.
        dialog.files = { c.chosen };
        PluginBankHostChanges host;
        // Listening only for the span of one case, so each count belongs to that case alone.
        processor().addListener (&host);

        // For buttons that open no dialog, the wait ends at once.
        clickThroughDialog (c.button);
        if (c.answerId != 0)
            answer (view.getButton (c.button).getButtonId(), c.answerId, c.text);

        processor().removeListener (&host);
        // A wrong count stops the test here and skips the later cases.
        ASSERT_EQ ((int) host.changes.size(), c.told);
        EXPECT_TRUE (host.allOnMessageThread);

        for (const auto& change : host.changes)
        {
            EXPECT_TRUE (change.nonParameterStateChanged);
            // Only APPLY reports a program change; every other change reports only non-parameter
            // state.
            EXPECT_EQ (change.programChanged, c.programChanged);
        }
    }
}

TEST_F (Plugin_BankTest, AFileThatCannotBeWrittenIsToldAndTheOldOneStays)
{
    const auto locked = temporary.getFolder().getChildFile ("Locked.fxb");
    ASSERT_TRUE (locked.replaceWithText ("old"));
    // Made read-only so that saving over it must fail.
    ASSERT_TRUE (locked.setReadOnly (true));
    const auto plain = temporary.getFolder().getChildFile ("plain");
    ASSERT_TRUE (plain.replaceWithText ("I am a file"));

    struct Case
    {
        const char* what;
        int button;
        juce::File chosen;
        const char* reason; // nullptr: any text
    };
    const Case cases[] = {
        { "SAVE BANK over a read-only file", pluginBankSaveBank, locked, "The file is read-only." },
        { "SAVE PRESET into a folder that is a file", pluginBankSavePreset, plain.getChildFile ("Slot.fxp"), nullptr },
    };

    pickRow (3);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        dialog.alerts.clear();
        dialog.files = { c.chosen };
        clickThroughDialog (c.button);

        // Each failed write gives exactly one notice, naming the file chosen in the dialog.
        ASSERT_EQ (dialog.alerts.size(), 1u);
        EXPECT_EQ (dialog.alerts[0].file, c.chosen);
        EXPECT_TRUE (dialog.alerts[0].reason.isNotEmpty());
        if (c.reason != nullptr)
        {
            EXPECT_EQ (dialog.alerts[0].reason, c.reason);
        }
    }

    // Failed writes leave both files as they were.
    EXPECT_EQ (locked.loadFileAsString(), "old");
    EXPECT_EQ (plain.loadFileAsString(), "I am a file");
}

TEST_F (Plugin_BankTest, SavePresetProposesALegalFileNameInTheConfigurationFolder)
{
    bank().setName (2, "Pad/Lead: Hi?");
    pickRow (3);
    // No file is queued, so only the request itself is looked at.
    clickThroughDialog (pluginBankSavePreset); // cancelled

    ASSERT_EQ (dialog.asked.size(), 1u);
    const auto proposed = dialog.asked[0].request.start;
    // Each "/", ":" and "?" in the slot name becomes "-" in the proposed file name.
    EXPECT_EQ (proposed.getFileName(), "Pad-Lead- Hi-");
    EXPECT_EQ (proposed.getParentDirectory(), FileMan::applicationDataFolder());
}
