// A window of the Standalone that goes leaves no picture of itself, on an X
// server without a compositor, with the pointer left where it was: nothing
// then makes the Standalone read its X connection but what it does of
// itself. JUCE's Options menu, the file chooser box, an alert and the
// library window, each closed as a user closes it.
#include "pages/Lib_Manager_Comp.h"
#include "tests/support/StandaloneSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace
{
using ClosedWindows = StartedStandalone<StandaloneSession::Start::directly>;

/** The screen's pixels, and the area they show. */
struct Picture
{
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<uint32_t> pixels;

    uint32_t at (int screenX, int screenY) const { return pixels[(size_t) ((screenY - y) * width + screenX - x)]; }
};

Picture pictureOf (VirtualDisplay& display, int x, int y, int width, int height)
{
    return { x, y, width, height, display.colours (x, y, width, height) };
}

/** What a closed window leaves on screen: the pixels of its area that show
    what it showed, where what lay under it looked otherwise. */
size_t leftOnScreen (const Picture& now, const Picture& shown, const Picture& under)
{
    size_t left = 0;

    for (int y = shown.y; y < shown.y + shown.height; ++y)
        for (int x = shown.x; x < shown.x + shown.width; ++x)
            if (shown.at (x, y) != under.at (x, y) && now.at (x, y) == shown.at (x, y))
                ++left;

    return left;
}

/** Opens a window, waits until it is drawn, closes it as a user does, and
    checks that what lay under it is drawn again. */
void openAndClose (StandaloneSession& session, const char* what, const std::function<void()>& open,
                   const std::function<void (const VirtualDisplay::Window&)>& close)
{
    SCOPED_TRACE (what);
    auto& display = session.display;
    const auto before = display.shownWindows();
    const auto screen = [&display]
    { return pictureOf (display, 0, 0, VirtualDisplay::screenWidth, VirtualDisplay::screenHeight); };
    const auto under = screen();
    ASSERT_FALSE (under.pixels.empty());

    open();

    if (::testing::Test::HasFatalFailure())
        return;

    // The largest new one: a window's shadow is drawn by windows of its own,
    // strips along its edges.
    std::optional<VirtualDisplay::Window> window;
    ASSERT_TRUE (session.waitUntil ([&]
                                    {
                                        for (const auto& w : display.shownWindows())
                                            if (std::none_of (before.begin(), before.end(), [&w] (const auto& b)
                                                              { return b.id == w.id; })
                                                && w.width >= 50 && w.height >= 50
                                                && (! window || w.width * w.height > window->width * window->height))
                                                window = w;

                                        return window.has_value(); }))
        << "no window: " << session.describe();

    // Drawn: most of its area looks other than what lies under it.
    Picture shown;
    ASSERT_TRUE (session.waitUntil ([&]
                                    {
                                        shown = pictureOf (display, window->x, window->y, window->width, window->height);
                                        size_t drawn = 0;

                                        for (int y = window->y; y < window->y + window->height; ++y)
                                            for (int x = window->x; x < window->x + window->width; ++x)
                                                drawn += ! shown.pixels.empty() && shown.at (x, y) != under.at (x, y) ? 1 : 0;

                                        return drawn * 2 > (size_t) (window->width * window->height); }))
        << "the window was never drawn: " << session.describe();

    close (*window);
    ASSERT_TRUE (session.waitUntilGone (window->id)) << "the window did not go: " << session.describe();

    size_t left = 0;
    EXPECT_TRUE (session.waitUnwoken ([&]
                                      { return (left = leftOnScreen (screen(), shown, under)) == 0; }))
        << left << " of the " << window->width * window->height << " pixels it covered still show it";
}
} // namespace

TEST_F (ClosedWindows, LeaveNoPictureOfThemselves)
{
    using namespace StandaloneLayout;
    auto& session = *started;
    auto& display = session.display;
    const auto mainWindow = *session.mainWindow;
    ASSERT_TRUE (session.editorTakesClicks()) << "the menu button never showed: " << session.describe();

    openAndClose (
        session, "JUCE's Options menu, left by Escape", [&]
        { display.click (mainWindow.x + optionsButtonX, mainWindow.y + optionsButtonY); },
        [&] (const auto&)
        { display.type (VirtualDisplay::Key::escapeKey); });

    // The library cannot be saved: DONE tells so once, and then keeps the
    // list for the next view and closes.
    struct FolderInTheWay
    {
        ~FolderInTheWay() { name.deleteRecursively(); }
        const juce::File name;
    } const inTheWay { Lib_Manager_Comp::libraryFile() };
    ASSERT_TRUE (inTheWay.name.createDirectory());
    std::optional<VirtualDisplay::Window> library;
    openAndClose (
        session, "the library window, closed by DONE", [&]
        {
            library = session.openLibraryWindow();
            ASSERT_TRUE (library) << "no library window: " << session.describe();

            ASSERT_TRUE (session.showLibraryView (*library));

            openAndClose (
                session, "the file chooser, cancelled by Escape", [&]
                { session.clickLibraryButton (*library, loadLeft, loadTop); },
                [&] (const auto&)
                { display.type (VirtualDisplay::Key::escapeKey); });

            ASSERT_TRUE (session.addAnEntry (*library));

            openAndClose (
                session, "an alert, closed by OK (Return)", [&]
                { session.clickLibraryButton (*library, doneLeft, doneTop); },
                [&] (const auto&)
                { display.type (VirtualDisplay::Key::returnKey); }); },
        [&] (const auto&)
        { session.clickLibraryButton (*library, doneLeft, doneTop); });
}
