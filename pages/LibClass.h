#pragma once

#include "library/LibraryRecoveryFiles.h"
#include "widgets/LibBut.h"
#include "widgets/LibButListener.h"
#include "widgets/textmsgListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

class FileDialog;
class LibPreview;
class StsFile;
class TextInputCont;
class VanticAudioProcessor;

/** The LIBRARY view of the library window: the arrangement library's entries
    in a scrolling list, a preview of the selected one, and buttons to add the
    plug-in's current arrangement, apply, rename, delete and clear entries,
    and load and save library files. Questions and names are asked in a
    prompt laid over the whole view.

    The list is read from the library file when the view is built (the
    built-in examples when there is none) and written back to it as the view
    is left, when it changed (StsFileStore::saveLibrary, which keeps what
    another instance wrote meanwhile). A list that cannot be written then is
    never dropped unannounced: while the window stays, the view says so and
    stays; as the window goes with its editor or host, the list is kept in a
    recovery file, which the next view offers. Of several views that offer
    it, the first whose user takes it has it; the others, and a view whose
    recovery cannot be read or taken, tell the user so. Declined, only what
    was on offer as the view asked is deleted: a list kept meanwhile by
    another view is offered by the next.

    File dialogs answer later: each step after a dialog runs in its
    completion, and until the last one has run the view ignores its buttons,
    its list and its prompt. A view deleted meanwhile hears nothing more.
    Message thread only. */
class LibClass : public juce::Component,
                 public LibButListener,
                 public textmsgListener,
                 public juce::ChangeListener,
                 public juce::ChangeBroadcaster
{
public:
    static constexpr int loadId = 1211;
    static constexpr int saveId = 1209;
    static constexpr int clearAllId = 1205;
    static constexpr int applyId = 1206;
    static constexpr int renameId = 1203;
    static constexpr int deleteId = 1204;
    static constexpr int addCurrentId = 1207;
    /** The question that offers a list kept from a view that could not save
        it. */
    static constexpr int recoveryId = 1250;

    enum ButtonIndex
    {
        loadIndex,
        saveIndex,
        clearAllIndex,
        applyIndex,
        renameIndex,
        deleteIndex,
        addCurrentIndex,
        numButtons
    };

    static constexpr int numChannels = 16;
    using Programs = std::array<int, numChannels>;

    LibClass (VanticAudioProcessor& processor, const juce::File& libraryPath, FileDialog& dialog);
    ~LibClass() override;

    /** The program numbers a stored arrangement selects on the 16 channels:
        all 0 unless the payload holds a whole arrangement of this plug-in. */
    static Programs programsOf (const juce::MemoryBlock& payload);

    /** Saves the list as the view is left while the library window stays
        (for the other view, DONE or the close button). When it cannot be
        written the user is told why and the view stays, with its entries,
        so false comes back. Asked again after that, the view keeps its list
        in the recovery file and lets itself be left (unless that fails too,
        which is told in turn). */
    bool saveBeforeLeaving();

    void updateButtons();
    void showPreview();
    void askQuestion (const juce::String& title, const juce::String& button1, const juce::String& button2,
                      const juce::String& button3, int request);
    void askText (const juce::String& title, const juce::String& text, const juce::String& button1,
                  const juce::String& button2, int request);

    void paint (juce::Graphics&) override;
    void resized() override;
    void textmsgAnswered (int request, int answer) override;
    void libButClicked (LibBut* button, int id) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    StsFile& getList() noexcept { return *list; }
    LibPreview& getPreview() noexcept { return *preview; }
    /** Null until the view first asks something. */
    TextInputCont* getPrompt() noexcept { return prompt.get(); }
    LibBut& getButton (int index) noexcept { return *buttons[(size_t) index]; }
    /** True while a file dialog of a button or an answer is open. */
    bool isWaitingForDialog() const noexcept { return waitingForDialog; }

private:
    bool showsRows() const;
    bool selectedEntryExists() const;
    void makePrompt();
    void closePrompt();
    juce::String promptText() const;
    void clearLibrary();
    void renameSelected (const juce::String& text);
    void deleteSelected();
    void addCurrent (const juce::String& text);

    /** Marks the view busy for a chain of dialogs; the returned function
        (for the last completion) runs `then` and frees the view, unless the
        view is gone by then. */
    std::function<void (bool)> startChain (std::function<void()> then);
    void setWaiting (bool waiting);

    VanticAudioProcessor& processor;
    FileDialog& dialog;
    std::unique_ptr<StsFile> list;
    std::unique_ptr<LibPreview> preview;
    const juce::File libraryPath;
    std::unique_ptr<TextInputCont> prompt;
    std::array<std::unique_ptr<LibBut>, numButtons> buttons;
    bool waitingForDialog = false;
    bool failureTold = false;
    bool keptAside = false;
    /** What was on offer as the view asked whether to take it, until the
        answer. */
    LibraryRecoveryFiles::Seen recoveryAsked;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibClass)
};
