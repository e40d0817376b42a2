/*
 * Benchmarks repaints of the PRESET BANK view and of a library list into offscreen images.
 * PresetBankBenchProcessor gives each processor its own temporary data folder.
 * presetBankBenchPress makes a left-button press at a point, used to pick a row without a real
 * mouse. Each benchmark sets up its component, paints once untimed so images are decoded, then
 * times repeated paints into the same Graphics.
 */
#include "pages/LibPreview.h"
#include "pages/Plugin_Bank.h"
#include "pages/Plugin_File.h"
#include "pages/StsFile.h"
#include "plugin/VanticAudioProcessor.h"
#include "tests/support/ScriptedFileDialog.h"
#include "tests/support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
struct PresetBankBenchProcessor
{
    PresetBankBenchProcessor()
    {
        VanticAudioProcessor::EngineOptions options;
        options.dataFolder = folder.getFolder();
        processor = std::make_unique<VanticAudioProcessor> (options);
    }

    TemporaryFolder folder { "preset-bank-bench-" };
    std::unique_ptr<VanticAudioProcessor> processor;
};

juce::MouseEvent presetBankBenchPress (juce::Component& c, float x, float y)
{
    const auto now = juce::Time::getCurrentTime();
    // Position and mouse-down position are the same point and both times are now; zero pressure,
    // orientation, rotation and tilt, one click, not dragged.
    return { juce::Desktop::getInstance().getMainMouseSource(), { x, y }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, { x, y }, now, 1, false };
}
} // namespace

// A full repaint of the PRESET BANK view at the window's size with a row
// picked, so that the preview shows its 16 rows; images decoded before.
static void PresetBankViewPaintWithPreview (benchmark::State& state)
{
    PresetBankBenchProcessor bench;
    ScriptedFileDialog dialog;
    Plugin_Bank view { *bench.processor, dialog };
    view.setBounds (0, 50, 900, 528);

    auto& list = view.getList();
    // A press at (60, 15) in the list's own coordinates, inside its top row.
    list.mouseDown (presetBankBenchPress (list, 60.0f, 15.0f));
    // Called directly with the list as source, so the view reacts to the new selection before the
    // first paint without a running message loop.
    view.changeListenerCallback (&list);

    juce::Image target (juce::Image::ARGB, 900, 528, true);
    juce::Graphics g (target);
    view.paintEntireComponent (g, true);

    for (auto _ : state)
    {
        view.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (target);
    }

    // 1 when the preview is visible, showing that the press picked a row and the timed paints
    // included it.
    state.counters["previewShown"] = view.getPreview().isVisible() ? 1 : 0;
}
BENCHMARK (PresetBankViewPaintWithPreview)->Unit (benchmark::kMillisecond)->UseRealTime();

// One repaint of a library list of 476 pixels: 14 rows and the scroll bar.
static void LibraryListPaintFourteenRows (benchmark::State& state)
{
    TemporaryFolder folder { "library-list-bench-" };
    ScriptedFileDialog dialog;
    StsFile list { folder.getFolder().getChildFile ("Lib.tamroarrlib"), dialog };

    // 20 entries, more than the 14 rows the list shows, so the scroll bar is drawn.
    for (int i = 0; i < 20; ++i)
        list.addEntry ("Arrangement number " + juce::String (i + 1), juce::MemoryBlock (329, true));

    list.resetView();
    // At 302 in a list 334 wide, leaving 32 pixels for the scroll bar.
    list.scrollBarX = 302;
    list.setBounds (20, 10, 334, 476);
    // A press at y 100 selects a row below the top, so a highlighted row is part of each paint.
    list.mouseDown (presetBankBenchPress (list, 60.0f, 100.0f));

    juce::Image target (juce::Image::ARGB, 334, 476, true);
    juce::Graphics g (target);
    list.paintEntireComponent (g, true);

    for (auto _ : state)
    {
        list.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (target);
    }
}
// Wall-clock time, as for the view benchmark above.
BENCHMARK (LibraryListPaintFourteenRows)->Unit (benchmark::kMillisecond)->UseRealTime();
