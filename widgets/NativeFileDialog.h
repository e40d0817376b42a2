#pragma once

#include "library/FileDialog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <deque>
#include <memory>

/** The file dialog on screen, for FileMan, and the alerts that a file could
    not be written or read. Both open asynchronously (modal loops are off)
    and stay in front of the library window, which is always on top. One
    step can find several files to tell of: each alert is shown in turn, in
    the order told, once the one before it is closed; an alert told again
    while the same one is on screen or still to come is shown once. The
    alerts are this object's own: they go with it, so none outlives the
    window that raised it (nor the plug-in). */
class NativeFileDialog final : public FileDialog
{
public:
    /** parent: the component the dialogs belong to (may be null). */
    explicit NativeFileDialog (juce::Component* parent = nullptr);
    ~NativeFileDialog() override;

    void chooseFile (const Request& request, FileAnswer answer) override;
    void confirmOverwrite (const juce::File& file, ConfirmAnswer answer) override;
    void tellNotWritten (const juce::File& file, const juce::String& reason) override;
    void tellNotRead (const juce::File& file, const juce::String& reason) override;

    /** The alert now on screen, or nullptr. */
    juce::AlertWindow* getAlert() const noexcept { return alert.get(); }

private:
    struct Told
    {
        juce::String title;
        juce::String message;
    };

    void tell (const juce::String& title, const juce::File& file, const juce::String& reason);
    void showNextAlert();
    void closeAlert();

    juce::Component::SafePointer<juce::Component> parent;
    std::unique_ptr<juce::FileChooser> chooser;
    std::unique_ptr<juce::AlertWindow> alert;
    /** What the alert on screen tells, while there is one. */
    Told shownAlert;
    /** Told while an alert is on screen, to be shown after it. */
    std::deque<Told> waitingAlerts;

    JUCE_DECLARE_WEAK_REFERENCEABLE (NativeFileDialog)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NativeFileDialog)
};
