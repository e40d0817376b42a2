#include "widgets/NativeFileDialog.h"

#include <algorithm>

namespace
{
// On Linux the system's dialog is another program's window (zenity,
// kdialog), which the window manager may put behind an always-on-top
// window; JUCE's own dialog box joins the always-on-top layer instead.
#if JUCE_LINUX || JUCE_BSD
constexpr bool useSystemDialog = false;
#else
constexpr bool useSystemDialog = true;
#endif
} // namespace

NativeFileDialog::NativeFileDialog (juce::Component* p)
    : parent (p)
{
}

NativeFileDialog::~NativeFileDialog() = default;

void NativeFileDialog::chooseFile (const Request& request, FileAnswer answer)
{
    chooser = std::make_unique<juce::FileChooser> (request.title, request.start, request.patterns, useSystemDialog, false, parent.getComponent());

    const auto flags = juce::FileBrowserComponent::canSelectFiles
                       | (request.save ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::warnAboutOverwriting
                                       : juce::FileBrowserComponent::openMode);

    chooser->launchAsync (flags, [answer = std::move (answer)] (const juce::FileChooser& chosen)
                          { answer (chosen.getResult()); });
}

void NativeFileDialog::confirmOverwrite (const juce::File& file, ConfirmAnswer answer)
{
    const auto options = juce::MessageBoxOptions()
                             .withIconType (juce::MessageBoxIconType::WarningIcon)
                             .withTitle ("File already exists")
                             .withMessage ("There's already a file called: " + file.getFullPathName() + "\n\nAre you sure you want to overwrite it?")
                             .withButton ("OK")
                             .withButton ("CANCEL")
                             .withAssociatedComponent (parent.getComponent());

    // AlertWindow rather than the system's box, for the same reason as above.
    juce::AlertWindow::showAsync (options, [answer = std::move (answer)] (int result)
                                  { answer (result == 1); });
}

void NativeFileDialog::tellNotWritten (const juce::File& file, const juce::String& reason)
{
    tell ("Could not save", file, reason);
}

void NativeFileDialog::tellNotRead (const juce::File& file, const juce::String& reason)
{
    tell ("Could not load", file, reason);
}

void NativeFileDialog::tell (const juce::String& title, const juce::File& file, const juce::String& reason)
{
    const Told told { title, file.getFullPathName() + "\n\n" + reason };

    // The same failure told again (a save tried again, and failing as
    // before) tells the user nothing new: one alert says it.
    const auto same = [&told] (const Told& other)
    { return other.title == told.title && other.message == told.message; };

    if ((alert != nullptr && same (shownAlert)) || std::any_of (waitingAlerts.begin(), waitingAlerts.end(), same))
        return;

    waitingAlerts.push_back (told);

    if (alert == nullptr)
        showNextAlert();
}

void NativeFileDialog::showNextAlert()
{
    if (waitingAlerts.empty() || alert != nullptr)
        return;

    shownAlert = waitingAlerts.front();
    waitingAlerts.pop_front();

    alert = std::make_unique<juce::AlertWindow> (shownAlert.title, shownAlert.message, juce::MessageBoxIconType::WarningIcon, parent.getComponent());
    alert->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey));
    alert->setAlwaysOnTop (true);

    // Closed by its button; the next one follows. The answer finds this
    // object gone when the window that owns it was closed first.
    alert->enterModalState (true, juce::ModalCallbackFunction::create ([weak = juce::WeakReference<NativeFileDialog> (this)] (int)
                                                                       {
                                                                           if (auto* self = weak.get())
                                                                               self->closeAlert(); }),
                            false);
}

void NativeFileDialog::closeAlert()
{
    alert.reset();

    // The next alert comes with a later message: one opened in the same
    // message as the last one's window goes leaves what lay under that
    // window unpainted where the new one is smaller, on an X server without
    // a compositor.
    juce::MessageManager::callAsync ([weak = juce::WeakReference<NativeFileDialog> (this)]
                                     {
                                         if (auto* self = weak.get())
                                             self->showNextAlert(); });
}
