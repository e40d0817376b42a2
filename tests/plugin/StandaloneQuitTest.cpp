// The built Standalone, on an X server of the test's own, driven with the
// pointer as a user drives it, then ended by a signal as a logout, `kill`, a
// service manager or Ctrl-C ends it.
#include "editor/MainComp.h"
#include "editor/VanticAudioProcessorEditor.h"
#include "engine/SettingsFile.h"
#include "library/ArrangementLibrary.h"
#include "library/DefaultLibrary.h"
#include "library/LibraryEntry.h"
#include "model/UserDataFolder.h"
#include "pages/Lib_Manager_Comp.h"
#include "pages/Lib_Manager_Win.h"
#include "plugin/ArrangementFiles.h"
#include "tests/support/ChildEnvironment.h"
#include "tests/support/MessageWaits.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace
{
#ifdef TAMRO_STANDALONE_BINARY
const juce::File standaloneBinary { TAMRO_STANDALONE_BINARY };
#else
const juce::File standaloneBinary; // the sanitizer builds have no Standalone
#endif

/** A Standalone as a child process, with the display, home and
    configuration folder it is given, and the signals a login session gives
    a program: none blocked, none ignored. Killed at once if it outlives the
    test. Should this process be killed first, the Standalone, which holds
    its output as the X server no longer does, ends a moment after the
    server, as its connection breaks. */
class StandaloneProcess
{
public:
    StandaloneProcess (const juce::File& binary, const std::string& display, const juce::File& home, const juce::File& configHome)
    {
        if (display.empty())
            return;

        ChildEnvironment environment ({}, { { "DISPLAY", display },
                                            { "HOME", home.getFullPathName().toStdString() },
                                            { "XDG_CONFIG_HOME", configHome.getFullPathName().toStdString() } });

        posix_spawnattr_t attributes;
        posix_spawnattr_init (&attributes);
        sigset_t none, quitting;
        sigemptyset (&none);
        sigemptyset (&quitting);

        for (auto number : { SIGTERM, SIGHUP, SIGINT })
            sigaddset (&quitting, number);

        posix_spawnattr_setsigmask (&attributes, &none);
        posix_spawnattr_setsigdefault (&attributes, &quitting);
        posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

        const auto path = binary.getFullPathName().toStdString();
        const char* arguments[] = { path.c_str(), nullptr };

        if (posix_spawn (&pid, path.c_str(), nullptr, &attributes, const_cast<char**> (arguments), environment.get()) != 0)
            pid = -1;

        posix_spawnattr_destroy (&attributes);
    }

    ~StandaloneProcess()
    {
        if (pid > 0 && ! hasEnded())
        {
            kill (pid, SIGKILL);
            waitpid (pid, nullptr, 0);
        }
    }

    bool started() const noexcept { return pid > 0; }

    void send (int signalNumber) { kill (pid, signalNumber); }

    bool hasEnded()
    {
        if (! ended && waitpid (pid, &status, WNOHANG) == pid)
            ended = true;

        return ended;
    }

    /** True once the process has ended, false when it still runs after the
        hang limit. */
    bool waitForEnd()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (hangLimitMilliseconds);

        while (! hasEnded())
        {
            if (std::chrono::steady_clock::now() >= end)
                return false;

            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }

        return true;
    }

    std::string howItEnded() const
    {
        if (! ended)
            return "still running";

        if (WIFEXITED (status))
            return "exit status " + std::to_string (WEXITSTATUS (status));

        if (WIFSIGNALED (status))
            return "killed by signal " + std::to_string (WTERMSIG (status)) + " (" + strsignal (WTERMSIG (status)) + ")";

        return "ended, status " + std::to_string (status);
    }

    bool endedWithZero() const noexcept { return ended && WIFEXITED (status) && WEXITSTATUS (status) == 0; }

    bool killedBy (int signalNumber) const noexcept { return ended && WIFSIGNALED (status) && WTERMSIG (status) == signalNumber; }

    /** Whether a signal sent to the process waits to be taken: it is in the
        process's pending set, from which the system takes it as it runs the
        handler or the default action. */
    bool isPending (int signalNumber) const { return isInSet ("ShdPnd:", signalNumber); }

    /** Whether the process has a handler for the signal. */
    bool catches (int signalNumber) const { return isInSet ("SigCgt:", signalNumber); }

private:
    /** Whether the signal is in a set that /proc/<pid>/status shows. */
    bool isInSet (const std::string& field, int signalNumber) const
    {
        std::ifstream statusFile ("/proc/" + std::to_string (pid) + "/status");

        for (std::string line; std::getline (statusFile, line);)
            if (line.rfind (field, 0) == 0)
                return ((std::stoull (line.substr (field.size()), nullptr, 16) >> (signalNumber - 1)) & 1) != 0;

        return false;
    }

    pid_t pid = -1;
    int status = 0;
    bool ended = false;
};

