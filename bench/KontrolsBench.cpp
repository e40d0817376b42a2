#include "pages/kontrols.h"

#include "plugin/VanticAudioProcessor.h"
#include "tests/support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
/** The CONTROLS page at the editor's first size over a processor in a
    folder of its own, painted once so that every image is decoded. */
struct KontrolsBenchPage
{
    KontrolsBenchPage()
    {
        VanticAudioProcessor::EngineOptions options;
        options.dataFolder = folder.getFolder();
        processor = std::make_unique<VanticAudioProcessor> (options);
        page = std::make_unique<kontrols> (*processor);
        page->setPageBounds (16, 64, 996, 646);
        page->setVisible (true);
        page->selectChannel (0);
        benchmark::DoNotOptimize (page->createComponentSnapshot (page->getLocalBounds(), true, 1.0f));
    }

    /** Paints the page's part of an area as a repaint of it does. */
    void paintArea (juce::Image& target, juce::Rectangle<int> area)
    {
        juce::Graphics g (target);
        g.reduceClipRegion (area);
        page->paintEntireComponent (g, false);
    }

    TemporaryFolder folder { "kontrols-bench-" };
    std::unique_ptr<VanticAudioProcessor> processor;
    std::unique_ptr<kontrols> page;
};
} // namespace

// A knob step of the visible panel: the knob has no backdrop of its own, so
// its repaint paints the page under it, which blits the kept panel picture.
static void KontrolsKnobStepPaint (benchmark::State& state)
{
    KontrolsBenchPage bench;
    auto& knob = bench.page->getKnobSlot (4);
    juce::Image target (juce::Image::RGB, bench.page->getWidth(), bench.page->getHeight(), true);
    int value = 0;
    for (auto _ : state)
    {
        value = (value + 1) % 128;
        knob.setValue (value, juce::String (value));
        bench.paintArea (target, knob.getBounds());
    }
}
BENCHMARK (KontrolsKnobStepPaint)->Unit (benchmark::kMicrosecond);

// A fader step: the fader paints over its own backdrop and the page is not
// painted.
static void KontrolsFaderStepPaint (benchmark::State& state)
{
    KontrolsBenchPage bench;
    auto& fader = bench.page->getFaderSlot (4);
    juce::Image target (juce::Image::RGB, bench.page->getWidth(), bench.page->getHeight(), true);
    int value = 0;
    for (auto _ : state)
    {
        value = (value + 1) % 128;
        fader.setValue (value, juce::String (value));
        bench.paintArea (target, fader.getBounds());
    }
}
BENCHMARK (KontrolsFaderStepPaint)->Unit (benchmark::kMicrosecond);

// What every such paint would add if the page drew its panel afresh each
// time instead of keeping the picture.
static void KontrolsPanelRender (benchmark::State& state)
{
    KontrolsBenchPage bench;
    for (auto _ : state)
        benchmark::DoNotOptimize (bench.page->renderBackground());
}
BENCHMARK (KontrolsPanelRender)->Unit (benchmark::kMicrosecond);

// The whole page at 1028 x 730.
static void KontrolsFullPaint (benchmark::State& state)
{
    KontrolsBenchPage bench;
    juce::Image target (juce::Image::RGB, bench.page->getWidth(), bench.page->getHeight(), true);
    for (auto _ : state)
        bench.paintArea (target, bench.page->getLocalBounds());
}
BENCHMARK (KontrolsFullPaint)->Unit (benchmark::kMicrosecond);
