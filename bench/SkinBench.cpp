#include "widgets/FeelAndLook.h"
#include "widgets/SkinImages.h"

#include <benchmark/benchmark.h>

namespace
{
// The page sizes: the top bar, a page's inner panel, the whole window.
constexpr int skinBenchSizes[][2] = { { 1028, 64 }, { 950, 352 }, { 1028, 730 } };
constexpr juce::uint32 skinBenchShades[] = { 0xff000000, 0x44000000 };
} // namespace

// One page background, as a page's paint draws it again and again, with the
// embedded images.
static void DrawPanel (benchmark::State& state)
{
    const auto* size = skinBenchSizes[state.range (0)];
    const auto shade = juce::Colour (skinBenchShades[state.range (1)]);

    FeelAndLook skin;
    juce::Image target (juce::Image::ARGB, size[0], size[1], true);
    juce::Graphics g (target);
    skin.drawPanel (g, size[0], size[1], shade); // decodes the images

    for (auto _ : state)
    {
        skin.drawPanel (g, size[0], size[1], shade);
        benchmark::ClobberMemory();
    }

    state.SetLabel (std::to_string (size[0]) + "x" + std::to_string (size[1]) + " shade " + (state.range (1) == 0 ? "ff" : "44"));
}
BENCHMARK (DrawPanel)->ArgsProduct ({ { 0, 1, 2 }, { 0, 1 } })->Unit (benchmark::kMillisecond)->Repetitions (5)->ReportAggregatesOnly (true);

// A panel of a size not drawn before (after a resize): composed afresh.
static void ComposePanel (benchmark::State& state)
{
    const auto* size = skinBenchSizes[state.range (0)];
    const auto shade = juce::Colour (skinBenchShades[state.range (1)]);

    juce::Image target (juce::Image::ARGB, size[0], size[1], true);
    juce::Graphics g (target);
    FeelAndLook().drawPanel (g, size[0], size[1], shade); // decodes the images

    for (auto _ : state)
    {
        FeelAndLook skin;
        skin.drawPanel (g, size[0], size[1], shade);
        benchmark::ClobberMemory();
    }

    state.SetLabel (std::to_string (size[0]) + "x" + std::to_string (size[1]) + " shade " + (state.range (1) == 0 ? "ff" : "44"));
}
BENCHMARK (ComposePanel)->ArgsProduct ({ { 0, 1, 2 }, { 0, 1 } })->Unit (benchmark::kMillisecond)->Repetitions (5)->ReportAggregatesOnly (true);

// Decoding every embedded image from its PNG bytes, past the image cache.
static void DecodeEmbeddedImages (benchmark::State& state)
{
    for (auto _ : state)
    {
        for (std::size_t index = 0; index < SkinGeometry::imageCount; ++index)
        {
            int size = 0;
            if (const auto* data = SkinImages::embeddedData (static_cast<SkinGeometry::ImageId> (index), size))
            {
                auto image = juce::ImageFileFormat::loadFrom (data, static_cast<size_t> (size));
                benchmark::DoNotOptimize (image);
                if (! image.isValid())
                    state.SkipWithError ("an embedded image does not decode");
            }
        }
    }
}
BENCHMARK (DecodeEmbeddedImages)->Unit (benchmark::kMillisecond)->Repetitions (5)->ReportAggregatesOnly (true);