/** The Standalone on a display of its own, and the waits for what it shows. */
struct StandaloneSession
{
    StandaloneSession (const juce::File& binary, const juce::File& home)
        : app (binary, display.getName(), home, UserDataFolder::applicationData())
    {
    }

    /** Waits until the condition holds, for no longer than the hang limit,
        and not at all once the Standalone has ended. Meanwhile the
        Standalone is kept reading its X connection (VirtualDisplay::wake),
        as a user's pointer keeps it reading. */
    template <typename Condition>
    bool waitUntil (Condition condition)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (hangLimitMilliseconds);

        while (! condition())
        {
            if (app.hasEnded() || std::chrono::steady_clock::now() >= end)
                return false;

            if (mainWindow)
                display.wake (mainWindow->id);

            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }

        return true;
    }

    /** The first window shown that `matches`, once one is. */
    template <typename Matches>
    std::optional<VirtualDisplay::Window> waitForWindow (Matches matches)
    {
        std::optional<VirtualDisplay::Window> found;
        waitUntil ([&]
                   {
                       for (const auto& window : display.shownWindows())
                           if (matches (window))
                               found = window;

                       return found.has_value(); });
        return found;
    }

    /** Waits for the Standalone's own window and keeps it as mainWindow. */
    bool showsItsWindow()
    {
        mainWindow = waitForWindow ([] (const auto& w)
                                    { return w.title == "Tessarin VST"; });
        return mainWindow.has_value();
    }

    std::string describe()
    {
        std::string text = app.howItEnded() + "; windows shown:";

        for (const auto& window : display.shownWindows())
            text += " \"" + window.title + "\" " + std::to_string (window.width) + "x" + std::to_string (window.height)
                    + "+" + std::to_string (window.x) + "+" + std::to_string (window.y) + ";";

        return text;
    }

    VirtualDisplay display;
    StandaloneProcess app;
    std::optional<VirtualDisplay::Window> mainWindow;
};

struct QuitSignal
{
    int number;
    const char* name;
};

void PrintTo (const QuitSignal& quitSignal, std::ostream* stream) { *stream << quitSignal.name; }

const QuitSignal quitSignals[] { { SIGTERM, "SIGTERM" }, { SIGHUP, "SIGHUP" }, { SIGINT, "SIGINT" } };

struct StandaloneQuit : public ::testing::TestWithParam<QuitSignal>
{
    void SetUp() override
    {
        if (standaloneBinary == juce::File())
            GTEST_SKIP() << "the sanitizer builds have no Standalone";

        started.emplace (standaloneBinary, home.getFolder());
        ASSERT_EQ (started->display.getFailure(), "");
        ASSERT_TRUE (started->app.started());
        ASSERT_TRUE (started->showsItsWindow()) << "no Standalone window: " << started->describe();
    }

    // The Standalone's home, and so its configuration folder, is a fresh one
    // of its own.
    const TemporaryFolder home;
    std::optional<StandaloneSession> started;
};

