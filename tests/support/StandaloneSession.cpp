#include "support/StandaloneSession.h"
#include "support/ChildEnvironment.h"

#include "model/UserDataFolder.h"

#include <signal.h>
#include <spawn.h>

juce::File standaloneBinary()
{
#ifdef TAMRO_STANDALONE_BINARY
    return juce::File (TAMRO_STANDALONE_BINARY);
#else
    return {};
#endif
}

void StandaloneProcess::spawn (const juce::File& binary, char** environment)
{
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

    if (posix_spawn (&pid, path.c_str(), nullptr, &attributes, const_cast<char**> (arguments), environment) != 0)
        pid = -1;

    posix_spawnattr_destroy (&attributes);
}

std::string quotedForTheShell (const std::string& word)
{
    std::string quoted = "'";

    for (const auto c : word)
        quoted += c == '\'' ? std::string ("'\\''") : std::string (1, c);

    return quoted + "'";
}

StandaloneSession::StandaloneSession (const juce::File& binary, const juce::File& home, Start how)
{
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
    return mainWindow->y + mainWindow->height - StandaloneLayout::frame - MainComp::defaultHeight;
}

bool StandaloneSession::editorTakesClicks()
{
    using namespace StandaloneLayout;
    return waitUntil ([&]
                      { return display.colourAt (editorLeft() + menuButtonX, editorTop() + menuBarY) == menuBarColour; });
}

std::optional<VirtualDisplay::Window> StandaloneSession::openLibraryWindow()
{
    using namespace StandaloneLayout;
    display.click (editorLeft() + menuButtonX, editorTop() + menuButtonY);
    const auto library = waitForWindow ([&] (const auto& w)
                                        { return w.id != mainWindow->id && w.width == Lib_Manager_Win::windowWidth
                                                 && w.height == Lib_Manager_Win::windowHeight; });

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
