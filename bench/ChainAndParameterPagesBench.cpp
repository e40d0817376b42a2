#include "editor/MainComp.h"
#include "editor/VanticAudioProcessorEditor.h"
#include "engine/MidiCntrState.h"
#include "model/PanelEventWord.h"
#include "pages/vptGrid.h"
#include "plugin/VanticAudioProcessor.h"
#include "tests/support/FactoryModel.h"
#include "tests/support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
/** The plug-in's window at its first size over the factory banks, with
    the chain page or the virtual-parameter page opened as the editor opens
    them. */
struct ChainPagesBenchWindow
{
    ChainPagesBenchWindow()
    {
        VanticAudioProcessorEditor::install();
        VanticAudioProcessor::EngineOptions options;
        options.dataFolder = folder.getFolder();
        processor = std::make_unique<VanticAudioProcessor> (options);
        editor.reset (dynamic_cast<VanticAudioProcessorEditor*> (processor->createEditor()));
        editor->setSize (MainComp::defaultWidth, MainComp::defaultHeight);
        main().showPage (MainComp::aboutPage, false, 0, 0, 0);
    }

    MainComp& main() { return editor->getMainComp(); }

    /** Every paint of the page and its children into one picture. */
    static void paintEachTime (benchmark::State& state, juce::Component& page)
    {
        juce::Image target (juce::Image::ARGB, page.getWidth(), page.getHeight(), true);
        juce::Graphics g (target);
        page.paintEntireComponent (g, true); // images decoded, backgrounds made

        for (auto _ : state)
        {
            page.paintEntireComponent (g, true);
            benchmark::ClobberMemory();
        }
    }

    TemporaryFolder folder { "chain-pages-bench-" };
    std::unique_ptr<VanticAudioProcessor> processor;
    std::unique_ptr<VanticAudioProcessorEditor> editor;
};
} // namespace

// The chain page as opened for a slot, its list over the factory chains.
static void ChainPageFullPaint (benchmark::State& state)
{
    ChainPagesBenchWindow window;
    window.main().showPage (0, true, MixerRow::aux1Chain, 0, 1);
    auto* page = window.main().getFxChainPage();
    if (page == nullptr)
    {
        state.SkipWithError ("no chain page");
        return;
    }
    page->getGrid()->selectByKey (page->getGrid()->getEntries().empty() ? 1 : page->getGrid()->getEntries().front(), false);
    ChainPagesBenchWindow::paintEachTime (state, *page);
}
BENCHMARK (ChainPageFullPaint)->Unit (benchmark::kMillisecond)->UseRealTime()->Repetitions (5)->ReportAggregatesOnly (true);

// The virtual-parameter page of the first factory program that lists at
// least four parameters, its table full.
static void VirtualParameterPageFullPaint (benchmark::State& state)
{
    ChainPagesBenchWindow window;
    auto& engine = window.main().getEngine();
    for (int program = 1; program <= 200 && vptGrid::entryCount (engine, 0) < 4; ++program)
        engine.loadProgramToChannel (program, 0);

    window.main().programSelectorEvent (PanelEventWord::make (16, 0, MainComp::programObject * 16, 0));
    auto* page = window.main().getVoiceInfoPage();
    if (page == nullptr)
    {
        state.SkipWithError ("no virtual-parameter page");
        return;
    }
    ChainPagesBenchWindow::paintEachTime (state, *page);
    state.SetLabel (std::to_string (vptGrid::entryCount (engine, 0)) + " parameters");
}
BENCHMARK (VirtualParameterPageFullPaint)->Unit (benchmark::kMillisecond)->UseRealTime()->Repetitions (5)->ReportAggregatesOnly (true);

// Listing every chain that is not empty, as each opening and ALL do.
static void ChainListSetContent (benchmark::State& state)
{
    if (! FactoryModel::factoryBanksBuiltIn())
    {
        state.SkipWithError ("no factory banks built in");
        return;
    }

    FactoryModel factory (false);
    StsGrid grid (&factory.model().fxChainBank->bank);
    grid.setColumnWidths ({ 50, 180 });
    grid.setSize (274, 510);

    for (auto _ : state)
    {
        grid.setContent (GridListType::notEmpty, 0);
        benchmark::DoNotOptimize (grid.getShownCount());
    }
    state.SetLabel (std::to_string (grid.getShownCount()) + " chains");
}
BENCHMARK (ChainListSetContent)->Unit (benchmark::kMillisecond)->Repetitions (5)->ReportAggregatesOnly (true);
