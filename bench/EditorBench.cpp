#include "editor/MainComp.h"
#include "editor/VanticAudioProcessorEditor.h"
#include "engine/MidiCntrState.h"
#include "plugin/VanticAudioProcessor.h"
#include "tests/support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{
// The smallest window, the first size and the largest.
constexpr int editorBenchSizes[][2] = { { 452, 150 }, { 1028, 730 }, { 1233, 1092 } };

/** A processor in a folder of its own whose createEditor makes the
    plug-in's window. */
struct EditorBenchProcessor
{
    EditorBenchProcessor()
    {
        VanticAudioProcessorEditor::install();
        VanticAudioProcessor::EngineOptions options;
        options.dataFolder = folder.getFolder();
        processor = std::make_unique<VanticAudioProcessor> (options);
    }

    std::unique_ptr<VanticAudioProcessorEditor> openEditor()
    {
        return std::unique_ptr<VanticAudioProcessorEditor> (dynamic_cast<VanticAudioProcessorEditor*> (processor->createEditor()));
    }

    TemporaryFolder folder { "editor-bench-" };
    std::unique_ptr<VanticAudioProcessor> processor;
};
} // namespace

// What a host's "open the plug-in window" costs until there is something to
// show: the editor made and sized, its first full paint, and its deletion.
// The skin's images are decoded by the first editor ever painted, before
// the timing starts, as they are in a session that opened the window before.
static void EditorCreateToFirstPaint (benchmark::State& state)
{
    EditorBenchProcessor bench;

    // The first editor of a processor shows the About overlay; the later
    // ones, timed here, do not.
    {
        auto first = bench.openEditor();
        first->setSize (MainComp::defaultWidth, MainComp::defaultHeight);
        benchmark::DoNotOptimize (first->createComponentSnapshot (first->getLocalBounds(), true, 1.0f));
    }

    for (auto _ : state)
    {
        auto editor = bench.openEditor();
        editor->setSize (MainComp::defaultWidth, MainComp::defaultHeight);
        auto picture = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
        benchmark::DoNotOptimize (picture);
        editor.reset();
    }
}
BENCHMARK (EditorCreateToFirstPaint)->Unit (benchmark::kMillisecond)->UseRealTime()->Repetitions (5)->ReportAggregatesOnly (true);

// A full repaint of the window's content at a size, once it has been painted
// there before.
static void MainCompFullPaint (benchmark::State& state)
{
    const auto* size = editorBenchSizes[state.range (0)];
    EditorBenchProcessor bench;
    auto editor = bench.openEditor();
    auto& main = editor->getMainComp();
    main.showPage (MainComp::aboutPage, false, 0, 0, 0);
    editor->setSize (size[0], size[1]);

    juce::Image target (juce::Image::ARGB, size[0], size[1], true);
    juce::Graphics g (target);
    main.paintEntireComponent (g, true);

    for (auto _ : state)
    {
        main.paintEntireComponent (g, true);
        benchmark::ClobberMemory();
    }

    state.SetLabel (std::to_string (size[0]) + "x" + std::to_string (size[1]));
}
BENCHMARK (MainCompFullPaint)->DenseRange (0, 2)->Unit (benchmark::kMillisecond)->UseRealTime()->Repetitions (5)->ReportAggregatesOnly (true);

// The first opening in a session: the processor's first editor, with its
// About overlay, and the skin's images decoded by its first paint. The
// images are decoded once per process, so this means something only as the
// first benchmark the process runs: run it alone
// (--benchmark_filter=EditorFirstOpening), once per process.
static void EditorFirstOpening (benchmark::State& state)
{
    EditorBenchProcessor bench;
    // A host has its own windows: the windowing system is loaded and
    // connected before any plug-in window opens.
    juce::Desktop::getInstance();

    for (auto _ : state)
    {
        auto editor = bench.openEditor();
        editor->setSize (MainComp::defaultWidth, MainComp::defaultHeight);
        auto picture = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
        benchmark::DoNotOptimize (picture);
        editor.reset();
    }
}
BENCHMARK (EditorFirstOpening)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (1)->Repetitions (1);

