#pragma once

#include "library/FileDialog.h"

#include <juce_core/juce_core.h>

#include <functional>

/** Runs one file dialog for the librarian: sets the title and pattern of the
    kind of file, starts in the user's application-data folder, and keeps
    the chosen file.

    Modal loops are off in the plug-in, so the result comes through a
    completion, always later on the message thread and never inside
    setupDialog, whichever dialog answers. A FileMan deleted before the
    answer calls nothing. */
class FileMan
{
public:
    /** FileDialogMode */
    static constexpr int openMode = 98;
    static constexpr int saveMode = 99;

    using Completion = std::function<void (bool confirmed)>;

    explicit FileMan (FileDialog& dialog);
    ~FileMan();

    /** Mode 98 opens one existing file, starting in the application-data
        folder itself. Mode 99 saves, proposing defaultName in that folder;
        a chosen name whose extension (with its dot) has two characters or
        fewer gets the kind's extension appended, and when that file exists
        the user is asked before it is replaced. Any other mode shows
        nothing and completes with false. On true the file is in chosenFile;
        on false chosenFile keeps its previous value. A new call forgets the
        answer of the one before. */
    void setupDialog (int mode, int kind, const juce::String& defaultName, Completion completion);

    /** The title and extension of a kind, for the six kinds the librarian
        uses; nullptr for any other. */
    struct Kind
    {
        int kind;
        const char* title;
        const char* extension;
    };
    static const Kind* findKind (int kind) noexcept;

    /** The file a save of this kind writes when the user chose chosen. */
    static juce::File withKindExtension (const juce::File& chosen, int kind);

    /** The user's application-data folder, where the dialogs start (the
        one the plug-in's own folder lies in). */
    static juce::File applicationDataFolder();

    juce::String title;
    juce::StringArray patterns;
    juce::File chosenFile;

private:
    void fileChosen (int call, int mode, int kind, const juce::File& file);
    void complete (int call, bool confirmed, const juce::File& file);
    void completeLater (int call, bool confirmed, const juce::File& file);

    FileDialog& dialog;
    Completion pending;
    int calls = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (FileMan)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileMan)
};
