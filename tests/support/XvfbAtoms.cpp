// A bare X server (Xvfb, as the tests run under) starts with only the
// predefined atoms. JUCE looks up the window-manager atoms once, when it opens
// its display, and only "if they exist"; it then sets WM_PROTOCOLS on every
// new window, and an atom of 0 there is a BadAtom error that ends the
// process. Any window manager or ordinary X client would have made these
// atoms; here a connection of the test process makes them before main (and so
// before JUCE opens its display), and stays open so that the server does not
// reset and forget them while the test runs.

#include <dlfcn.h>

#include <cstdlib>
#include <initializer_list>

namespace
{
struct XvfbAtoms
{
    XvfbAtoms()
    {
        const auto* displayName = std::getenv ("DISPLAY");

        if (displayName == nullptr || *displayName == 0)
            return;

        auto* library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);

        if (library == nullptr)
            return;

        using OpenDisplay = void* (*) (const char*);
        using InternAtom = unsigned long (*) (void*, const char*, int);

        const auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (library, "XOpenDisplay"));
        const auto internAtom = reinterpret_cast<InternAtom> (dlsym (library, "XInternAtom"));

        if (openDisplay == nullptr || internAtom == nullptr)
            return;

        display = openDisplay (displayName);

        if (display == nullptr)
            return;

        for (const auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                                  "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
            internAtom (display, name, 0);

        // XInternAtom waits for the server's reply, so the atoms exist now.
    }

    void* display = nullptr; // deliberately kept open for the whole process
};

const XvfbAtoms xvfbAtoms;
} // namespace