// The drain of a burst of engine events while the MIXER page with the program
// page (Program mode) is open, or the CONTROLS page: mixer and controller
// rows, notes and both wheels, 1000 events.
static void MainCompDrain (benchmark::State& state)
{
    EditorBenchProcessor bench;
    auto editor = bench.openEditor();
    auto& main = editor->getMainComp();
    main.showPage (MainComp::aboutPage, false, 0, 0, 0);
    editor->setSize (MainComp::defaultWidth, MainComp::defaultHeight);
    auto& engine = bench.processor->engine;
    engine.removeStateListener (&main); // the benchmark drains by hand

    if (state.range (0) == 0)
        main.selectMode (1);
    else
        main.runTopBarCommand (MainComp::controlsCommand);

    for (auto _ : state)
    {
        state.PauseTiming();
        for (int i = 0; i < 250; ++i)
        {
            const int channel = i % 16;
            engine.pushParameterEvent (ParameterTable::mixerRowOf (channel, i % 11), i & 127);
            engine.pushParameterEvent (ParameterTable::controllerRowOf (channel, 7), i & 127);
            engine.pushStatusEvent ((int) ((0x90u << 24) | ((juce::uint32) channel << 16) | (60u << 8) | (juce::uint32) (i & 127)));
            if (i % 2 == 0)
                engine.pushStatusEvent ((int) ((0xB0u << 24) | ((juce::uint32) channel << 16) | 0x0100u | (juce::uint32) (i & 127)));
            else
                engine.pushStatusEvent ((int) ((0xE0u << 24) | ((juce::uint32) channel << 16) | (juce::uint32) ((i * 61) & 0x3FFF)));
        }
        state.ResumeTiming();

        main.handleAsyncUpdate();
    }

    state.SetLabel (state.range (0) == 0 ? "MIXER + program page" : "CONTROLS");
}
BENCHMARK (MainCompDrain)->DenseRange (0, 1)->Unit (benchmark::kMillisecond)->UseRealTime()->Repetitions (5)->ReportAggregatesOnly (true);

// A full repaint with the MIDI setup window open, and with the transfer panel.
static void MainCompPaintWithOverlay (benchmark::State& state)
{
    EditorBenchProcessor bench;
    auto editor = bench.openEditor();
    auto& main = editor->getMainComp();
    main.showPage (MainComp::aboutPage, false, 0, 0, 0);
    editor->setSize (MainComp::defaultWidth, MainComp::defaultHeight);
    if (state.range (0) == 0)
        main.showMidiSetup (true);
    else
        main.showTransferDialog (MIDI_Setup::receiveDataCode);

    juce::Image target (juce::Image::ARGB, MainComp::defaultWidth, MainComp::defaultHeight, true);
    juce::Graphics g (target);
    main.paintEntireComponent (g, true);

    for (auto _ : state)
    {
        main.paintEntireComponent (g, true);
        benchmark::ClobberMemory();
    }

    state.SetLabel (state.range (0) == 0 ? "MIDI setup" : "transfer panel");
}
BENCHMARK (MainCompPaintWithOverlay)->DenseRange (0, 1)->Unit (benchmark::kMillisecond)->UseRealTime()->Repetitions (5)->ReportAggregatesOnly (true);

namespace
{
/** An editor at the first size with the MIXER page (0) or the CONTROLS
    page (1) open, the About overlay gone and the engine drained by hand. */
struct EditorBenchPageOpen
{
    explicit EditorBenchPageOpen (int which)
    {
        main.showPage (MainComp::aboutPage, false, 0, 0, 0);
        editor->setSize (MainComp::defaultWidth, MainComp::defaultHeight);
        bench.processor->engine.removeStateListener (&main);
        main.runTopBarCommand (which == 0 ? MainComp::mixerCommand : MainComp::controlsCommand);
        main.handleAsyncUpdate();
    }

