#include "library/ArrangementLibrary.h"
#include "library/LibraryEntry.h"
#include "pages/LibClass.h"
#include "pages/Lib_Manager_Comp.h"
#include "pages/StsFile.h"
#include "plugin/VanticAudioProcessor.h"
#include "tests/support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
struct LibraryWindowBenchProcessor
{
    LibraryWindowBenchProcessor()
    {
        VanticAudioProcessor::EngineOptions options;
        options.dataFolder = folder.getFolder();
        processor = std::make_unique<VanticAudioProcessor> (options);
    }

    TemporaryFolder folder { "library-window-bench-" };
    std::unique_ptr<VanticAudioProcessor> processor;
};

void libraryWindowBenchWriteLibrary (int count)
{
    juce::MemoryBlock current (329, true);
    ArrangementLibrary::Entries entries;
    for (int i = 0; i < count; ++i)
        entries.push_back (LibraryEntry::create ("Arrangement " + juce::String (i), current));
    const auto image = ArrangementLibrary::write (entries);
    const auto file = Lib_Manager_Comp::libraryFile();
    file.getParentDirectory().createDirectory();
    file.replaceWithData (image.getData(), image.getSize());
}
} // namespace

// The menu command until the window has something to show: the content
// made on the PRESET BANK view at the window's size, and its first paint.
// (The desktop window around it is the platform's and needs a display.) The
// skin's images are decoded by a first window before the timing starts.
static void LibraryWindowOpenToFirstPaint (benchmark::State& state)
{
    LibraryWindowBenchProcessor bench;
    {
        Lib_Manager_Comp first (*bench.processor);
        first.setSize (900, 620);
        benchmark::DoNotOptimize (first.createComponentSnapshot (first.getLocalBounds(), true, 1.0f));
    }

    for (auto _ : state)
    {
        auto content = std::make_unique<Lib_Manager_Comp> (*bench.processor);
        content->setSize (900, 620);
        auto picture = content->createComponentSnapshot (content->getLocalBounds(), true, 1.0f);
        benchmark::DoNotOptimize (picture);
        state.PauseTiming();
        content.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (LibraryWindowOpenToFirstPaint)->Unit (benchmark::kMillisecond);

// A click on LIBRARY with a library file of 10,000 entries: the file read,
// the view built and laid out, and the window painted.
static void LibraryWindowSwitchToLibrary10000 (benchmark::State& state)
{
    LibraryWindowBenchProcessor bench;
    libraryWindowBenchWriteLibrary (10000);
    Lib_Manager_Comp content (*bench.processor);
    content.setSize (900, 620);

    for (auto _ : state)
    {
        content.getButton (Lib_Manager_Comp::libraryIndex).triggerClick();
        auto picture = content.createComponentSnapshot (content.getLocalBounds(), true, 1.0f);
        benchmark::DoNotOptimize (picture);
        state.PauseTiming();
        if (content.getLibraryView()->getList().entries.size() != 10000)
            state.SkipWithError ("the library was not read");
        // Leaving (unchanged, it writes nothing) is not part of the switch.
        content.getButton (Lib_Manager_Comp::presetBankIndex).triggerClick();
        state.ResumeTiming();
    }

    Lib_Manager_Comp::libraryFile().deleteFile();
}
BENCHMARK (LibraryWindowSwitchToLibrary10000)->Unit (benchmark::kMillisecond);
