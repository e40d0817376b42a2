#pragma once

#include "widgets/KeyPlayClass.h"
#include "widgets/LibBut.h"
#include "widgets/LibButListener.h"
#include "widgets/WinMovCan.h"
#include "widgets/winToolListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class FileDialog;
class LibClass;
class Plugin_Bank;
class VanticAudioProcessor;

/** The library window's content: the PRESET BANK and LIBRARY views, the
    buttons that switch them, DONE, a close button and the note player. The
    band along the top shows the title and drags the window. One view exists
    at a time: the one left is deleted, the one entered is built anew.
    Finishing (DONE or the close button) sets the result to `finishedResult`
    and, once the mouse button that finished it is up, sends a change
    message; the editor then deletes the window. The LIBRARY view saves its
    list before it is left or finished: while it cannot, the view stays and
    the window stays open (LibClass::saveBeforeLeaving). Message thread
    only. */
class Lib_Manager_Comp : public juce::Component,
                         public LibButListener,
                         public juce::ChangeBroadcaster,
                         public winToolListener
{
public:
    static constexpr int doneId = 1201;
    static constexpr int libraryId = 1217;
    static constexpr int presetBankId = 1218;
    static constexpr int finishedResult = 1113;

    enum ButtonIndex
    {
        doneIndex,
        presetBankIndex,
        libraryIndex
    };

    /** dialog: the file dialog the views use; null for the one on screen. */
    explicit Lib_Manager_Comp (VanticAudioProcessor& processor, FileDialog* dialog = nullptr);
    ~Lib_Manager_Comp() override;

    /** The library file the LIBRARY view reads when built and writes when
        deleted. */
    static juce::File libraryFile();

    /** The window the band drags (not owned). */
    juce::Component* window = nullptr;

    int result = 0;

    const juce::String& getViewName() const noexcept { return viewName; }
    LibBut& getButton (int index) { return *buttons[(size_t) index]; }
    WinMovCan& getWindowTools() noexcept { return windowTools; }
    KeyPlayClass& getNotePlayer() noexcept { return notePlayer; }
    LibClass* getLibraryView() noexcept { return libraryView.get(); }
    Plugin_Bank* getPresetBankView() noexcept { return presetBankView.get(); }
    bool isDragging() const noexcept { return dragging; }

    void showPresetBankView();
    void showLibraryView();

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void windowToolClicked (int code) override;
    void libButClicked (LibBut* source, int id) override;

private:
    bool isOnBand (const juce::MouseEvent& e) const;
    void finish();
    juce::Component* currentView() const noexcept;

    VanticAudioProcessor& processor;
    std::unique_ptr<FileDialog> ownDialog;
    FileDialog& fileDialog;
    KeyPlayClass notePlayer;
    juce::String viewName;
    bool dragging = false;
    /** Finished by a press still held: the change message waits for its
        release. */
    bool finishOnRelease = false;
    juce::Point<int> pressPosition;
    WinMovCan windowTools { false, false, false };
    std::array<std::unique_ptr<LibBut>, 3> buttons;
    std::unique_ptr<Plugin_Bank> presetBankView;
    std::unique_ptr<LibClass> libraryView;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lib_Manager_Comp)
};