    juce::Component& page() { return isMixer() ? (juce::Component&) *main.getMixerPage() : (juce::Component&) *main.getControlsPage(); }
    bool isMixer() const { return main.isMixerShown(); }
    const char* label() const { return isMixer() ? "MIXER" : "CONTROLS"; }

    EditorBenchProcessor bench;
    std::unique_ptr<VanticAudioProcessorEditor> editor = bench.openEditor();
    MainComp& main = editor->getMainComp();
};
} // namespace

// A full paint of the MIXER or the CONTROLS page, as shown at the first size,
// once it has been painted before.
static void PageFullPaint (benchmark::State& state)
{
    EditorBenchPageOpen open ((int) state.range (0));
    auto& page = open.page();
    juce::Image target (juce::Image::ARGB, page.getWidth(), page.getHeight(), true);
    juce::Graphics g (target);
    page.paintEntireComponent (g, true);

    for (auto _ : state)
    {
        page.paintEntireComponent (g, true);
        benchmark::ClobberMemory();
    }

    state.SetLabel (open.label());
}
BENCHMARK (PageFullPaint)->DenseRange (0, 1)->Unit (benchmark::kMillisecond)->UseRealTime()->Repetitions (5)->ReportAggregatesOnly (true);

// A refresh of everything shown from the engine's table, with the MIXER page
// or the CONTROLS page open.
static void MainCompRefreshFromEngine (benchmark::State& state)
{
    EditorBenchPageOpen open ((int) state.range (0));

    for (auto _ : state)
        open.main.refreshFromEngine();

    state.SetLabel (open.label());
}
BENCHMARK (MainCompRefreshFromEngine)->DenseRange (0, 1)->Unit (benchmark::kMillisecond)->UseRealTime()->Repetitions (5)->ReportAggregatesOnly (true);

// The drain of 1000 mixer parameter events and 1000 note-ons with the MIXER
// page open: every strip's shown rows and meters.
static void MixerPageDrain (benchmark::State& state)
{
    EditorBenchPageOpen open (0);
    auto& engine = open.bench.processor->engine;

    for (auto _ : state)
    {
        state.PauseTiming();
        for (int i = 0; i < 1000; ++i)
        {
            const int channel = i % 16;
            engine.pushParameterEvent (ParameterTable::mixerRowOf (channel, i % 11), i & 63);
            engine.pushStatusEvent ((int) ((0x90u << 24) | ((juce::uint32) channel << 16) | ((juce::uint32) (i & 127) << 8) | (juce::uint32) (1 + i % 127)));
        }
        state.ResumeTiming();

        open.main.handleAsyncUpdate();
    }
}
BENCHMARK (MixerPageDrain)->Unit (benchmark::kMillisecond)->UseRealTime()->Repetitions (5)->ReportAggregatesOnly (true);

// A full paint of an object selector page, opened from the MIXER page through
// the page switcher at the first size, once it has been painted before (its
// background is drawn once per layout). The argument is the page's index in
// the editor.
static void SelectorPageFullPaint (benchmark::State& state)
{
    EditorBenchPageOpen open (0);
    auto& main = open.main;
    const auto index = (MainComp::SelectorIndex) state.range (0);
    main.showPage (0, true, MainComp::pageObjectTypeOf (index), 0, 1);
    auto* page = main.getSelectorPage (index);
    juce::Image target (juce::Image::ARGB, page->getWidth(), page->getHeight(), true);
    juce::Graphics g (target);
    page->paintEntireComponent (g, true);

    for (auto _ : state)
    {
        page->paintEntireComponent (g, true);
        benchmark::ClobberMemory();
    }

    state.SetLabel (std::to_string (MainComp::pageObjectTypeOf (index)));
}
BENCHMARK (SelectorPageFullPaint)->DenseRange (0, 5)->Unit (benchmark::kMillisecond)->UseRealTime()->Repetitions (5)->ReportAggregatesOnly (true);

