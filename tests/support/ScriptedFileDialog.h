#pragma once

#include "library/FileDialog.h"

#include <deque>
#include <functional>
#include <vector>

/** A file dialog that answers from queues and records every request and
    every alert. It answers inside the call; FileMan must still deliver
    later. An empty queue answers "cancelled". */
struct ScriptedFileDialog final : FileDialog
{
    struct Asked
    {
        bool overwriteQuestion = false;
        Request request; // of a file dialog
        juce::File file; // of an overwrite question
    };

    void chooseFile (const Request& request, FileAnswer answer) override
    {
        asked.push_back ({ false, request, {} });
        const auto file = files.empty() ? juce::File() : files.front();

        if (! files.empty())
            files.pop_front();

        answer (file);
    }

    void confirmOverwrite (const juce::File& file, ConfirmAnswer answer) override
    {
        asked.push_back ({ true, {}, file });
        const auto confirmed = ! overwriteAnswers.empty() && overwriteAnswers.front();

        if (! overwriteAnswers.empty())
            overwriteAnswers.pop_front();

        answer (confirmed);
    }

    void tellNotWritten (const juce::File& file, const juce::String& reason) override
    {
        alerts.push_back ({ file, reason, false });

        if (onAlert)
            onAlert();
    }

    void tellNotRead (const juce::File& file, const juce::String& reason) override
    {
        alerts.push_back ({ file, reason, true });

        if (onAlert)
            onAlert();
    }

    struct Alert
    {
        juce::File file;
        juce::String reason;
        bool notRead = false; // else not written
    };

    std::deque<juce::File> files; // juce::File() answers "cancelled"
    std::deque<bool> overwriteAnswers;
    std::vector<Asked> asked;
    std::vector<Alert> alerts;
    /** Runs as each alert is raised: what the caller still holds then. */
    std::function<void()> onAlert;
};
