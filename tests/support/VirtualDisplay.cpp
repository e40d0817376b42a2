#include "support/VirtualDisplay.h"
#include "support/MessageWaits.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace
{
template <typename Function>
bool load (void* library, const char* symbol, Function& function)
{
    function = library != nullptr ? reinterpret_cast<Function> (dlsym (library, symbol)) : nullptr;
    return function != nullptr;
}

int ignoreXError (Display*, XErrorEvent*) { return 0; }

/** The file execvp would run for the name, found as it finds it, along PATH;
    empty when there is none. Looked for before the fork: the child may not
    allocate. */
std::string findOnPath (const std::string& name)
{
    const auto* path = std::getenv ("PATH");
    const std::string directories = path != nullptr ? path : "/bin:/usr/bin";

    for (size_t start = 0; start <= directories.size();)
    {
        const auto colon = std::min (directories.find (':', start), directories.size());
        const auto directory = directories.substr (start, colon - start);
        const auto file = (directory.empty() ? std::string (".") : directory) + "/" + name;
        struct stat status = {};

        if (stat (file.c_str(), &status) == 0 && S_ISREG (status.st_mode) && access (file.c_str(), X_OK) == 0)
            return file;

        start = colon + 1;
    }

    return {};
}
} // namespace

// Xlib and XTEST are loaded at run time, as JUCE loads Xlib: the test
// programs link neither.
struct VirtualDisplay::Connection
{
    bool open (const std::string& displayName, std::string& failure)
    {
        x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
        xtst = dlopen ("libXtst.so.6", RTLD_LAZY | RTLD_LOCAL);

        if (! (load (x11, "XOpenDisplay", openDisplay) && load (x11, "XCloseDisplay", closeDisplay)
               && load (x11, "XInternAtom", internAtom) && load (x11, "XDefaultRootWindow", defaultRootWindow)
               && load (x11, "XQueryTree", queryTree) && load (x11, "XGetWindowAttributes", getWindowAttributes)
               && load (x11, "XGetWMName", getWMName) && load (x11, "XFree", xFree) && load (x11, "XSync", sync)
               && load (x11, "XSetErrorHandler", setErrorHandler) && load (x11, "XGetImage", getImage) && load (x11, "XSendEvent", sendEvent)
               && load (x11, "XGrabServer", grabServer) && load (x11, "XUngrabServer", ungrabServer)
               && load (xtst, "XTestQueryExtension", queryXTest) && load (xtst, "XTestFakeMotionEvent", fakeMotion)
               && load (xtst, "XTestFakeButtonEvent", fakeButton) && load (xtst, "XTestFakeKeyEvent", fakeKey)
               && load (x11, "XKeysymToKeycode", keysymToKeycode)))
        {
            failure = "Xlib or its XTEST library (libX11.so.6, libXtst.so.6) did not load";
            return false;
        }

        display = openDisplay (displayName.c_str());

        if (display == nullptr)
        {
            failure = "no connection to the X server at " + displayName;
            return false;
        }

        int eventBase = 0, errorBase = 0, major = 0, minor = 0;

        if (! queryXTest (display, &eventBase, &errorBase, &major, &minor))
        {
            failure = "the X server at " + displayName + " has no XTEST extension";
            return false;
        }

        // JUCE uses these only if they exist when it opens its display,
        // and a window manager would have made them.
        for (const auto* atom : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                                  "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
            internAtom (display, atom, False);

        wakeAtom = internAtom (display, "TAMRO_TEST_WAKE", False);
        return true;
    }

    ~Connection()
    {
        if (display != nullptr)
            closeDisplay (display);
    }

    std::vector<VirtualDisplay::Window> shownWindows()
    {
        // A window may go between the listing and the look at it: the
        // error that follows is no fault, and the window is left out.
        const auto previousHandler = setErrorHandler (ignoreXError);
        std::vector<VirtualDisplay::Window> shown;
        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;

        if (queryTree (display, defaultRootWindow (display), &root, &parent, &children, &count) != 0)
        {
            for (unsigned int i = 0; i < count; ++i)
            {
                XWindowAttributes attributes {};

                if (getWindowAttributes (display, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
                    continue;

                VirtualDisplay::Window window;
                window.id = children[i];
                window.x = attributes.x;
                window.y = attributes.y;
                window.width = attributes.width;
                window.height = attributes.height;

                // JUCE names its windows in UTF-8, which XFetchName does
                // not return.
                XTextProperty title {};

                if (getWMName (display, children[i], &title) != 0 && title.value != nullptr)
                {
                    window.title.assign (reinterpret_cast<const char*> (title.value), title.nitems);
                    xFree (title.value);
                }

                shown.push_back (window);
            }

            if (children != nullptr)
                xFree (children);
        }

        sync (display, False);
        setErrorHandler (previousHandler);
        return shown;
    }

    std::vector<uint32_t> colours (int x, int y, int width, int height)
    {
        // The root window's image holds every shown window's pixels, as
        // the screen shows them. An area that does not lie on the screen is
        // an error, which is no fault here: there is nothing to give.
        const auto previousHandler = setErrorHandler (ignoreXError);
        std::vector<uint32_t> area;
        auto* image = getImage (display, defaultRootWindow (display), x, y, (unsigned int) width, (unsigned int) height, AllPlanes, ZPixmap);
        setErrorHandler (previousHandler);

        if (image == nullptr)
            return area;

        area.reserve ((size_t) width * (size_t) height);

        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column)
                area.push_back ((uint32_t) (image->f.get_pixel (image, column, row) & 0xffffff));

        image->f.destroy_image (image);
        return area;
    }

    void wake (::Window window)
    {
        const auto previousHandler = setErrorHandler (ignoreXError);
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = wakeAtom;
        event.xclient.format = 32;
        sendEvent (display, window, False, NoEventMask, &event);
        sync (display, False);
        setErrorHandler (previousHandler);
    }

    void moveTo (int x, int y) { fakeMotion (display, -1, x, y, CurrentTime); }
    void button (bool pressed) { fakeButton (display, 1, pressed ? True : False, CurrentTime); }

    void key (KeySym symbol)
    {
        const auto code = keysymToKeycode (display, symbol);
        fakeKey (display, code, True, CurrentTime);
        fakeKey (display, code, False, CurrentTime);
    }
    void flush() { sync (display, False); }

    void holdOthers (bool hold)
    {
        (hold ? grabServer : ungrabServer) (display);
        sync (display, False);
    }

    void* x11 = nullptr;
    void* xtst = nullptr;
    Display* display = nullptr;
    Atom wakeAtom = 0;

    Display* (*openDisplay) (const char*) = nullptr;
    int (*closeDisplay) (Display*) = nullptr;
    Atom (*internAtom) (Display*, const char*, Bool) = nullptr;
    ::Window (*defaultRootWindow) (Display*) = nullptr;
    Status (*queryTree) (Display*, ::Window, ::Window*, ::Window*, ::Window**, unsigned int*) = nullptr;
    Status (*getWindowAttributes) (Display*, ::Window, XWindowAttributes*) = nullptr;
    Status (*getWMName) (Display*, ::Window, XTextProperty*) = nullptr;
    int (*xFree) (void*) = nullptr;
    int (*sync) (Display*, Bool) = nullptr;
    XErrorHandler (*setErrorHandler) (XErrorHandler) = nullptr;
    Status (*sendEvent) (Display*, ::Window, Bool, long, XEvent*) = nullptr;
    int (*grabServer) (Display*) = nullptr;
    int (*ungrabServer) (Display*) = nullptr;
    XImage* (*getImage) (Display*, Drawable, int, int, unsigned int, unsigned int, unsigned long, int) = nullptr;
    Bool (*queryXTest) (Display*, int*, int*, int*, int*) = nullptr;
    int (*fakeMotion) (Display*, int, int, int, unsigned long) = nullptr;
    int (*fakeButton) (Display*, unsigned int, Bool, unsigned long) = nullptr;
    int (*fakeKey) (Display*, unsigned int, Bool, unsigned long) = nullptr;
    KeyCode (*keysymToKeycode) (Display*, KeySym) = nullptr;
};

VirtualDisplay::VirtualDisplay()
{
    startServer();

    if (failure.empty())
        connect();
}

VirtualDisplay::~VirtualDisplay()
{
    connection.reset();

    if (serverPid > 0)
    {
        kill (serverPid, SIGTERM);
        waitpid (serverPid, nullptr, 0);
    }
}

void VirtualDisplay::startServer()
{
    const auto program = findOnPath ("Xvfb");

    if (program.empty())
    {
        failure = "no Xvfb on the PATH";
        return;
    }

    // Xvfb takes the first free display number and writes it to the pipe
    // once it accepts clients. Neither end leaks into what another thread
    // starts meanwhile; the child keeps its end open across its own exec.
    int ends[2];

    if (pipe2 (ends, O_CLOEXEC) != 0)
    {
        failure = "no pipe for the X server's display number";
        return;
    }

    // Above the three that the child puts /dev/null on, should this program
    // have been started with one of them closed.
    if (ends[1] <= 2)
    {
        const auto moved = fcntl (ends[1], F_DUPFD_CLOEXEC, 3);
        close (ends[1]);
        ends[1] = moved;
    }

    const auto fd = std::to_string (ends[1]);
    const auto screen = std::to_string (screenWidth) + "x" + std::to_string (screenHeight) + "x24";
    const auto* file = program.c_str();
    const char* arguments[] = { "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                                "-nolisten", "tcp", "-noreset", nullptr };

    // The server must not outlive this process, however it ends: a crash or
    // a kill runs no destructor, and a server left behind held the output
    // that ctest reads to its end, so that ctest waited out the test's whole
    // time limit before it reported the test. The system sends the server
    // SIGTERM (on which it removes its lock file and socket) when the thread
    // that forked it ends. posix_spawn runs nothing of ours in the child to
    // ask for that, so this forks, and the child does only what is safe
    // between the fork and the exec of a threaded process.
    const auto parent = getpid();
    serverPid = fork();

    if (serverPid == 0)
    {
        // The parent may have gone before the request took hold.
        if (prctl (PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent)
            _exit (127);

        // None of the test's output, which its reader reads to the end.
        const auto nothing = open ("/dev/null", O_RDWR);

        if (nothing < 0 || dup2 (nothing, 0) < 0 || dup2 (nothing, 1) < 0 || dup2 (nothing, 2) < 0
            || fcntl (ends[1], F_SETFD, 0) != 0)
            _exit (127);

        if (nothing > 2)
            close (nothing);

        execv (file, const_cast<char**> (arguments));
        _exit (127);
    }

    if (serverPid < 0)
    {
        serverPid = -1;
        failure = "Xvfb did not start";
    }

    close (ends[1]);

    if (failure.empty())
    {
        std::string number;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (hangLimitMilliseconds);

        while (number.empty() || number.back() != '\n')
        {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (end - std::chrono::steady_clock::now()).count();
            pollfd reading { ends[0], POLLIN, 0 };
            char c = 0;
            const auto ready = left > 0 ? poll (&reading, 1, (int) left) : 0;

            if (ready < 0 && errno == EINTR)
                continue;

            if (ready <= 0)
            {
                failure = "Xvfb gave no display number within the hang limit";
                break;
            }

            const auto got = read (ends[0], &c, 1);

            if (got < 0 && errno == EINTR)
                continue;

            if (got <= 0)
            {
                failure = "Xvfb ended without a display";
                break;
            }

            number += c;
        }

        if (failure.empty())
            name = ":" + number.substr (0, number.size() - 1);
    }

    close (ends[0]);
}

void VirtualDisplay::connect()
{
    connection = std::make_unique<Connection>();

    if (! connection->open (name, failure))
        connection.reset();
}

std::vector<VirtualDisplay::Window> VirtualDisplay::shownWindows()
{
    return connection != nullptr ? connection->shownWindows() : std::vector<Window> {};
}

std::optional<uint32_t> VirtualDisplay::colourAt (int x, int y)
{
    const auto pixel = colours (x, y, 1, 1);
    return pixel.empty() ? std::nullopt : std::optional (pixel.front());
}

std::vector<uint32_t> VirtualDisplay::colours (int x, int y, int width, int height)
{
    return connection != nullptr && width > 0 && height > 0 ? connection->colours (x, y, width, height) : std::vector<uint32_t> {};
}

void VirtualDisplay::wake (unsigned long window)
{
    if (connection != nullptr)
        connection->wake (window);
}

void VirtualDisplay::click (int x, int y)
{
    if (connection == nullptr)
        return;

    connection->moveTo (x, y);
    connection->button (true);
    connection->button (false);
    connection->flush();
}

void VirtualDisplay::type (Key key)
{
    if (connection == nullptr)
        return;

    connection->key (key == Key::returnKey ? XK_Return : XK_Escape);
    connection->flush();
}

void VirtualDisplay::press (int x, int y)
{
    if (connection == nullptr)
        return;

    connection->moveTo (x, y);
    connection->button (true);
    connection->flush();
}

void VirtualDisplay::moveTo (int x, int y)
{
    if (connection == nullptr)
        return;

    connection->moveTo (x, y);
    connection->flush();
}

void VirtualDisplay::release()
{
    if (connection == nullptr)
        return;

    connection->button (false);
    connection->flush();
}

void VirtualDisplay::holdOtherClients()
{
    if (connection != nullptr)
        connection->holdOthers (true);
}

void VirtualDisplay::releaseOtherClients()
{
    if (connection != nullptr)
        connection->holdOthers (false);
}