//==============================================================================
namespace
{
/** An editor at the first size with the program page open on channel 1, the
    About overlay gone and the engine drained by hand. */
struct EditorBenchProgramOpen
{
    static constexpr int organ = 57;
    static constexpr int synthLead = 892;

    EditorBenchProgramOpen()
    {
        main.showPage (MainComp::aboutPage, false, 0, 0, 0);
        editor->setSize (MainComp::defaultWidth, MainComp::defaultHeight);
        bench.processor->engine.removeStateListener (&main);
        main.runTopBarCommand (MainComp::programCommand);
        main.handleAsyncUpdate();
        page().showProgram (0, synthLead);
    }

    PrgSelClass& page() { return *main.getProgramPage(); }

    StsBut& listButton (const juce::OwnedArray<StsBut>& buttons, const juce::String& text)
    {
        for (auto* button : buttons)
            if (button->getText() == text)
                return *button;
        return *buttons.getFirst();
    }

    void press (StsBut& button) { page().stsbutClicked (&button, button.getButtonId()); }

    EditorBenchProcessor bench;
    std::unique_ptr<VanticAudioProcessorEditor> editor = bench.openEditor();
    MainComp& main = editor->getMainComp();
};

const int editorBenchShownPrograms[] = { EditorBenchProgramOpen::synthLead, EditorBenchProgramOpen::organ };
} // namespace

// Showing a program on the page after one of the other layout: the display,
// the background drawn again, the controls placed and loaded.
static void ProgramPageShowProgram (benchmark::State& state)
{
    EditorBenchProgramOpen open;
    const int program = editorBenchShownPrograms[state.range (0)];
    const int other = editorBenchShownPrograms[1 - state.range (0)];

    for (auto _ : state)
    {
        state.PauseTiming();
        open.page().showProgram (0, other);
        state.ResumeTiming();

        open.page().showProgram (0, program);
    }

    state.SetLabel (std::to_string (program));
}
BENCHMARK (ProgramPageShowProgram)->DenseRange (0, 1)->Unit (benchmark::kMillisecond)->UseRealTime()->Repetitions (5)->ReportAggregatesOnly (true);

// A full repaint of the window with the program page showing a program, its
// header row above it.
static void ProgramPageFullPaint (benchmark::State& state)
{
    EditorBenchProgramOpen open;
    const int program = editorBenchShownPrograms[state.range (0)];
    open.page().showProgram (0, program);

    juce::Image target (juce::Image::ARGB, MainComp::defaultWidth, MainComp::defaultHeight, true);
    juce::Graphics g (target);
    open.main.paintEntireComponent (g, true);

    for (auto _ : state)
    {
        open.main.paintEntireComponent (g, true);
        benchmark::ClobberMemory();
    }

    state.SetLabel (std::to_string (program));
}
BENCHMARK (ProgramPageFullPaint)->DenseRange (0, 1)->Unit (benchmark::kMillisecond)->UseRealTime()->Repetitions (5)->ReportAggregatesOnly (true);

// The page's background drawn afresh for its kind (as after a new size).
static void ProgramPageBackgroundRender (benchmark::State& state)
{
    EditorBenchProgramOpen open;
    const int program = editorBenchShownPrograms[state.range (0)];
    open.page().showProgram (0, program);

    for (auto _ : state)
        open.page().resized();

    state.SetLabel (std::to_string (program));
}
BENCHMARK (ProgramPageBackgroundRender)->DenseRange (0, 1)->Unit (benchmark::kMillisecond)->UseRealTime()->Repetitions (5)->ReportAggregatesOnly (true);

// A click on the list's ALL filter or its ORGAN category, over the whole
// program bank.
static void ProgramListFilterClick (benchmark::State& state)
{
    EditorBenchProgramOpen open;
    auto& list = open.page().getProgPanel();
    auto& button = state.range (0) == 0 ? open.listButton (list.getFilterButtons(), "ALL") : open.listButton (list.getCategoryButtons(), "ORGAN");

    for (auto _ : state)
        open.press (button);

    state.SetLabel (button.getText().toStdString() + ", " + std::to_string (list.getGrid().getShownCount()) + " listed");
}
BENCHMARK (ProgramListFilterClick)->DenseRange (0, 1)->Unit (benchmark::kMillisecond)->UseRealTime()->Repetitions (5)->ReportAggregatesOnly (true);

