#include "Gallery.h"

#include "engine/MidiCntrState.h"
#include "pages/ChannelCntrClass.h"
#include "pages/kontrols.h"
#include "plugin/VanticAudioProcessor.h"
#include "standins/VirtualMidiBackend.h"

#include <array>
#include <memory>

namespace Gallery
{
namespace
{
// The CONTROLS page reads and edits the processor's table; one processor,
// with no MIDI devices, serves its cells and goes with the list of cells.
struct ControlsPageProcessor
{
    VirtualMidiBackend noDevices;
    std::unique_ptr<VanticAudioProcessor> processor;

    ControlsPageProcessor()
    {
        VanticAudioProcessor::EngineOptions options;
        options.midiBackend = &noDevices;
        processor = std::make_unique<VanticAudioProcessor> (options);
    }
};

// The page cut off below its panel, channel 5 shown, its controls set
// across their ranges.
class ControlsPanelCell : public juce::Component
{
public:
    explicit ControlsPanelCell (std::shared_ptr<ControlsPageProcessor> shared)
        : holder (std::move (shared))
        , page (*holder->processor)
    {
        auto& engine = holder->processor->engine;
        const int values[9] = { 0, 20, 40, 60, 0, 32, 64, 100, 127 };
        for (int entry = 0; entry < 27; ++entry)
            engine.parameterTable.setValue (engine.kontrolsRows[(size_t) entry] + 128 * 4, entry >= 18 ? (entry % 2) * 127 : values[entry % 9]);

        setSize (kontrols::panelWidth, kontrols::panelTop + kontrols::panelHeight);
        page.setPageBounds (0, 0, getWidth(), getHeight());
        page.selectChannel (4);
        page.refreshAll();
        addAndMakeVisible (page);
    }

    std::shared_ptr<ControlsPageProcessor> holder;
    kontrols page;
};

Cell strip (const char* caption, int channel, std::array<int, 5> faders, int pitch, int modulation)
{
    return { caption, [=]
             {
                 auto cell = std::make_unique<ChannelCntrClass> (channel);
                 cell->setScale (0.5f);
                 cell->setSize (230, 80);
                 for (int k = 0; k < 5; ++k)
                     cell->setValue (4 + k, faders[(size_t) k]);
                 cell->setValue (ChannelCntrClass::pitchWheelElement, pitch);
                 cell->setValue (ChannelCntrClass::modWheelElement, modulation);
                 return cell;
             },
             // The strip is its picture, drawn onto whatever lies behind it.
             noGroundBlank() };
}
} // namespace

void addControlsPageCells (std::vector<Cell>& list)
{
    const auto shared = std::make_shared<ControlsPageProcessor>();

    list.push_back (strip ("strip ch 1 at rest", 0, { 0, 0, 0, 0, 0 }, 64, 0));
    list.push_back (strip ("strip ch 12 faders 1..127", 11, { 1, 15, 64, 126, 127 }, 127, 127));
    list.push_back (strip ("strip ch 16 wheels low", 15, { 100, 80, 60, 40, 20 }, 0, 30));
    list.push_back ({ "CONTROLS panel, channel 5", [shared]
                      { return std::make_unique<ControlsPanelCell> (shared); } });
}
} // namespace Gallery
