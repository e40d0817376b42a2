#include "ScreenshotSession.h"

#include "editor/MainComp.h"
#include "editor/VanticAudioProcessorEditor.h"
#include "engine/HostDetection.h"
#include "plugin/VanticAudioProcessor.h"
#include "support/MessagePump.h"

#include <memory>

namespace
{
// A state is captured once it shows, which may take a reload that waits
// behind the window's first exposes on a loaded machine, and after a
// settling long enough for the exposes, the footer's updates and a layout
// pass, and short enough that the first opening's About overlay (2000 ms)
// and the note player's message (750 ms) are still up.
constexpr int openingTimeoutMs = 5000;
constexpr int showingTimeoutMs = 5000;
constexpr int settleMs = 250;
// A loaded machine may be slow to open the window and let a timed state pass
// before the capture.
constexpr int tries = 3;

// The tabs by role, for the report.
const char* const tabNames[AppBar::tabCount] = { "PROGRAM", "MULTI", "MIDI", "KEYS", "MIXER", "CONTROLS", "ABOUT" };

// The captions' colours, as the tabs paint them.
const juce::Colour unlitCaption { 0xffc8c8c8 };
const juce::Colour litCaption { 0xff71adff };
// The caption's box outline is 2 px wide; the caption keeps clear of it.
constexpr int outlineInset = 3;

ScreenshotChecks::Frame frameOf (const ScreenshotStates::State& state, VanticAudioProcessorEditor& editor)
{
    auto& main = editor.getMainComp();

    ScreenshotChecks::Frame frame;
    frame.image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    frame.aboutShowing = main.isAboutShowing();
    frame.midiSetupShowing = main.isMidiSetupShown();
    frame.receiveDialogShowing = main.getTransferPanel() != nullptr && main.getTransferPanel()->dialog != nullptr;
    frame.standInPage = state.standIn;
    frame.hostIsLogic = HostDetection::isLogic (HostDetection::hostOfProcess());
    if (auto* setup = main.getMidiSetupWindow())
        frame.latencyModeShown = setup->latencyPanel.modeLabel.isVisible();

    if (state.window != nullptr)
        if (auto* window = state.window (editor))
            frame.window = window->createComponentSnapshot (window->getLocalBounds(), true, 1.0f);

    if (auto* keyboard = main.getKeyboard(); keyboard->isVisible())
        frame.keyboard = editor.getLocalArea (keyboard, keyboard->getLocalBounds());

    auto* bar = main.getTopBar();
    frame.topBar = editor.getLocalArea (bar, bar->getLocalBounds());

    for (int role = 0; role < AppBar::tabCount; ++role)
    {
        auto& tab = bar->getTab ((AppBar::TabRole) role);
        const int boxTop = (tab.getHeight() - tab.boxHeight) / 2;
        const auto box = juce::Rectangle<int> (0, boxTop, tab.getWidth(), tab.boxHeight).reduced (outlineInset);

        frame.tabs.push_back ({ tabNames[role],
                                editor.getLocalArea (&tab, tab.getLocalBounds()),
                                editor.getLocalArea (&tab, box),
                                tab.lit ? litCaption : tab.textColour.value_or (unlitCaption) });
    }

    return frame;
}

/** One try: true when the editor showed the state at the capture. */
bool captureOnce (const ScreenshotStates::State& state, int width, int height, ScreenshotChecks::Frame& frame,
                  juce::String& error)
{
    auto processor = std::make_unique<VanticAudioProcessor>();
    processor->editorWidth = width;
    processor->editorHeight = height;

    std::unique_ptr<juce::AudioProcessorEditor> window (processor->createEditorIfNeeded());
    auto* editor = dynamic_cast<VanticAudioProcessorEditor*> (window.get());
    if (editor == nullptr)
    {
        error = "the processor made no editor";
        return false;
    }

    // A real window, so that the peer, the layout and the timers run as they
    // do in a host.
    editor->setTopLeftPosition (0, 0);
    editor->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    editor->setVisible (true);

    auto& main = editor->getMainComp();
    if (! pumpMessagesUntil ([&]
                             { return editor->isShowing() && main.getFooter()->getText().isNotEmpty(); },
                             openingTimeoutMs))
    {
        error = "the window did not show the footer's first text";
        return false;
    }

    state.enter (*editor);
    pumpMessagesUntil ([&]
                       { return state.isShowing (*editor); },
                       showingTimeoutMs);
    pumpMessages (settleMs);

    const bool shown = state.isShowing (*editor);
    if (shown)
        frame = frameOf (state, *editor);
    else
        error = "the state had passed before the capture";

    state.leave (*editor);
    pumpMessages (10);

    editor->removeFromDesktop();
    window.reset();
    processor.reset();
    return shown;
}
} // namespace

std::optional<ScreenshotChecks::Frame> ScreenshotSession::capture (const ScreenshotStates::State& state, int width,
                                                                   int height, juce::String& error, int& triesTaken)
{
    for (triesTaken = 1; triesTaken <= tries; ++triesTaken)
    {
        ScreenshotChecks::Frame frame;
        if (captureOnce (state, width, height, frame, error))
            return frame;
    }
    triesTaken = tries;
    return std::nullopt;
}