// Places in the windows, as the editor and the library window lay them out.
// The editor fills the bottom of the Standalone's window inside its one-pixel
// frame, below JUCE's title bar and strips.
constexpr int standaloneFrame = 1;
// The top bar's menu button, 36 x 36 at (0, 14) of the bar, with three grey
// bars, the middle one at (8, 14), 20 x 3.
constexpr int menuButtonX = MainComp::woodWidth + 18;
constexpr int menuButtonY = 32;
constexpr int menuBarY = 14 + 15;
constexpr uint32_t menuBarColour = 0x999999;
// The library window's buttons are 100 x 34, clicked in their middle. Each
// shows its face 10 pixels in from its left and 8 down from its top: the
// top of the grey body its image draws.
constexpr int buttonMiddleX = 50;
constexpr int buttonMiddleY = 17;
constexpr int buttonFaceX = 10;
constexpr int buttonFaceY = 8;
constexpr uint32_t buttonFaceColour = 0x53575e;
// The LIBRARY button at (130, 22).
constexpr int libraryButtonLeft = 130;
constexpr int libraryButtonTop = 22;
// The LIBRARY view lies at (0, 50), 900 x 528; its ADD CURRENT button at
// (width - 120, height - 360), where the PRESET BANK view, which the window
// opens on, shows its background. The prompt covers the view in its own
// colour, with OK at (340 + 120, 116) beside Cancel.
constexpr int libraryViewTop = 50;
constexpr int addCurrentLeft = Lib_Manager_Win::windowWidth - 120;
constexpr int addCurrentTop = libraryViewTop + (Lib_Manager_Win::windowHeight - 92) - 360;
constexpr int promptOkLeft = (Lib_Manager_Win::windowWidth - 220) / 2 + 120;
constexpr int promptOkTop = libraryViewTop + 116;
constexpr uint32_t promptColour = 0x191919;
// How far the editor's resize corner is dragged.
constexpr int widthGrowth = 100;
constexpr int heightGrowth = 60;
} // namespace

TEST_P (StandaloneQuit, SavesTheOpenWorkAndEndsWithZero)
{
    const auto quitSignal = GetParam();
    auto& session = *started;
    auto& display = session.display;
    auto& app = session.app;
    const auto mainWindow = *session.mainWindow;
    const int editorLeft = mainWindow.x + standaloneFrame;
    const int editorTop = mainWindow.y + mainWindow.height - standaloneFrame - MainComp::defaultHeight;

    // The About overlay of the editor's first opening holds every click
    // until it closes itself; the menu button shows undimmed once it has.
    ASSERT_TRUE (session.waitUntil ([&]
                                    { return display.colourAt (editorLeft + menuButtonX, editorTop + menuBarY) == menuBarColour; }))
        << "the menu button never showed: " << session.describe();

    // An entry added in the LIBRARY view, left open.
    display.click (editorLeft + menuButtonX, editorTop + menuButtonY);
    const auto libraryWindow = session.waitForWindow ([&] (const auto& w)
                                                      { return w.id != mainWindow.id && w.width == Lib_Manager_Win::windowWidth
                                                               && w.height == Lib_Manager_Win::windowHeight; });
    ASSERT_TRUE (libraryWindow) << "no library window: " << session.describe();

    // Each click waits until what it lands on is shown.
    const auto clickButton = [&] (int left, int top)
    { display.click (libraryWindow->x + left + buttonMiddleX, libraryWindow->y + top + buttonMiddleY); };
    const auto faceOf = [&] (int left, int top)
    { return display.colourAt (libraryWindow->x + left + buttonFaceX, libraryWindow->y + top + buttonFaceY); };

    ASSERT_TRUE (session.waitUntil ([&]
                                    { return faceOf (libraryButtonLeft, libraryButtonTop) == buttonFaceColour; }))
        << "the library window's buttons never showed: " << session.describe();

    clickButton (libraryButtonLeft, libraryButtonTop);
    ASSERT_TRUE (session.waitUntil ([&]
                                    { return faceOf (addCurrentLeft, addCurrentTop) == buttonFaceColour; }))
        << "the LIBRARY view never showed: " << session.describe();

    clickButton (addCurrentLeft, addCurrentTop);
    ASSERT_TRUE (session.waitUntil ([&]
                                    { return faceOf (addCurrentLeft, addCurrentTop) == promptColour
                                             && faceOf (promptOkLeft, promptOkTop) == buttonFaceColour; }))
        << "no prompt with its OK: " << session.describe();

    clickButton (promptOkLeft, promptOkTop);
    ASSERT_TRUE (session.waitUntil ([&]
                                    { return faceOf (addCurrentLeft, addCurrentTop) == buttonFaceColour; }))
        << "the prompt never went: " << session.describe();

    // The editor made larger.
    const int cornerX = editorLeft + MainComp::defaultWidth - VanticAudioProcessorEditor::cornerSize / 4;
    const int cornerY = editorTop + MainComp::defaultHeight - VanticAudioProcessorEditor::cornerSize / 4;
    display.press (cornerX, cornerY);
    display.moveTo (cornerX + widthGrowth, cornerY + heightGrowth);
    const auto grown = session.waitForWindow ([&] (const auto& w)
                                              { return w.id == mainWindow.id && w.width == mainWindow.width + widthGrowth
                                                       && w.height == mainWindow.height + heightGrowth; });
    display.release();
    ASSERT_TRUE (grown) << "the editor did not grow: " << session.describe();

    app.send (quitSignal.number);
    ASSERT_TRUE (app.waitForEnd()) << quitSignal.name << " did not end the Standalone";
    EXPECT_TRUE (app.endedWithZero()) << quitSignal.name << ": " << app.howItEnded();

    // The LIBRARY view saved its list: the default library and the entry.
    juce::MemoryBlock library;
    Lib_Manager_Comp::libraryFile().loadFileAsData (library);
    const auto entries = ArrangementLibrary::read (library.getData(), library.getSize());
    const auto defaults = ArrangementLibrary::read (DefaultLibrary::image().getData(), DefaultLibrary::image().getSize());
    ASSERT_TRUE (defaults);
    ASSERT_TRUE (entries) << "no library file: the entry is lost";
    ASSERT_EQ (entries->size(), defaults->size() + 1);
    EXPECT_EQ (LibraryEntry::entryName (entries->back()), "Untitled");

    // The engine saved its settings, the editor's new size among them.
    const auto settings = SettingsFile::splitSettings (UserDataFolder::tamro().getChildFile (SettingsFile::fileName).loadFileAsString());
    EXPECT_EQ (settings[SettingsFile::editorWidthItem], juce::String (MainComp::defaultWidth + widthGrowth));
    EXPECT_EQ (settings[SettingsFile::editorHeightItem], juce::String (MainComp::defaultHeight + heightGrowth));

    // The Standalone's own settings file holds the plug-in's state, which the
    // next start restores: the arrangements the processor saved as it went.
    const auto standaloneSettings = juce::parseXML (home.getFolder().getChildFile (".config/Tessarin VST.settings"));
    ASSERT_NE (standaloneSettings, nullptr) << "no settings file of the Standalone";
    const auto* filterState = standaloneSettings->getChildByAttribute ("name", "filterState");
    ASSERT_NE (filterState, nullptr) << "the settings file holds no filterState";

    juce::MemoryBlock state, bank;
    EXPECT_TRUE (state.fromBase64Encoding (filterState->getStringAttribute ("val")));
    ArrangementFiles::bankFile().loadFileAsData (bank);
    EXPECT_GT (bank.getSize(), 0u);
    EXPECT_TRUE (state == bank) << "filterState is not the arrangement bank the processor saved";
}