// Enter after typing the bank's last number: every program listed, the typed
// one looked for.
static void ProgramListEnter (benchmark::State& state)
{
    EditorBenchProgramOpen open;
    auto& list = open.page().getProgPanel();
    auto& enter = open.listButton (list.getKeypadButtons(), "Enter");

    for (auto _ : state)
    {
        state.PauseTiming();
        for (const char* digit : { "8", "1", "9", "1" })
            open.press (open.listButton (list.getKeypadButtons(), digit));
        list.getGrid().takeEvents();
        state.ResumeTiming();

        open.press (enter);
    }

    state.SetLabel (std::to_string (list.getGrid().getShownCount()) + " listed");
}
BENCHMARK (ProgramListEnter)->Unit (benchmark::kMillisecond)->UseRealTime()->Repetitions (5)->ReportAggregatesOnly (true);

//==============================================================================
namespace
{
/** An editor at the first size with the MULTI page open, the About overlay
    gone and the engine drained by hand. */
struct EditorBenchSetupOpen
{
    EditorBenchSetupOpen()
    {
        main.showPage (MainComp::aboutPage, false, 0, 0, 0);
        editor->setSize (MainComp::defaultWidth, MainComp::defaultHeight);
        bench.processor->engine.removeStateListener (&main);
        main.runTopBarCommand (MainComp::multiCommand);
        main.handleAsyncUpdate();
    }

    StpSelClass& page() { return *main.getSetupPage(); }

    EditorBenchProcessor bench;
    std::unique_ptr<VanticAudioProcessorEditor> editor = bench.openEditor();
    MainComp& main = editor->getMainComp();
};
} // namespace

// A full paint of the MULTI page with factory multi 1 picked, once it has been
// painted before.
static void SetupPageFullPaint (benchmark::State& state)
{
    EditorBenchSetupOpen open;
    auto& page = open.page();
    page.getGrid().selectByKey (1, true);
    page.getGrid().dispatchPendingMessages();
    juce::Image target (juce::Image::ARGB, page.getWidth(), page.getHeight(), true);
    juce::Graphics g (target);
    page.paintEntireComponent (g, true);

    for (auto _ : state)
    {
        page.paintEntireComponent (g, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK (SetupPageFullPaint)->Unit (benchmark::kMillisecond)->UseRealTime()->Repetitions (5)->ReportAggregatesOnly (true);

// The setup list refilled over the whole setup bank, as a filter press does.
static void SetupListSetContent (benchmark::State& state)
{
    EditorBenchSetupOpen open;
    auto& grid = open.page().getGrid();

    for (auto _ : state)
    {
        grid.setContent (GridListType::notEmpty, 0);
        benchmark::ClobberMemory();
    }

    state.SetLabel (std::to_string (grid.getShownCount()) + " listed");
}
BENCHMARK (SetupListSetContent)->Unit (benchmark::kMillisecond)->UseRealTime()->Repetitions (5)->ReportAggregatesOnly (true);

// A multi picked in the list: the selection word through the page and the
// editor, the display and the five zone rows filled.
static void SetupPickWithZoneFill (benchmark::State& state)
{
    EditorBenchSetupOpen open;
    auto& grid = open.page().getGrid();
    int key = 1;

    for (auto _ : state)
    {
        grid.selectByKey (key, true);
        grid.dispatchPendingMessages();
        key = key == 1 ? 2 : 1;
    }
}
BENCHMARK (SetupPickWithZoneFill)->Unit (benchmark::kMillisecond)->UseRealTime()->Repetitions (5)->ReportAggregatesOnly (true);
