#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <dlfcn.h>

#if TAMRO_HOST_BENCH
int runHostBenchMode (int argc, char** argv);
#endif

namespace
{
struct HostXErrorEvent;
int ignoreXError (void*, HostXErrorEvent*)
{
    return 0;
}

/** A host keeps running through X errors: JUCE installs its tolerant handler
    only in its own applications, and Xlib's default one ends the process.
    A plug-in window that a host closes while the X server still reports on
    it (an embedded editor's last configure, say) is such an error. */
void tolerateXErrorsAsAHostDoes()
{
    if (auto* library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL))
    {
        using Handler = int (*) (void*, HostXErrorEvent*);
        using SetHandler = Handler (*) (Handler);
        if (auto set = reinterpret_cast<SetHandler> (dlsym (library, "XSetErrorHandler")))
            set (ignoreXError);
    }
}
} // namespace

int main (int argc, char** argv)
{
    tolerateXErrorsAsAHostDoes();

#if TAMRO_HOST_BENCH
    // The host benchmark (bench/host) lives in this program, which already
    // holds JUCE compiled with hosting on.
    if (const auto result = runHostBenchMode (argc, argv); result >= 0)
        return result;
#endif

    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