// The quit hangs (the X server answers nothing, so its windows never go)
// and the same signal comes again, as a user presses Ctrl-C twice or a
// service manager repeats SIGTERM: the second ends the Standalone as the
// system's default does.
TEST_P (StandaloneQuit, TheSameSignalAgainWhileTheQuitHangsEndsItAsTheSystemDoes)
{
    const auto quitSignal = GetParam();
    auto& session = *started;
    auto& display = session.display;
    auto& app = session.app;

    // Taken by the Standalone's handler, the first leaves it running, its
    // quit held up by the server.
    ASSERT_TRUE (session.waitUntil ([&]
                                    { return app.catches (quitSignal.number); }))
        << "no handler for " << quitSignal.name << ": " << session.describe();
    display.holdOtherClients();
    app.send (quitSignal.number);
    const auto firstTaken = session.waitUntil ([&]
                                               { return ! app.isPending (quitSignal.number); });

    if (firstTaken)
    {
        app.send (quitSignal.number);
        session.waitUntil ([&]
                           { return app.hasEnded() || ! app.isPending (quitSignal.number); });
    }

    display.releaseOtherClients();
    ASSERT_TRUE (firstTaken) << quitSignal.name << " once was not taken, or ended the Standalone: " << session.describe();
    ASSERT_TRUE (app.waitForEnd()) << "the Standalone did not end";
    EXPECT_TRUE (app.killedBy (quitSignal.number)) << quitSignal.name << " twice: " << app.howItEnded();
}

INSTANTIATE_TEST_SUITE_P (Signals, StandaloneQuit, ::testing::ValuesIn (quitSignals),
                          [] (const ::testing::TestParamInfo<QuitSignal>& instance)
                          { return std::string (instance.param.name); });
