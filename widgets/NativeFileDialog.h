#pragma once

#include "library/FileDialog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The file dialog on screen, for FileMan. It opens asynchronously (modal
    loops are off) and stays in front of the library window, which is always
    on top. */
class NativeFileDialog final : public FileDialog
{
public:
    /** parent: the component the dialogs belong to (may be null). */
    explicit NativeFileDialog (juce::Component* parent = nullptr);
    ~NativeFileDialog() override;

    void chooseFile (const Request& request, FileAnswer answer) override;
    void confirmOverwrite (const juce::File& file, ConfirmAnswer answer) override;

private:
    juce::Component::SafePointer<juce::Component> parent;
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NativeFileDialog)
};
