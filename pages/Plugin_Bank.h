#pragma once

#include "widgets/LibBut.h"
#include "widgets/LibButListener.h"
#include "widgets/TextInputCont.h"
#include "widgets/textmsgListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

class FileDialog;
class FileMan;
class LibPreview;
class Plugin_File;
class VanticAudioProcessor;

/** The library window's PRESET BANK view: the processor's 64 arrangements
    as a list, a preview of the selected one, and buttons that apply, rename
    and overwrite it (SET CURRENT), exchange it as a VST program file, and
    exchange all 64 as a VST bank file. It works on the processor's bank
    directly, through PlugBank's locked copies; nothing is cached.

    Each change of the arrangements or their names is told to the host at
    once, so that it keeps its project's state and program list up to date;
    a file that could not be written is told to the user.

    File dialogs answer later (modal loops are off): what follows a dialog
    runs in its completion, and until then the view ignores its buttons,
    its list and its prompt. A view deleted with a dialog open is never
    called back. Message thread only. */
class Plugin_Bank : public juce::Component,
                    public LibButListener,
                    public textmsgListener,
                    public juce::ChangeListener,
                    public juce::ChangeBroadcaster
{
public:
    /** LibraryButtonId of the view's buttons, in their order. */
    static constexpr int loadBankId = 1211;
    static constexpr int saveBankId = 1209;
    static constexpr int applyId = 1206;
    static constexpr int renameId = 1203;
    static constexpr int setCurrentId = 1216;
    static constexpr int loadPresetId = 1222;
    static constexpr int savePresetId = 1220;
    static constexpr int numButtons = 7;

    static constexpr int previewWidth = 340;
    static constexpr int previewHeight = 520;

    /** dialog: the file dialog the view's FileMan runs (the window's, or a
        test's). Both must outlive the view. */
    Plugin_Bank (VanticAudioProcessor& processor, FileDialog& dialog);
    ~Plugin_Bank() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void textmsgAnswered (int requestId, int buttonId) override;
    void libButClicked (LibBut* source, int id) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Shows each button as the list's state asks, and blanks and hides the
        preview. */
    void updateButtons();

    /** Shows the selected arrangement's 16 channel programs, read from its
        record: the current record and the parameter values stay as they
        are. */
    void showPreview();

    /** Lays the prompt over the whole view with a text field and two
        buttons. */
    void askText (const juce::String& title, const juce::String& text, const juce::String& firstButton, const juce::String& secondButton, int requestId);

    void saveBankAs();
    void loadBankWithChooser();
    void savePreset (int slot);
    void loadPreset (int slot);

    Plugin_File& getList() noexcept { return *list; }
    LibPreview& getPreview() noexcept { return *preview; }
    /** Null until the first question. */
    TextInputCont* getPrompt() noexcept { return prompt.get(); }
    LibBut& getButton (int index) { return *buttons[(size_t) index]; }
    /** True while a file dialog is open. */
    bool isWaitingForDialog() const noexcept { return dialogOpen; }

private:
    bool hasSelection() const;
    void hidePrompt();
    void runDialog (int mode, int kind, const juce::String& defaultName, std::function<void (const juce::File* chosen)> then);

    VanticAudioProcessor& processor;
    FileDialog& dialog;
    std::unique_ptr<Plugin_File> list;
    std::unique_ptr<LibPreview> preview;
    std::unique_ptr<TextInputCont> prompt;
    std::array<std::unique_ptr<LibBut>, numButtons> buttons;
    bool dialogOpen = false;
    // Last, so it goes first: a dialog's answer never reaches a view on its
    // way out.
    std::unique_ptr<FileMan> fileMan;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Plugin_Bank)
};
