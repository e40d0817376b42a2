/*
 * Drives FileMan's file dialogs through a scripted dialog that records each request and answers
 * from queued files and overwrite answers. Each run starts a dialog with setupDialog and pumps the
 * message loop until the completion arrives, checking that the answer never comes inside the call
 * itself. The tests cover the title, pattern, open or save flag and start location for each mode
 * and kind, the extension added to saved names, the overwrite question that follows when that name
 * already exists, that cancelling keeps the earlier chosenFile, and that a deleted FileMan or a
 * replaced dialog delivers no stale answer.
 */
#include "library/FileMan.h"
#include "support/MessagePump.h"
#include "support/ScriptedFileDialog.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
// Members are built in declaration order, so man receives a dialog that already exists and is
// destroyed before it.
class FileManTest : public ::testing::Test
{
protected:
    TemporaryFolder temporary;
    const juce::File folder = temporary.getFolder();
    ScriptedFileDialog dialog;
    FileMan man { dialog };

    /** Runs one dialog: the completion's answer, or nothing when none came. */
    std::optional<bool> run (int mode, int kind, const juce::String& defaultName = {})
    {
        std::optional<bool> result;
        man.setupDialog (mode, kind, defaultName, [&result] (bool confirmed)
                         { result = confirmed; });
        EXPECT_FALSE (result.has_value()) << "answered inside the call";
        pumpMessagesUntil ([&result]
                           { return result.has_value(); });
        return result;
    }
};
} // namespace

// Mode 98 opens and mode 99 saves, as the request.save check shows; no file is queued, so every
// run ends with false.
TEST_F (FileManTest, KindsAndModes)
{
    struct Case
    {
        int mode;
        int kind;
        const char* title;
        const char* pattern;
    };
    const Case cases[] {
        { 98, 9, "Load Arrangements", "*.tamroarrlib" },
        { 98, 10, "Load Arrangement Bank", "*.fxb" },
        { 98, 11, "Load VST Program", "*.fxp" },
        { 99, 109, "Save Arrangements", "*.tamroarrlib" },
        { 99, 110, "Save Arrangement Bank", "*.fxb" },
        { 99, 111, "Save VST Program", "*.fxp" },
    };

    // The configuration folder the environment names (each test process has
    // its own), not JUCE's special location, which is always the user's.
    const juce::File appData (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {}));
    ASSERT_TRUE (appData.isDirectory());

    for (const auto& c : cases)
    {
        // Cleared per case so asked holds only this run's request.
        dialog.asked.clear();
        EXPECT_EQ (run (c.mode, c.kind, "Rock"), false) << c.kind;
        EXPECT_EQ (man.title, c.title);
        EXPECT_EQ (man.patterns, juce::StringArray (c.pattern));
        ASSERT_EQ (dialog.asked.size(), 1u);

        const auto& request = dialog.asked[0].request;
        EXPECT_EQ (request.save, c.mode == 99);
        EXPECT_EQ (request.title, c.title);
        EXPECT_EQ (request.patterns, c.pattern);
        // Open starts in the folder itself; save proposes the name there.
        EXPECT_EQ (request.start, c.mode == 99 ? appData.getChildFile ("Rock") : appData) << c.kind;
    }
}

// Modes other than 98 and 99 show no dialog, yet still answer false, and only once the message
// loop runs.
TEST_F (FileManTest, OtherModesShowNothingAndAnswerLater)
{
    for (int mode : { 0, 97, 100 })
    {
        EXPECT_EQ (run (mode, 9), false) << mode;
        EXPECT_TRUE (dialog.asked.empty());
    }
}

