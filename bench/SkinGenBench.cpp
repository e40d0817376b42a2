// What the skin generator costs at build time: drawing every image, and
// drawing plus encoding every image as PNG (what tamro_skingen does).

#include "tools/skingen/SkinArt.h"

#include <benchmark/benchmark.h>

static void PaintEverySkinImage (benchmark::State& state)
{
    for (auto _ : state)
        for (const auto& spec : SkinGeometry::imageSpecs)
            benchmark::DoNotOptimize (paintSkinImage (spec.id));
}
BENCHMARK (PaintEverySkinImage)->Unit (benchmark::kMillisecond)->Iterations (5)->Repetitions (5)->ReportAggregatesOnly (true);

static void PaintAndEncodeEverySkinImage (benchmark::State& state)
{
    juce::int64 bytes = 0;
    for (auto _ : state)
    {
        bytes = 0;
        for (const auto& spec : SkinGeometry::imageSpecs)
        {
            juce::MemoryOutputStream png;
            juce::PNGImageFormat format;
            format.writeImageToStream (paintSkinImage (spec.id), png);
            bytes += (juce::int64) png.getDataSize();
        }
    }
    state.counters["png_bytes"] = (double) bytes;
}
BENCHMARK (PaintAndEncodeEverySkinImage)->Unit (benchmark::kMillisecond)->Iterations (3)->Repetitions (5)->ReportAggregatesOnly (true);
