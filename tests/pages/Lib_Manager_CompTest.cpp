/*
 * Tests Lib_Manager_Comp, the content that switches between a PRESET BANK view and a LIBRARY view,
 * using a ProcessorHarness processor and a ScriptedFileDialog that records alerts instead of
 * showing them. Two helpers seed the library file and read it back through ArrangementLibrary, so
 * a test can set up what is on disk and check what was saved. The fixture deletes the library file
 * before and after each test. It destroys the component before deleting, so any save made on
 * destruction happens first. The tests cover layout, when the library is read and written as views
 * change, the delayed finish message, dragging the window by its top band, and what happens when a
 * save fails.
 */
#include "pages/Lib_Manager_Comp.h"

#include "library/ArrangementLibrary.h"
#include "library/FileMan.h"
#include "library/LibraryEntry.h"
#include "pages/LibClass.h"
#include "pages/Plugin_Bank.h"
#include "pages/StsFile.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ProcessorHarness.h"
#include "tests/support/SanitizedBuild.h"
#include "tests/support/ScriptedFileDialog.h"
#include "tests/support/WidgetEvents.h"
#include "widgets/TextInputCont.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Yields an empty list when the file is missing or ArrangementLibrary::read gives nothing back, so
// a failed read and an empty library look the same here.
juce::StringArray libManagerNamesIn (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    juce::StringArray names;
    if (const auto entries = ArrangementLibrary::read (data.getData(), data.getSize()))
        for (const auto& entry : *entries)
            names.add (LibraryEntry::entryName (entry));
    return names;
}

// Writes one entry per name, each with empty contents, to the path the component itself uses; it
// creates the folder first and replaces any existing file rather than merging with it.
void libManagerWriteLibrary (const juce::StringArray& names)
{
    ArrangementLibrary::Entries entries;
    for (const auto& name : names)
        entries.push_back (LibraryEntry::create (name, {}));
    const auto image = ArrangementLibrary::write (entries);
    const auto file = Lib_Manager_Comp::libraryFile();
    file.getParentDirectory().createDirectory();
    file.replaceWithData (image.getData(), image.getSize());
}

// Counts change messages so a test can see whether the component announced it finished, and
// whether that came at once or only after messages were pumped.
struct LibManagerChangeCount final : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};

class LibManagerFixture : public ::testing::Test
{
protected:
    LibManagerFixture()
    {
        // Every test starts with no library file, so a LIBRARY view opened without seeding shows
        // the component's defaults; ClosingOnTheLibraryViewWritesTheLibrary expects EDM, Hip Hop
        // and Rock.
        harness.create();
        Lib_Manager_Comp::libraryFile().deleteFile();
    }

    ~LibManagerFixture() override
    {
        // The component goes before the files because leaving it on the LIBRARY view writes the
        // library; deleting the file first would let that write create it again.
        content.reset();
        Lib_Manager_Comp::libraryFile().deleteFile();
        // Also removes the recovery file that a failed save can leave beside the library.
        Lib_Manager_Comp::libraryFile().getSiblingFile ("Lib (unsaved).tamroarrlib").deleteFile();
    }

    Lib_Manager_Comp& build()
    {
        // Each call replaces any earlier component, which is destroyed, and may save, before the
        // new one exists. The bounds expected in the layout tests follow from the 900 by 620 size.
        content = std::make_unique<Lib_Manager_Comp> (*harness.processor, &dialog);
        content->setSize (900, 620);
        return *content;
    }

    juce::StringArray shownNames() const
    {
        juce::StringArray names;
        for (const auto& entry : content->getLibraryView()->getList().entries)
            names.add (LibraryEntry::entryName (entry));
        return names;
    }

    ProcessorHarness harness;
    ScriptedFileDialog dialog;
    std::unique_ptr<Lib_Manager_Comp> content;
};
} // namespace

// The component opens on the preset bank with result 0 and no library view built yet.
TEST_F (LibManagerFixture, OpensOnThePresetBankViewWithItsLayout)
{
    auto& c = build();
    EXPECT_EQ (c.getViewName(), "PRESET BANK");
    EXPECT_EQ (c.result, 0);
    EXPECT_EQ (c.getLibraryView(), nullptr);
    ASSERT_NE (c.getPresetBankView(), nullptr);

    struct Case
    {
        const char* name;
        juce::Component* child;
        juce::Rectangle<int> bounds;
    };
    const Case cases[] = {
        { "window tools", &c.getWindowTools(), { 2, 3, 54, 22 } },
        { "PRESET BANK", &c.getButton (Lib_Manager_Comp::presetBankIndex), { 20, 22, 100, 34 } },
        { "LIBRARY", &c.getButton (Lib_Manager_Comp::libraryIndex), { 130, 22, 100, 34 } },
        { "DONE", &c.getButton (Lib_Manager_Comp::doneIndex), { 780, 580, 100, 34 } },
        { "note player", &c.getNotePlayer(), { 100, 4, 200, 20 } },
        { "PRESET BANK view", c.getPresetBankView(), { 0, 50, 900, 528 } },
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (row.child->getBounds(), row.bounds);
        EXPECT_TRUE (row.child->isVisible());
    }
    EXPECT_EQ (c.getButton (Lib_Manager_Comp::doneIndex).getText(), "DONE");
    EXPECT_EQ (c.getButton (Lib_Manager_Comp::presetBankIndex).getText(), "PRESET BANK");
    EXPECT_EQ (c.getButton (Lib_Manager_Comp::libraryIndex).getText(), "LIBRARY");
}