// The cases show x, x.a and x. all getting .fxb added, while x.syx and x.fxb are kept as typed.
TEST_F (FileManTest, SavedNamesGetTheKindsExtension)
{
    struct Case
    {
        const char* typed;
        const char* written;
    };
    const Case cases[] {
        { "x", "x.fxb" },
        { "x.a", "x.a.fxb" },
        { "x.", "x..fxb" },
        { "x.syx", "x.syx" },
        { "x.fxb", "x.fxb" },
    };

    for (const auto& c : cases)
    {
        dialog.files.push_back (folder.getChildFile (c.typed));
        EXPECT_EQ (run (99, 110), true) << c.typed;
        EXPECT_EQ (man.chosenFile, folder.getChildFile (c.written)) << c.typed;
    }

    // Opening takes the file as chosen.
    dialog.files.push_back (folder.getChildFile ("y"));
    EXPECT_EQ (run (98, 10), true);
    EXPECT_EQ (man.chosenFile, folder.getChildFile ("y"));
}

// Adding the extension can land on an existing file the dialog never asked about, so a second
// request, an overwrite question, follows and the queued answer decides the result.
TEST_F (FileManTest, AnExistingAppendedNameIsAskedFor)
{
    const auto existing = folder.getChildFile ("Untitled.fxp");
    ASSERT_TRUE (existing.replaceWithText ("old"));

    // CANCEL: nothing chosen; the earlier choice stays.
    man.chosenFile = folder.getChildFile ("earlier.fxp");
    dialog.files.push_back (folder.getChildFile ("Untitled"));
    dialog.overwriteAnswers.push_back (false);
    EXPECT_EQ (run (99, 111), false);
    EXPECT_EQ (man.chosenFile, folder.getChildFile ("earlier.fxp"));
    // The first request is the save dialog, the second the question about Untitled.fxp.
    ASSERT_EQ (dialog.asked.size(), 2u);
    EXPECT_TRUE (dialog.asked[1].overwriteQuestion);
    EXPECT_EQ (dialog.asked[1].file, existing);

    dialog.files.push_back (folder.getChildFile ("Untitled"));
    dialog.overwriteAnswers.push_back (true);
    EXPECT_EQ (run (99, 111), true);
    EXPECT_EQ (man.chosenFile, existing);

    // A name typed in full was asked for by the dialog itself.
    dialog.asked.clear();
    dialog.files.push_back (existing);
    EXPECT_EQ (run (99, 111), true);
    // Only the save dialog appears, with no further overwrite question.
    EXPECT_EQ (dialog.asked.size(), 1u);
}

TEST_F (FileManTest, CancellingKeepsTheChosenFile)
{
    dialog.files.push_back (folder.getChildFile ("first.fxp"));
    EXPECT_EQ (run (98, 11), true);

    // An empty juce::File is how the scripted dialog cancels.
    dialog.files.push_back (juce::File());
    EXPECT_EQ (run (98, 11), false);
    EXPECT_EQ (man.chosenFile, folder.getChildFile ("first.fxp"));
}

// The FileMan is destroyed before any message is pumped, so neither completion, from the save or
// from the unhandled mode 42, may run.
TEST_F (FileManTest, ADeletedFileManCallsNothing)
{
    ScriptedFileDialog ownDialog;
    ownDialog.files.push_back (folder.getChildFile ("z"));
    bool called = false;

    {
        FileMan shortLived (ownDialog);
        shortLived.setupDialog (99, 109, "Untitled", [&called] (bool)
                                { called = true; });
        shortLived.setupDialog (42, 109, "Untitled", [&called] (bool)
                                { called = true; });
    }

    pumpMessages (50);
    EXPECT_FALSE (called);
}

// A second setupDialog before the first answer replaces it: only the second completion runs, and
// the extra pumping gives a late first answer time to show.
TEST_F (FileManTest, ANewDialogForgetsTheEarlierAnswer)
{
    std::vector<int> answers;
    dialog.files.push_back (folder.getChildFile ("first"));
    man.setupDialog (99, 109, "Untitled", [&answers] (bool)
                     { answers.push_back (1); });
    man.setupDialog (97, 109, "Untitled", [&answers] (bool)
                     { answers.push_back (2); });

    pumpMessagesUntil ([&answers]
                       { return ! answers.empty(); });
    pumpMessages (20);
    EXPECT_EQ (answers, std::vector<int> { 2 });
}
