// The built Standalone, on an X server of the test's own, driven with the
// pointer as a user drives it, then ended by a signal as a logout, `kill`, a
// service manager, Ctrl-C or a closed terminal ends it.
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
#include "plugin/StandaloneQuitSignals.h"
#include "tests/support/StandaloneSession.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

namespace
{
struct QuitSignal
{
    int number;
    const char* name;
};

void PrintTo (const QuitSignal& quitSignal, std::ostream* stream) { *stream << quitSignal.name; }

const QuitSignal quitSignals[] { { SIGTERM, "SIGTERM" }, { SIGHUP, "SIGHUP" }, { SIGINT, "SIGINT" } };

struct StandaloneQuit : public StartedStandalone<StandaloneSession::Start::directly>,
                        public ::testing::WithParamInterface<QuitSignal>
{
};

using StandaloneQuitRequest = StartedStandalone<StandaloneSession::Start::directly>;
using StandaloneInATerminal = StartedStandalone<StandaloneSession::Start::fromATerminal>;

// How far the editor's resize corner is dragged.
constexpr int widthGrowth = 100;
constexpr int heightGrowth = 60;

/** An entry added in the LIBRARY view, left open, and the editor made
    larger: what a quit must save. */
void workInTheStandalone (StandaloneSession& session)
{
    auto& display = session.display;
    const auto mainWindow = *session.mainWindow;

    ASSERT_TRUE (session.editorTakesClicks()) << "the menu button never showed: " << session.describe();
    const auto libraryWindow = session.openLibraryWindow();
    ASSERT_TRUE (libraryWindow) << "no library window: " << session.describe();

    ASSERT_TRUE (session.showLibraryView (*libraryWindow));
    ASSERT_TRUE (session.addAnEntry (*libraryWindow));

    // The editor made larger by its resize corner.
    const int editorLeft = session.editorLeft();
    const int editorTop = session.editorTop();
    const int cornerX = editorLeft + MainComp::defaultWidth - VanticAudioProcessorEditor::cornerSize / 4;
    const int cornerY = editorTop + MainComp::defaultHeight - VanticAudioProcessorEditor::cornerSize / 4;
    display.press (cornerX, cornerY);
    display.moveTo (cornerX + widthGrowth, cornerY + heightGrowth);
    const auto grown = session.waitForWindow ([&] (const auto& w)
                                              { return w.id == mainWindow.id && w.width == mainWindow.width + widthGrowth
                                                       && w.height == mainWindow.height + heightGrowth; });
    display.release();
    ASSERT_TRUE (grown) << "the editor did not grow: " << session.describe();
}

/** The work of workInTheStandalone, as the ended Standalone left it on disk. */
void expectTheStandalonesWorkSaved (const juce::File& home)
{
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
    const auto standaloneSettings = juce::parseXML (home.getChildFile (".config/Tessarin VST.settings"));
    ASSERT_NE (standaloneSettings, nullptr) << "no settings file of the Standalone";
    const auto* filterState = standaloneSettings->getChildByAttribute ("name", "filterState");
    ASSERT_NE (filterState, nullptr) << "the settings file holds no filterState";

    juce::MemoryBlock state, bank;
    EXPECT_TRUE (state.fromBase64Encoding (filterState->getStringAttribute ("val")));
    ArrangementFiles::bankFile().loadFileAsData (bank);
    EXPECT_GT (bank.getSize(), 0u);
    EXPECT_TRUE (state == bank) << "filterState is not the arrangement bank the processor saved";
}
} // namespace

TEST_P (StandaloneQuit, SavesTheOpenWorkAndEndsWithZero)
{
    const auto quitSignal = GetParam();
    auto& app = started->app;
    ASSERT_NO_FATAL_FAILURE (workInTheStandalone (*started));

    app.send (quitSignal.number);
    ASSERT_TRUE (app.waitForEnd()) << quitSignal.name << " did not end the Standalone";
    EXPECT_TRUE (app.endedWithZero()) << quitSignal.name << ": " << app.howItEnded();
    expectTheStandalonesWorkSaved (home.getFolder());
}

