#include "support/HostXErrors.h"

#include <X11/Xlib.h>

#include <dlfcn.h>

#include <cstdio>

namespace
{
int tellAndIgnoreXError (Display*, XErrorEvent* error)
{
    std::fprintf (stderr, "X error %d (request %d.%d, resource 0x%lx) ignored, as a host does\n", (int) error->error_code,
                  (int) error->request_code, (int) error->minor_code, (unsigned long) error->resourceid);
    return 0;
}
} // namespace

void tolerateXErrorsAsAHostDoes()
{
    // Xlib is loaded as JUCE loads it, at run time: the programs do not link it.
    if (auto* library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL))
    {
        using SetHandler = XErrorHandler (*) (XErrorHandler);

        if (auto set = reinterpret_cast<SetHandler> (dlsym (library, "XSetErrorHandler")))
            set (tellAndIgnoreXError);
    }
}
