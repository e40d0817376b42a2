#pragma once

#include "library/FileDialog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The file dialog on screen, for FileMan, and the alerts that a file could
    not be written or read. Both open asynchronously (modal loops are off)
    and stay in front of the library window, which is always on top. The
    alert is this object's own: it goes with it, so none outlives the window
    that raised it (nor the plug-in). */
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
    void tell (const juce::String& title, const juce::File& file, const juce::String& reason);

    juce::Component::SafePointer<juce::Component> parent;
    std::unique_ptr<juce::FileChooser> chooser;
    std::unique_ptr<juce::AlertWindow> alert;
    int alertsRaised = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (NativeFileDialog)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NativeFileDialog)
};
