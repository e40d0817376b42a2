#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** The system's file dialog as FileMan sees it. The real one (with a window)
    lives with the widgets; tests put a scripted one in its place. An answer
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
};
