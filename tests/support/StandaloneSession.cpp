/*
 * Starts the Standalone on its own virtual display, either spawned directly or typed as a command
 * at a shell in a terminal and then adopted. It sets the display, the home folder and the
 * configuration folder in the Standalone's environment. The click and colour helpers turn
 * StandaloneLayout offsets into screen points from the window positions that the display reports.
 * Each step then waits, through waitUntil or waitUnwoken, until a sampled pixel shows the expected
 * colour.
 */
#include "support/StandaloneSession.h"
#include "support/ChildEnvironment.h"

#include "model/UserDataFolder.h"

#include <algorithm>

juce::File standaloneBinary()
{
#ifdef TAMRO_STANDALONE_BINARY
    // Without the macro this is an empty File, which StartedStandalone takes as the sign to skip.
    return juce::File (TAMRO_STANDALONE_BINARY);
#else
    return {};
#endif
}

std::string quotedForTheShell (const std::string& word)
{
    std::string quoted = "'";

    // Every quote closes the quoted text, adds an escaped quote and opens it again: it's becomes
    // 'it'\''s'.
    for (const auto c : word)
        quoted += c == '\'' ? std::string ("'\\''") : std::string (1, c);

    return quoted + "'";
}

StandaloneSession::StandaloneSession (const juce::File& binary, const juce::File& home, Start how)
{
    // With no display nothing is started, so app.started() stays false.
    if (display.getName().empty())
        return;

    ChildEnvironment environment ({}, { { "DISPLAY", display.getName() },
                                        { "HOME", home.getFullPathName().toStdString() },
                                        { "XDG_CONFIG_HOME", UserDataFolder::applicationData().getFullPathName().toStdString() } });

    if (how == Start::directly)
    {
        app.spawn (binary, environment.get());
        return;
    }

    // waitForJob gives -1 when no job shows up within the hang limit, and adopting -1 leaves
    // app.started() false.
    terminal.emplace (environment.get());
    const auto path = binary.getFullPathName().toStdString();
    terminal->type (quotedForTheShell (path));
    app.adopt (terminal->waitForJob (path));
}

int StandaloneSession::editorLeft() const
{
    return mainWindow->x + StandaloneLayout::frame;
}

int StandaloneSession::editorTop() const
{
    // The editor fills the bottom of the window, so its top is the window's bottom edge, y +
    // height, less the frame and the editor's default height.
    return mainWindow->y + mainWindow->height - StandaloneLayout::frame - MainComp::defaultHeight;
}

bool StandaloneSession::editorTakesClicks()
{
    using namespace StandaloneLayout;
    // Samples the middle bar of the menu button, which shows undimmed only once the About overlay
    // has closed.
    return waitUntil ([&]
                      { return display.colourAt (editorLeft() + menuButtonX, editorTop() + menuBarY) == menuBarColour; });
}

std::optional<VirtualDisplay::Window> StandaloneSession::openLibraryWindow()
{
    using namespace StandaloneLayout;
    display.click (editorLeft() + menuButtonX, editorTop() + menuButtonY);
    // Matches any window other than the main one that has the library window's size.
    const auto library = waitForWindow ([&] (const auto& w)
                                        { return w.id != mainWindow->id && w.width == Lib_Manager_Win::windowWidth
                                                 && w.height == Lib_Manager_Win::windowHeight; });

    // Also waits for the LIBRARY button to be drawn, so later clicks land on a button that is
    // actually there.
    if (! library || ! waitUntil ([&]
                                  { return libraryButtonFace (*library, libraryButtonLeft, libraryButtonTop) == buttonFaceColour; }))
        return std::nullopt;

    return library;
}

void StandaloneSession::clickLibraryButton (const VirtualDisplay::Window& library, int left, int top)
{
    display.click (library.x + left + StandaloneLayout::buttonMiddleX, library.y + top + StandaloneLayout::buttonMiddleY);
}

std::optional<uint32_t> StandaloneSession::libraryButtonFace (const VirtualDisplay::Window& library, int left, int top)
{
    return display.colourAt (library.x + left + StandaloneLayout::buttonFaceX, library.y + top + StandaloneLayout::buttonFaceY);
}

// The look and the wake happen with every other client held, so the window cannot go between
// finding it shown and waking the Standalone.
bool StandaloneSession::waitUntilGone (unsigned long window)
{
    const auto isShown = [this, window]
    {
        const auto shown = display.shownWindows();
        return std::any_of (shown.begin(), shown.end(), [window] (const auto& w)
                            { return w.id == window; });
    };

    // Long enough for the Standalone to take what it was sent when nothing
    // holds it up; it only decides when a wake may help.
    constexpr auto leftAlone = std::chrono::milliseconds (500);
    const auto start = std::chrono::steady_clock::now();

    return waitUnwoken ([&]
                        {
                            // For the first 500 ms, or when there is no main window to wake, this
                            // only looks.
                            if (std::chrono::steady_clock::now() - start < leftAlone || ! mainWindow)
                                return ! isShown();

                            display.holdOtherClients();
                            const auto shown = isShown();

                            if (shown)
                                display.wake (mainWindow->id);

                            display.releaseOtherClients();
                            return ! shown; });
}

::testing::AssertionResult StandaloneSession::showLibraryView (const VirtualDisplay::Window& library)
{
    using namespace StandaloneLayout;
    clickLibraryButton (library, libraryButtonLeft, libraryButtonTop);

    // The ADD CURRENT spot shows a button face only in the LIBRARY view, because the PRESET BANK
    // view shows its background there.
    if (! waitUntil ([&]
                     { return libraryButtonFace (library, addCurrentLeft, addCurrentTop) == buttonFaceColour; }))
        return ::testing::AssertionFailure() << "the LIBRARY view never showed: " << describe();

    return ::testing::AssertionSuccess();
}

::testing::AssertionResult StandaloneSession::addAnEntry (const VirtualDisplay::Window& library)
{
    using namespace StandaloneLayout;
    clickLibraryButton (library, addCurrentLeft, addCurrentTop);

    // The prompt covers the ADD CURRENT spot in its own colour while its OK button shows a face.
    if (! waitUntil ([&]
                     { return libraryButtonFace (library, addCurrentLeft, addCurrentTop) == promptColour
                              && libraryButtonFace (library, promptOkLeft, promptOkTop) == buttonFaceColour; }))
        return ::testing::AssertionFailure() << "no prompt with its OK: " << describe();

    clickLibraryButton (library, promptOkLeft, promptOkTop);

    // The button face at the ADD CURRENT spot returns only once the prompt has closed.
    if (! waitUntil ([&]
                     { return libraryButtonFace (library, addCurrentLeft, addCurrentTop) == buttonFaceColour; }))
        return ::testing::AssertionFailure() << "the prompt never went: " << describe();

    return ::testing::AssertionSuccess();
}
