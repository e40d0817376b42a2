#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** The system's dialogs as the librarian sees them: the file dialog (as
    FileMan runs it), the question before a file is replaced, and the alerts
    that a file could not be written or read. The real ones (with windows)
    live with the widgets; tests put scripted ones in their place. An answer
    may come at any later time, or inside the call: FileMan hands it on to
    its caller on the message thread either way, never inside setupDialog. */
class FileDialog
{
public:
    struct Request
    {
        bool save = false;
        juce::String title;
        /** The file patterns, joined with ";". */
        juce::String patterns;
        /** The folder to open in, or the file proposed for saving. */
        juce::File start;
    };

    /** The chosen file, or juce::File() when the user cancelled. */
    using FileAnswer = std::function<void (const juce::File&)>;
    using ConfirmAnswer = std::function<void (bool confirmed)>;

    virtual ~FileDialog() = default;

    /** Asks for a file. A save dialog asks before it overwrites the file the
        user typed. */
    virtual void chooseFile (const Request& request, FileAnswer answer) = 0;

    /** Asks whether an existing file may be replaced (OK or CANCEL). */
    virtual void confirmOverwrite (const juce::File& file, ConfirmAnswer answer) = 0;

    /** Tells the user, without waiting for an answer, that a file could not
        be written and why. Every alert reaches the user: one told while
        another is still shown comes after it. Message thread only. */
    virtual void tellNotWritten (const juce::File& file, const juce::String& reason) = 0;

    /** Tells the user, without waiting for an answer, that a file could not
        be read or taken and why, as tellNotWritten does. Message thread
        only. */
    virtual void tellNotRead (const juce::File& file, const juce::String& reason) = 0;
};
