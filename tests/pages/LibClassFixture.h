/*
 * Shared setup for the LIBRARY view tests: a processor harness, a temporary folder holding the
 * library file, and a scripted file dialog. Free helpers write a library image from a list of
 * names and read names back from a file. The fixture builds LibClass views on that path and drives
 * them the way user events would. It sets the list's selection and calls the change callback,
 * calls libButClicked with the button's own id, and fills the prompt before answering it.
 */
#pragma once

// The LIBRARY view on a library file of a temporary folder, and the steps
// its tests share (LibClassTest.cpp, LibClassRecoveryTest.cpp).
#include "library/ArrangementLibrary.h"
#include "library/LibraryEntry.h"
#include "pages/LibClass.h"
#include "pages/StsFile.h"
#include "plugin/VanticAudioProcessor.h"
#include "tests/support/ArrangementBytes.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ProcessorHarness.h"
#include "tests/support/ScriptedFileDialog.h"
#include "tests/support/TemporaryFolder.h"
#include "widgets/TextInputCont.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

inline juce::MemoryBlock libClassImageOf (const juce::StringArray& names)
{
    ArrangementLibrary::Entries entries;
    for (const auto& name : names)
        entries.push_back (LibraryEntry::create (name, ArrangementBytes::blockOf (ArrangementBytes::pattern (329, name.length()))));
    return ArrangementLibrary::write (entries);
}

inline juce::StringArray libClassNamesOf (const ArrangementLibrary::Entries& entries)
{
    juce::StringArray names;
    for (const auto& entry : entries)
        names.add (LibraryEntry::entryName (entry));
    return names;
}

/** The names a library file holds; nothing when there is no file. */
inline std::optional<juce::StringArray> libClassNamesInFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return std::nullopt;

    juce::MemoryBlock data;
    file.loadFileAsData (data);
    const auto entries = ArrangementLibrary::read (data.getData(), data.getSize());
    // A file that cannot be read yields the single name "<rejected>", so a test can tell a
    // rejected file from an empty list.
    return entries ? libClassNamesOf (*entries) : juce::StringArray ("<rejected>");
}

class LibClassFixture : public ::testing::Test
{
protected:
    // By the time the constructor body runs, every member, libraryPath included, is already
    // initialised.
    LibClassFixture() { harness.create(); }

    std::unique_ptr<LibClass> build (FileDialog* fileDialog = nullptr)
    {
        return buildOn (*harness.processor, fileDialog);
    }

    /** A view of another instance (processor) on the same library file. */
    std::unique_ptr<LibClass> buildOn (VanticAudioProcessor& processor, FileDialog* fileDialog = nullptr)
    {
        // Without a dialog given, the view uses the fixture's scripted dialog, whose asked and
        // alert lists tests read.
        auto view = std::make_unique<LibClass> (processor, libraryPath, fileDialog != nullptr ? *fileDialog : dialog);
        view->setBounds (0, 50, 900, 528);
        return view;
    }

    void writeLibrary (const juce::StringArray& names)
    {
        // Creates the "Vantic Tamro" folder when it is missing, before the image replaces any file
        // at the path.
        ASSERT_TRUE (libraryPath.getParentDirectory().createDirectory().wasOk());
        const auto image = libClassImageOf (names);
        ASSERT_TRUE (libraryPath.replaceWithData (image.getData(), image.getSize()));
    }

    /** Picks an entry as a press on its row does, once the list's change
        message has come. */
    static void select (LibClass& view, int entry)
    {
        // Sets the entry and then calls the handler that the list's change message would reach.
        view.getList().selectedEntry = entry;
        view.changeListenerCallback (&view.getList());
    }

    static void press (LibClass& view, int index)
    {
        auto& button = view.getButton (index);
        view.libButClicked (&button, button.getButtonId());
    }

    static void answer (LibClass& view, int request, int answerId, const juce::String& text = {})
    {
        // Puts the text into the prompt's field before the answer is given, since the answer reads
        // it from there.
        if (text.isNotEmpty() || view.getPrompt() != nullptr)
            view.getPrompt()->textField.setText (text);
        view.textmsgAnswered (request, answerId);
    }

    static bool waitForDialogs (LibClass& view)
    {
        // Pumps messages until the view no longer waits on a dialog, and returns what
        // pumpMessagesUntil reports.
        return pumpMessagesUntil ([&]
                                  { return ! view.isWaitingForDialog(); });
    }

    juce::StringArray dialogTitles() const
    {
        juce::StringArray titles;
        for (const auto& asked : dialog.asked)
            titles.add (asked.request.title);
        return titles;
    }

    static juce::StringArray namesOf (LibClass& view) { return libClassNamesOf (view.getList().entries); }

    static std::vector<bool> visibleButtons (LibClass& view)
    {
        std::vector<bool> shown;
        // One flag per button index from 0 to numButtons - 1.
        for (int i = 0; i < LibClass::numButtons; ++i)
            shown.push_back (view.getButton (i).isVisible());
        return shown;
    }

    ProcessorHarness harness;
    TemporaryFolder folder;
    ScriptedFileDialog dialog;
    const juce::File libraryPath = folder.getFolder().getChildFile ("Vantic Tamro").getChildFile ("Lib.tamroarrlib");
    const juce::StringArray defaults { "EDM", "Hip Hop", "Rock" };
};
