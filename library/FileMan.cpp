/*
 * Runs file dialogs through FileDialog and reports each answer through a completion posted to the
 * message thread. setupDialog numbers every call and stores its completion; fileChosen and
 * complete compare that number with the latest one, so an answer from an earlier dialog is
 * dropped. For a save, the typed name is mapped to the file with the kind's extension, and the
 * user is asked before that file is replaced. complete stores the file in chosenFile and then
 * calls the completion. Weak references keep late answers away from a deleted FileMan.
 */
#include "library/FileMan.h"

#include "model/UserDataFolder.h"

#include <juce_events/juce_events.h>

#include <array>
#include <utility>

namespace
{
// FileDialogKind: below 100 with the open mode, above 100 with the save mode.
constexpr std::array<FileMan::Kind, 6> fileKinds { {
    { 9, "Load Arrangements", ".tamroarrlib" },
    { 10, "Load Arrangement Bank", ".fxb" },
    { 11, "Load VST Program", ".fxp" },
    { 109, "Save Arrangements", ".tamroarrlib" },
    { 110, "Save Arrangement Bank", ".fxb" },
    { 111, "Save VST Program", ".fxp" },
} };
} // namespace

FileMan::FileMan (FileDialog& d)
    : dialog (d)
{
}

FileMan::~FileMan() = default;

const FileMan::Kind* FileMan::findKind (int kind) noexcept
{
    for (const auto& k : fileKinds)
        if (k.kind == kind)
            return &k;

    return nullptr;
}

juce::File FileMan::applicationDataFolder()
{
    return UserDataFolder::applicationData();
}

juce::File FileMan::withKindExtension (const juce::File& chosen, int kind)
{
    const auto* k = findKind (kind);

    // The extension includes its dot, so "song" becomes "song.tamroarrlib" and "song.x" becomes
    // "song.x.tamroarrlib", while "song.txt" stays as typed.
    if (k == nullptr || chosen.getFileExtension().length() > 2)
        return chosen;

    return juce::File (chosen.getFullPathName() + k->extension);
}

void FileMan::setupDialog (int mode, int kind, const juce::String& defaultName, Completion completion)
{
    // Taking a new number makes every answer still on its way from an earlier call stale.
    const auto call = ++calls;
    pending = std::move (completion);

    // An unknown kind leaves patterns empty and keeps the previous title.
    patterns.clear();

    if (const auto* k = findKind (kind))
    {
        patterns.add (juce::String ("*") + k->extension);
        title = k->title;
    }

    if (mode != openMode && mode != saveMode)
    {
        // Even a rejected mode completes through the message thread, so the completion never runs
        // inside setupDialog.
        completeLater (call, false, {});
        return;
    }

    FileDialog::Request request;
    request.save = mode == saveMode;
    request.title = title;
    request.patterns = patterns.joinIntoString (";");
    request.start = request.save ? applicationDataFolder().getChildFile (defaultName) : applicationDataFolder();

    // The callback holds only a weak reference, so an answer that arrives after this FileMan is
    // deleted goes nowhere.
    dialog.chooseFile (request, [weak = juce::WeakReference<FileMan> (this), call, mode, kind] (const juce::File& file)
                       {
        if (auto* self = weak.get())
            self->fileChosen (call, mode, kind, file); });
}

void FileMan::fileChosen (int call, int mode, int kind, const juce::File& file)
{
    if (call != calls)
        return;

    // A cancel completes with false; an opened file completes with true and gets no extension
    // handling.
    if (file == juce::File() || mode == openMode)
    {
        completeLater (call, file != juce::File(), file);
        return;
    }

    const auto target = withKindExtension (file, kind);

    // The dialog asked about the name the user typed; the file written is
    // another one when the extension was appended, and that one may exist.
    if (target == file || ! target.exists())
    {
        completeLater (call, true, target);
        return;
    }

    dialog.confirmOverwrite (target, [weak = juce::WeakReference<FileMan> (this), call, target] (bool confirmed)
                             {
        if (auto* self = weak.get())
            self->completeLater (call, confirmed, target); });
}

// Posting keeps the completion out of the dialog's own callback, even when the dialog answers
// inside chooseFile.
void FileMan::completeLater (int call, bool confirmed, const juce::File& file)
{
    juce::MessageManager::callAsync ([weak = juce::WeakReference<FileMan> (this), call, confirmed, file]
                                     {
        if (auto* self = weak.get())
            self->complete (call, confirmed, file); });
}

void FileMan::complete (int call, bool confirmed, const juce::File& file)
{
    if (call != calls)
        return;

    // On false chosenFile keeps its previous value.
    if (confirmed)
        chosenFile = file;

    // The completion may delete this FileMan (a chain that starts the next
    // dialog): nothing of it is touched afterwards.
    if (auto done = std::exchange (pending, {}))
        done (confirmed);
}