// The view buttons span y 22 to 56 and the view starts at 50, so the view sits in front of the
// buttons' last six rows: y 49 still hits LIBRARY, while y 50 hits the view.
TEST_F (LibManagerFixture, TheLibraryViewFillsTheMiddleAndCoversTheFootOfTheViewButtons)
{
    auto& c = build();
    c.setVisible (true);
    c.getButton (Lib_Manager_Comp::libraryIndex).triggerClick();
    EXPECT_EQ (c.getViewName(), "LIBRARY");
    auto* view = c.getLibraryView();
    ASSERT_NE (view, nullptr);
    EXPECT_TRUE (view->isVisible());
    EXPECT_EQ (view->getBounds(), juce::Rectangle<int> (0, 50, 900, 528));
    EXPECT_EQ (view->getList().getHeight(), 476);

    EXPECT_EQ (c.getComponentAt (140, 49), &c.getButton (Lib_Manager_Comp::libraryIndex));
    EXPECT_TRUE (view->isParentOf (c.getComponentAt (140, 50)) || c.getComponentAt (140, 50) == view);

    // The view keeps 50 pixels above it and 42 below, so its height is 620 − 92 = 528 before and
    // 500 − 92 = 408 after. DONE stays 120 pixels from the right edge and 40 from the bottom edge.
    c.setSize (700, 500);
    EXPECT_EQ (view->getBounds(), juce::Rectangle<int> (0, 50, 700, 408));
    EXPECT_EQ (c.getButton (Lib_Manager_Comp::doneIndex).getBounds(), juce::Rectangle<int> (580, 460, 100, 34));
}

TEST (LibManagerFiles, TheLibraryAndTheDialogsLieInTheConfigurationFolderTheEnvironmentNames)
{
    // Every test process has a configuration folder of its own; JUCE's own
    // special location would have been the user's real one.
    const juce::File config (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {}));
    ASSERT_TRUE (config.isDirectory());
    EXPECT_EQ (FileMan::applicationDataFolder(), config);
    EXPECT_EQ (Lib_Manager_Comp::libraryFile(), config.getChildFile ("Vantic Tamro").getChildFile ("Lib.tamroarrlib"));
}

// Switching to LIBRARY deletes the preset bank view and reads the file. A second click on LIBRARY
// keeps both the view and its list, so a change on disk stays unseen until the view is left and
// entered again.
TEST_F (LibManagerFixture, LibraryTwiceReadsTheFileOnceAndComingBackReadsItAgain)
{
    libManagerWriteLibrary ({ "First" });
    auto& c = build();
    auto& library = c.getButton (Lib_Manager_Comp::libraryIndex);
    auto& bank = c.getButton (Lib_Manager_Comp::presetBankIndex);

    library.triggerClick();
    auto* view = c.getLibraryView();
    EXPECT_EQ (c.getPresetBankView(), nullptr) << "the view left is deleted";
    EXPECT_EQ (shownNames(), juce::StringArray ("First"));

    // The file changes behind the open view. This shows that the view does not read again, and
    // that saving on leave merges into what the file holds at that moment.
    libManagerWriteLibrary ({ "Changed on disk" });
    library.triggerClick();
    EXPECT_EQ (c.getLibraryView(), view) << "not rebuilt";
    EXPECT_EQ (shownNames(), juce::StringArray ("First")) << "not read again";

    view->getList().addEntry ("Added", {});
    bank.triggerClick();
    EXPECT_EQ (c.getLibraryView(), nullptr);
    EXPECT_EQ (c.getViewName(), "PRESET BANK");
    // Saved on leaving, into what the file holds by then: the change made
    // meanwhile stays.
    EXPECT_EQ (libManagerNamesIn (Lib_Manager_Comp::libraryFile()), juce::StringArray ({ "Changed on disk", "Added" }));

    auto* bankView = c.getPresetBankView();
    ASSERT_NE (bankView, nullptr);
    // Clicking the button of the view already shown keeps the same view object.
    bank.triggerClick();
    EXPECT_EQ (c.getViewName(), "PRESET BANK");
    EXPECT_EQ (c.getPresetBankView(), bankView) << "its own button again only lays out";

    libManagerWriteLibrary ({ "Again" });
    library.triggerClick();
    EXPECT_EQ (shownNames(), juce::StringArray ("Again")) << "read when coming back";
}

