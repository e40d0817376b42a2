/*
 * Builds the MIDI setup cells: the setup window, the latency panel and the transfer panel. Each
 * MidiSetupEngine lists one input and one output port on its own VirtualMidiBackend before its
 * engine is built, then takes a host path and sets a sample-rate index. MidiSetupBackdrop paints
 * the page panel and owns the parts added to it. Some factories change engine state while they
 * make their cell, so other cells on the same engine see those changes.
 */
#include "Gallery.h"

#include "editor/MIDI_Setup.h"
#include "editor/RecTrn.h"
#include "engine/MidiCntrState.h"
#include "standins/VirtualMidiBackend.h"
#include "widgets/FeelAndLook.h"

namespace Gallery
{
namespace
{
// A port pair listed before the engine starts, for the boxes to offer.
struct ListedPorts
{
    ListedPorts()
    {
        // The ports are added in the constructor, and ports is declared before engine in
        // MidiSetupEngine, so both ports are listed when the engine starts.
        devices.addInput ("Tamro MIDI 1", "tamro-in");
        devices.addOutput ("Tamro MIDI 1", "tamro-out");
    }

    VirtualMidiBackend devices;
};

// The latency panel shows Logic's mode only to an engine that took its host
// for Logic; each cell that sets a mode has an engine of its own, since the
// cells are made again for every size.
struct MidiSetupEngine
{
    // The engine is initialised from ports.devices, which works only because ports is declared,
    // and so built, first.
    explicit MidiSetupEngine (const char* hostPath, int sampleRateIndex)
        : engine (UserDataFolder::tamro(), &ports.devices, {}, juce::File (hostPath))
    {
        // The sample-rate index is written after the engine is built, overriding whatever it
        // started with.
        engine.sampleRateIndex = sampleRateIndex;
    }

    ListedPorts ports;
    MidiCntrState engine;
};

using SharedMidiSetupEngine = std::shared_ptr<MidiSetupEngine>;

/** A part of the MIDI setup over the page panel it shades in the editor. */
class MidiSetupBackdrop : public juce::Component
{
public:
    MidiSetupBackdrop (SharedMidiSetupEngine shared, int width, int height)
        : holder (std::move (shared))
    {
        setSize (width, height);
    }

    // The part's bounds and visibility are set before its ownership moves into owned. The
    // reference stays valid as the vector grows.
    template <typename Part>
    Part& add (std::unique_ptr<Part> part, juce::Rectangle<int> bounds)
    {
        part->setBounds (bounds);
        addAndMakeVisible (*part);
        auto& added = *part;
        owned.push_back (std::move (part));
        return added;
    }

    void paint (juce::Graphics& g) override
    {
        FeelAndLook::of (holder->engine).drawPanel (g, getWidth(), getHeight(), juce::Colour (0x44000000));
    }

    SharedMidiSetupEngine holder;

private:
    std::vector<std::unique_ptr<juce::Component>> owned;
};

// The window's panel starts 120 px down and 20 px in: the cells show it with
// a margin of shade around it.
constexpr int windowCellWidth = 780, windowCellHeight = 300, windowShiftY = 100;

Cell setupWindow (SharedMidiSetupEngine shared, const juce::String& caption, bool portsOpen, const juce::String& status)
{
    return { caption, [shared, portsOpen, status]
             {
                 auto backdrop = std::make_unique<MidiSetupBackdrop> (shared, windowCellWidth, windowCellHeight);
                 // The window is placed 100 px up and made 100 px taller, so its top 100 px fall
                 // outside the 780 by 300 cell.
                 auto& window = backdrop->add (std::make_unique<MIDI_Setup> (shared->engine),
                                               { 0, -windowShiftY, windowCellWidth, windowCellHeight + windowShiftY });
                 window.statusLine.text = status;
                 window.clockBox.checked = true;
                 window.thruInToHostBox.checked = portsOpen;
                 // With ports open, port 1 is shown for both input and output. Otherwise no port
                 // is shown and the thru box stays unchecked.
                 if (portsOpen)
                 {
                     window.showPort (true, 1, true);
                     window.showPort (false, 1, true);
                 }
                 return backdrop;
             } };
}

Cell latencyPanel (SharedMidiSetupEngine shared, const juce::String& caption, int mode)
{
    return { caption, [shared, mode]
             {
                 auto backdrop = std::make_unique<MidiSetupBackdrop> (shared, 310, 80);
                 // Mode and user delay are written into the shared engine before MIDI_Sync is
                 // made, so the panel is built from them.
                 shared->engine.latency.setLatencyMode (mode);
                 shared->engine.latency.setUserDelay (6, 250);
                 backdrop->add (std::make_unique<MIDI_Sync> (shared->engine), { 0, 0, 310, 80 });
                 return backdrop;
             } };
}

Cell transferPanel (SharedMidiSetupEngine shared, const juce::String& caption, bool withDialog)
{
    return { caption, [shared, withDialog]
             {
                 auto backdrop = std::make_unique<MidiSetupBackdrop> (shared, 1028, 666);
                 auto& panel = backdrop->add (std::make_unique<RecTrn> (shared->engine), { 0, 0, 1028, 666 });
                 // The dialog is opened for programs in the receive direction, over the whole 1028
                 // by 666 panel.
                 if (withDialog)
                     panel.openTransferDialog (RecTrn::programsId, ProgBar::receiveDirection);
                 return backdrop;
             } };
}
} // namespace

void addMidiSetupCells (std::vector<Cell>& list)
{
    constexpr const char* otherPath = "/usr/bin/tamrohost";
    constexpr const char* logicPath = "/Applications/Logic Pro X.app/Contents/MacOS/Logic Pro X";
    // otherHost serves the open-port window and both transfer cells. logic and logicUser get the
    // same path and index but are separate engines, so the MEDIUM and USER modes do not overwrite
    // each other.
    const auto otherHost = std::make_shared<MidiSetupEngine> (otherPath, 1);
    const auto logic = std::make_shared<MidiSetupEngine> (logicPath, 3);
    const auto logicUser = std::make_shared<MidiSetupEngine> (logicPath, 3);

    list.push_back (setupWindow (otherHost, "MIDI setup, ports open", true, "TESSARIN DAVIN: ON-LINE"));
    list.push_back (setupWindow (logic, "MIDI setup under Logic, no port", false, "OFF-LINE"));
    list.push_back (latencyPanel (logic, "Latency under Logic, MEDIUM", LatencySettings::mediumMode));
    list.push_back (latencyPanel (logicUser, "Latency under Logic, USER", LatencySettings::userMode));
    list.push_back (transferPanel (otherHost, "Transfer panel", false));
    list.push_back (transferPanel (otherHost, "Transfer panel, receive dialog", true));
}
} // namespace Gallery
