// Opens the editor the way a host does, in a real window, in each of its
// states at the smallest, first and largest sizes, and writes one PNG per
// state and size; with --check it also fails on a blank page or a tab
// without a caption; --states takes only the named states (a host's
// recognition is decided once per process, so the MIDI setup window under
// Logic is taken by a copy of this program named as Logic is); --pause-ms
// stops the message thread that long in each capture, as a loaded machine
// may:
//   tamro_screenshot <output folder> [--check] [--states name,name...] [--pause-ms N]
//
// A real application rather than a plain main(): under a bare X server a
// window opened without JUCE's application set-up ends the process on the
// first X error.

#include "ScreenshotChecks.h"
#include "ScreenshotSession.h"
#include "ScreenshotStates.h"

#include "editor/VanticAudioProcessorEditor.h"

#include <cstdio>

namespace
{
struct Size
{
    int width, height;
};

// The editor's smallest, first and largest sizes.
constexpr Size sizes[] = { { 452, 150 }, { 1028, 730 }, { 1233, 1092 } };

bool writePng (const juce::Image& image, const juce::File& file)
{
    juce::MemoryOutputStream png;
    juce::PNGImageFormat format;
    return format.writeImageToStream (image, png) && file.replaceWithData (png.getData(), png.getDataSize());
}

int run (const juce::File& folder, bool check, const juce::StringArray& only, int pauseMs)
{
    if (! folder.createDirectory())
    {
        std::fprintf (stderr, "cannot make %s\n", folder.getFullPathName().toRawUTF8());
        return 1;
    }

    VanticAudioProcessorEditor::install();
    int failures = 0;

    for (const auto& state : ScreenshotStates::all())
    {
        if (! only.isEmpty() && ! only.contains (state.name))
            continue;

        for (const auto& size : sizes)
        {
            const auto name = juce::String (state.name) + "-" + juce::String (size.width) + "x" + juce::String (size.height);
            juce::String error;
            const auto frame = ScreenshotSession::capture (state, size.width, size.height, pauseMs, error);

            if (! frame.has_value())
            {
                std::printf ("%s: not captured: %s\n", name.toRawUTF8(), error.toRawUTF8());
                ++failures;
                continue;
            }

            const auto file = folder.getChildFile (name + ".png");
            if (! writePng (frame->image, file))
            {
                std::printf ("%s: cannot write %s\n", name.toRawUTF8(), file.getFullPathName().toRawUTF8());
                ++failures;
                continue;
            }

            if (frame->window.isValid() && ! writePng (frame->window, folder.getChildFile (name + "-window.png")))
            {
                std::printf ("%s: cannot write its window\n", name.toRawUTF8());
                ++failures;
                continue;
            }

            if (! check)
            {
                std::printf ("%s\n", file.getFullPathName().toRawUTF8());
                continue;
            }

            juce::String checked;
            const auto problems = ScreenshotChecks::problems (*frame, checked);
            std::printf ("%s: %s\n", name.toRawUTF8(), checked.toRawUTF8());
            for (const auto& problem : problems)
                std::printf ("%s: FAIL: %s\n", name.toRawUTF8(), problem.toRawUTF8());
            failures += (int) problems.size();
        }
    }

    if (check)
        std::printf ("%d problems\n", failures);
    return failures == 0 ? 0 : 1;
}
} // namespace

class ScreenshotApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "tamro_screenshot"; }
    const juce::String getApplicationVersion() override { return "1.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String&) override
    {
        // Line by line, so that a run stopped by a time limit shows how far it got.
        std::setvbuf (stdout, nullptr, _IOLBF, 0);

        auto args = getCommandLineParameterArray();
        const bool check = args.contains ("--check");
        args.removeString ("--check");
        juce::StringArray only;
        if (const int at = args.indexOf ("--states"); at >= 0)
        {
            only.addTokens (args[at + 1], ",", "");
            only.removeEmptyStrings();
            args.removeRange (at, 2);
        }

        int pauseMs = 0;
        if (const int at = args.indexOf ("--pause-ms"); at >= 0)
        {
            pauseMs = juce::jmax (0, args[at + 1].getIntValue());
            args.removeRange (at, 2);
        }

        if (args.size() != 1)
        {
            std::fprintf (stderr, "usage: tamro_screenshot <output folder> [--check] [--states name,name...] [--pause-ms N]\n");
            setApplicationReturnValue (2);
            quit();
            return;
        }

        const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (args[0]);

        // The session pumps the message loop itself while it waits for each
        // window to settle; it runs here, before the application's loop,
        // since JUCE's Linux loop is not safe to pump from inside one of its
        // own callbacks.
        setApplicationReturnValue (run (folder, check, only, pauseMs));
        quit();
    }

    void shutdown() override {}
    void systemRequestedQuit() override { quit(); }
    void anotherInstanceStarted (const juce::String&) override {}
};

// The plug-in's JUCE configuration reserves START_JUCE_APPLICATION for its
// own stand-alone wrapper; this program's source is allowed its own
// application (see the tool's build), and so brings its own main.
START_JUCE_APPLICATION (ScreenshotApplication)
JUCE_MAIN_FUNCTION_DEFINITION