// Only DONE and the close tool finish. They set result to finishedResult and send one change
// message, both only once messages are pumped. Other tool codes, other LibClass ids and switching
// views leave result at 0 and send nothing.
TEST_F (LibManagerFixture, DoneAndTheCloseToolBothAskToBeClosedAndNothingElseDoes)
{
    struct Case
    {
        const char* name;
        std::function<void (Lib_Manager_Comp&)> act;
        bool finishes;
    };
    const Case cases[] = {
        { "DONE", [] (Lib_Manager_Comp& c)
          { c.getButton (Lib_Manager_Comp::doneIndex).triggerClick(); },
          true },
        { "close tool", [] (Lib_Manager_Comp& c)
          { c.windowToolClicked (WinMovCan::closeTool); },
          true },
        { "another tool code", [] (Lib_Manager_Comp& c)
          { c.windowToolClicked (WinMovCan::closeTool + 1); },
          false },
        { "another button id", [] (Lib_Manager_Comp& c)
          { c.libButClicked (nullptr, LibClass::applyId); },
          false },
        { "view buttons", [] (Lib_Manager_Comp& c)
          {
              c.getButton (Lib_Manager_Comp::libraryIndex).triggerClick();
              c.getButton (Lib_Manager_Comp::presetBankIndex).triggerClick(); },
          false },
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.name);
        // Each row gets a fresh component; build destroys the one from the previous row.
        auto& c = build();
        LibManagerChangeCount changes;
        c.addChangeListener (&changes);
        row.act (c);
        EXPECT_EQ (changes.count, 0) << "the message comes later";
        pumpMessages (30);
        EXPECT_EQ (c.result, row.finishes ? Lib_Manager_Comp::finishedResult : 0);
        EXPECT_EQ (changes.count, row.finishes ? 1 : 0);
        // Removed before changes goes out of scope at the end of the row, because the component
        // lives on until the next build.
        c.removeChangeListener (&changes);
    }
}

// Rows 0 to 19 form the drag band and y 20 is already outside it. A drag of (30, 12) moves the
// window from (100, 100) to (130, 112) only when the press landed in the band.
TEST_F (LibManagerFixture, OnlyAPressInTheTopTwentyRowsDragsTheWindow)
{
    struct Case
    {
        float y;
        bool drags;
    };
    const Case cases[] = { { 0.0f, true }, { 19.0f, true }, { 20.0f, false }, { 300.0f, false } };
    auto& c = build();
    juce::Component window;
    // Any component can be set as window; the content moves whatever window points at.
    c.window = &window;
    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.y);
        // Reset for each row so every case starts from (100, 100), even after an earlier row moved
        // it.
        window.setBounds (100, 100, 900, 620);
        // JUCE 7.0.5 decodes the dragging-hand cursor with its GIF reader,
        // which indexes before an array; the sanitized build would stop there.
        if (! sanitizedBuild)
        {
            c.mouseMove (WidgetEvents::mouseAt (c, 400.0f, row.y));
            EXPECT_EQ (c.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::DraggingHandCursor), row.drags);
        }
        c.mouseDown (WidgetEvents::mouseAt (c, 400.0f, row.y));
        EXPECT_EQ (c.isDragging(), row.drags);
        c.mouseDrag (WidgetEvents::mouseAt (c, 430.0f, row.y + 12.0f));
        EXPECT_EQ (window.getBounds(), row.drags ? juce::Rectangle<int> (130, 112, 900, 620) : juce::Rectangle<int> (100, 100, 900, 620));
    }
}

// With no file, opening the view shows the three defaults; destroying the component writes them
// with the added entry after them.
TEST_F (LibManagerFixture, ClosingOnTheLibraryViewWritesTheLibrary)
{
    auto& c = build();
    c.getButton (Lib_Manager_Comp::libraryIndex).triggerClick();
    c.getLibraryView()->getList().addEntry ("Kept", {});
    content.reset();
    EXPECT_EQ (libManagerNamesIn (Lib_Manager_Comp::libraryFile()), juce::StringArray ({ "EDM", "Hip Hop", "Rock", "Kept" }));
}

