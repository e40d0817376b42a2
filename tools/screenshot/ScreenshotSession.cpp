#include "ScreenshotSession.h"

#include "editor/MainComp.h"
#include "editor/VanticAudioProcessorEditor.h"
#include "engine/HostDetection.h"
#include "plugin/VanticAudioProcessor.h"
#include "support/MessageWaits.h"

#include <memory>

namespace
{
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

/** Stops the timers that end a state on their own: the first opening's
    About overlay closes after MainComp::firstAboutMs, the note player's
    message goes after KeyPlayClass::messageMs, and a loaded machine may take
    longer than either to open, settle and paint the window. Called before
    any message runs after the editor is made and after the state is
    entered, so neither can have run out. */
void holdTimedEndings (MainComp& main)
{
    if (auto* about = main.getAboutOverlay())
        about->holdOpen();

    main.getFooter()->getNotePlayer().stopTimer();
}

/** Whether the editor still has work to do that a timer will start: the
    program page's reload behind a choice, the mode check behind a mode
    change. */
bool hasTimedWorkPending (MainComp& main)
{
    auto* program = main.getProgramPage();
    return main.isTimerRunning() || (program != nullptr && program->isReloadPending());
}

/** Runs what the state set going, for as long as it takes rather than for a
    time: the queued messages (the footer's updates, a layout pass) and the
    timed work behind them. */
bool settle (MainComp& main)
{
    return pumpQueuedMessages()
           && pumpMessagesUntil ([&main]
                                 { return ! hasTimedWorkPending (main); })
           && pumpQueuedMessages();
}
} // namespace

std::optional<ScreenshotChecks::Frame> ScreenshotSession::capture (const ScreenshotStates::State& state, int width,
                                                                   int height, int pauseMs, juce::String& error)
{
    auto processor = std::make_unique<VanticAudioProcessor>();
    processor->editorWidth = width;
    processor->editorHeight = height;

    std::unique_ptr<juce::AudioProcessorEditor> window (processor->createEditorIfNeeded());
    auto* editor = dynamic_cast<VanticAudioProcessorEditor*> (window.get());
    if (editor == nullptr)
    {
        error = "the processor made no editor";
        return std::nullopt;
    }

    auto& main = editor->getMainComp();
    holdTimedEndings (main);

    // Where the display's pointer happens to rest is no part of a state: a
    // control under it would report the pointer's entry, and the program
    // page would show that control's name, or not, as the server's events
    // came before the capture or after it.
    editor->setInterceptsMouseClicks (false, false);

    // A real window, so that the peer, the layout and the timers run as they
    // do in a host.
    editor->setTopLeftPosition (0, 0);
    editor->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    editor->setVisible (true);

    std::optional<ScreenshotChecks::Frame> frame;

    if (! pumpMessagesUntil ([&]
                             { return editor->isShowing() && main.getFooter()->getText().isNotEmpty(); }))
    {
        error = "the window did not show the footer's first text";
    }
    else
    {
        state.enter (*editor);
        holdTimedEndings (main);

        if (state.window != nullptr)
            if (auto* own = state.window (*editor))
                own->setInterceptsMouseClicks (false, false);

        if (pauseMs > 0)
            juce::Thread::sleep (pauseMs);

        if (! pumpMessagesUntil ([&]
                                 { return state.isShowing (*editor); }))
            error = "the editor did not come to the state";
        else if (! settle (main))
            error = "the editor did not settle";
        else if (! state.isShowing (*editor))
            error = "the state had passed before the capture";
        else
            frame = frameOf (state, *editor);

        state.leave (*editor);
        pumpQueuedMessages();
    }

    editor->removeFromDesktop();
    window.reset();
    processor.reset();
    return frame;
}
