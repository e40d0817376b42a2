#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/** An X server of the test's own (Xvfb, on a display number that no other
    server holds) and one connection to it, which sees the server's windows
    and plays its pointer through the XTEST extension: a program under test
    gets the presses and moves as it gets a real mouse's.

    A server of its own, because a click lands on whatever window lies at
    that point: on the display that all tests share, another test's window
    could lie over the one the click is meant for. The connection makes the
    window manager's atoms before any client needs them (see XvfbAtoms.cpp),
    and the server is told not to reset when its last client goes. */
class VirtualDisplay
{
public:
    /** Starts the server and connects to it; waits for the server's
        readiness no longer than the hang limit.

        The server ends with this process however the process ends, and holds
        none of its output: the system sends it SIGTERM when the thread that
        made this object ends, not the process. Make it on the test's main
        thread, then, never on a thread that may end before the display is
        done with. */
    VirtualDisplay();

    /** Disconnects and ends the server. */
    ~VirtualDisplay();

    /** Empty when the server runs and the connection is open; otherwise what
        failed. */
    const std::string& getFailure() const noexcept { return failure; }

    /** The size of the screen of a server it starts. */
    static constexpr int screenWidth = 1600;
    static constexpr int screenHeight = 1200;

    /** ":<number>", a client's DISPLAY. */
    const std::string& getName() const noexcept { return name; }

    /** The server's process; -1 when it did not start. */
    pid_t getServerPid() const noexcept { return serverPid; }

    struct Window
    {
        unsigned long id = 0;
        std::string title;
        int x = 0, y = 0, width = 0, height = 0;
    };

    /** The top-level windows the server shows (mapped, with every
        ancestor mapped), bottom first. */
    std::vector<Window> shownWindows();

    /** The colour the screen shows at a point, as 0xRRGGBB; nothing when
        the point lies off the screen. The server holds a 24-bit true-colour
        screen, so a colour drawn opaque reads back unchanged. */
    std::optional<uint32_t> colourAt (int x, int y);

    /** The colours the screen shows in an area, row by row, as colourAt
        gives them; empty when the area does not lie on the screen. */
    std::vector<uint32_t> colours (int x, int y, int width, int height);

    /** The pointer moves to the point on the screen, and its left button is
        pressed and released there. Returns once the server has taken the
        events (the client may take them later). */
    void click (int x, int y);

    /** Sends the client that made the window an event it does nothing with.

        JUCE reads its X connection only when poll says there is something
        to read, and Xlib takes every event that has come off the connection
        while it waits for the answer to one of JUCE's requests: an event that
        came while JUCE was busy may then wait in Xlib's queue until something
        else comes. A real pointer keeps sending moves; a test sends this
        while it waits for the program to act on what it was sent. */
    void wake (unsigned long window);

    enum class Key
    {
        returnKey,
        escapeKey
    };

    /** The key is pressed and released, with the pointer where it is; the
        window that has the input focus takes it. Returns once the server
        has taken the events. */
    void type (Key key);

    /** The pointer moves to the point and the left button goes down there. */
    void press (int x, int y);

    /** The pointer moves to the point, the button as it is. */
    void moveTo (int x, int y);

    /** The left button comes up where the pointer is.

        JUCE may take the button's state from the server when it handles a
        move (once it has asked the server for it since its last event), not
        from the move: a move it handles after the release is no drag. A test
        releases the button once the program has shown that it took the
        drag, as a user does. */
    void release();

    /** Every other client's requests wait, unanswered, until
        releaseOtherClients (the server is grabbed): a program under test
        that asks the server anything stops there, as it stops where its
        server hangs. This connection goes on as before. */
    void holdOtherClients();

    /** The other clients' requests are answered again. */
    void releaseOtherClients();

private:
    struct Connection;

    void startServer();
    void connect();

    std::string failure;
    std::string name;
    pid_t serverPid = -1;
    std::unique_ptr<Connection> connection;

    VirtualDisplay (const VirtualDisplay&) = delete;
    VirtualDisplay& operator= (const VirtualDisplay&) = delete;
};