// When a save fails on leaving LIBRARY, the user is told once and the view stays. Leaving again
// writes the list to "Lib (unsaved)" beside the library if that is possible, and the window may
// then finish; the next component offers that list through a prompt. If the recovery file cannot
// be written either, a second alert names it and the window stays until a save succeeds.
TEST_F (LibManagerFixture, ALibraryThatCannotBeSavedKeepsTheWindowOpenUntilItsListIsSafe)
{
    const auto library = Lib_Manager_Comp::libraryFile();
    const auto recovery = library.getSiblingFile ("Lib (unsaved).tamroarrlib");

    struct Case
    {
        const char* what;
        bool readOnly;
        rlim_t sizeLimit; // 0: none; the list's file needs 630 bytes
        bool keptAsideOnSecondTry;
    };
    const Case cases[] = {
        { "read-only", true, 0, true },
        { "no room, for the recovery either", false, 500, false },
    };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.what);
        // The previous row's component is destroyed before the files are reset, so whatever it
        // writes on destruction is overwritten by this row's setup.
        content.reset();
        library.setReadOnly (false);
        recovery.deleteFile();
        libManagerWriteLibrary ({ "First" });
        dialog = {};

        auto& c = build();
        c.getButton (Lib_Manager_Comp::libraryIndex).triggerClick();
        auto* view = c.getLibraryView();
        ASSERT_NE (view, nullptr);
        view->getList().addEntry ("Added", {});
        // Made read-only only after the view has read First, so loading succeeds and only the save
        // fails.
        ASSERT_TRUE (library.setReadOnly (row.readOnly));

        juce::StringArray namesWhenTold;
        // Records the list shown at the moment the alert is raised, proving the entries were not
        // dropped before the user is told.
        dialog.onAlert = [&]
        { namesWhenTold = shownNames(); };
        // The size limit covers only the click, so the save inside it hits the limit while the
        // test's own reads and writes do not. 500 bytes is below the 630 the list needs;
        // RLIM_INFINITY lifts the limit for the read-only row.
        const auto leaveWith = [&row] (LibBut& button)
        {
            FileSizeLimit limit (row.sizeLimit > 0 ? row.sizeLimit : RLIM_INFINITY);
            button.triggerClick();
        };

        // Told, and nothing goes.
        leaveWith (c.getButton (Lib_Manager_Comp::presetBankIndex));
        EXPECT_EQ (c.getLibraryView(), view);
        EXPECT_EQ (c.getViewName(), "LIBRARY");
        ASSERT_EQ (dialog.alerts.size(), 1u);
        EXPECT_EQ (dialog.alerts[0].file, library);
        EXPECT_TRUE (dialog.alerts[0].reason.isNotEmpty());
        EXPECT_EQ (namesWhenTold, juce::StringArray ({ "First", "Added" })) << "the entries are still there when told";
        EXPECT_EQ (libManagerNamesIn (library), juce::StringArray ("First"));

        // Leaving again keeps the list aside, when that can be done.
        leaveWith (c.getButton (Lib_Manager_Comp::doneIndex));
        pumpMessages (30);
        // The second leave finishes only when the list could be kept aside; in both rows the
        // library itself still holds just First.
        EXPECT_EQ (c.result, row.keptAsideOnSecondTry ? Lib_Manager_Comp::finishedResult : 0);
        EXPECT_EQ (libManagerNamesIn (library), juce::StringArray ("First"));

        if (row.keptAsideOnSecondTry)
        {
            // No second alert when keeping the list aside works.
            EXPECT_EQ (dialog.alerts.size(), 1u);
            EXPECT_EQ (libManagerNamesIn (recovery), juce::StringArray ({ "First", "Added" }));

            // The window goes; the next LIBRARY view offers the list.
            content.reset();
            auto& next = build();
            next.getButton (Lib_Manager_Comp::libraryIndex).triggerClick();
            auto* prompt = next.getLibraryView()->getPrompt();
            ASSERT_NE (prompt, nullptr);
            EXPECT_TRUE (prompt->isVisible());
            EXPECT_EQ (prompt->getBounds(), next.getLibraryView()->getLocalBounds());
            // Accepting the prompt loads the kept list into the new view.
            prompt->findButton (PromptAnswer::ok)->triggerClick();
            EXPECT_EQ (shownNames(), juce::StringArray ({ "First", "Added" }));
        }
        else
        {
            ASSERT_EQ (dialog.alerts.size(), 2u);
            EXPECT_EQ (dialog.alerts[1].file, recovery);
            // The failed recovery write leaves no file behind.
            EXPECT_FALSE (recovery.exists());
            EXPECT_EQ (c.getLibraryView(), view);

            // With room again it is saved and the window may go.
            c.getButton (Lib_Manager_Comp::doneIndex).triggerClick();
            pumpMessages (30);
            EXPECT_EQ (c.result, Lib_Manager_Comp::finishedResult);
            EXPECT_EQ (libManagerNamesIn (library), juce::StringArray ({ "First", "Added" }));
        }
    }
}