// A logout and a service manager may both send SIGTERM, or a `kill` be
// repeated: the second, milliseconds after the first, asks for the quit
// under way. The server holds the quit up meanwhile, so that the second
// comes while it runs and not after it ended.
TEST_F (StandaloneQuitRequest, TwoSigtermsAFewMillisecondsApartQuitOnce)
{
    auto& session = *started;
    auto& app = session.app;
    ASSERT_NO_FATAL_FAILURE (workInTheStandalone (session));

    session.display.holdOtherClients();
    const auto taken = [&]
    { return session.waitUntil ([&]
                                { return ! app.isPending (SIGTERM); }); };
    app.send (SIGTERM);
    const auto firstTaken = taken();
    app.send (SIGTERM);
    const auto secondTaken = taken();
    session.display.releaseOtherClients();

    EXPECT_TRUE (firstTaken && secondTaken) << "a SIGTERM was not taken: " << session.describe();
    ASSERT_TRUE (app.waitForEnd()) << "SIGTERM twice did not end the Standalone";
    EXPECT_TRUE (app.endedWithZero()) << "SIGTERM twice: " << app.howItEnded();
    expectTheStandalonesWorkSaved (home.getFolder());
}

// Started from a shell in a terminal window, and the window closed: the
// shell passes its SIGHUP on to its jobs, and the system sends the
// terminal's foreground job another as the shell exits, milliseconds later.
TEST_F (StandaloneInATerminal, AClosedTerminalKeepsTheOpenWork)
{
    auto& app = started->app;
    ASSERT_NO_FATAL_FAILURE (workInTheStandalone (*started));

    started->terminal->close();
    ASSERT_TRUE (app.waitForEnd()) << "closing the terminal did not end the Standalone";

    // A quit that ends before the shell has exited leaves how it ended to
    // the shell; the second SIGHUP comes only as the shell exits, so none
    // can have ended that one.
    EXPECT_TRUE (app.endedWithZero() || app.endedUnderAnother()) << "the terminal closed: " << app.howItEnded();
    expectTheStandalonesWorkSaved (home.getFolder());
}

// The quit hangs (the X server answers nothing, so its windows never go)
// and the same signal comes again once the quit has had time to finish, as a
// user presses Ctrl-C again or a service manager repeats SIGTERM: the second
// ends the Standalone as the system's default does.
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

    // A repeat sooner than the interval after the handler took the first is
    // absorbed, and the handler reads its clock some time after the signal
    // left the pending set: the repeat is sent again each interval, until
    // one ends the Standalone.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (hangLimitMilliseconds);

    const auto interval = std::chrono::milliseconds (StandaloneQuitSignals::repeatEndsAHangingQuitAfterMs);

    while (firstTaken && ! app.hasEnded() && std::chrono::steady_clock::now() < end)
    {
        std::this_thread::sleep_for (interval);
        app.send (quitSignal.number);

        for (const auto next = std::chrono::steady_clock::now() + interval; ! app.hasEnded() && std::chrono::steady_clock::now() < next;)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }

    display.releaseOtherClients();
    ASSERT_TRUE (firstTaken) << quitSignal.name << " once was not taken, or ended the Standalone: " << session.describe();
    ASSERT_TRUE (app.waitForEnd()) << "the Standalone did not end";
    EXPECT_TRUE (app.killedBy (quitSignal.number)) << quitSignal.name << " twice: " << app.howItEnded();
}

INSTANTIATE_TEST_SUITE_P (Signals, StandaloneQuit, ::testing::ValuesIn (quitSignals),
                          [] (const ::testing::TestParamInfo<QuitSignal>& instance)
                          { return std::string (instance.param.name); });
