/*
 * Builds cells for the editor's frame: the top bar, two footers, the window tools and the about
 * panel. All cells from one addFrameCells call share one FrameEngine. Each factory captures the
 * shared pointer and each FrameBackdrop keeps a copy, so the engine outlives every part built on
 * it. A FrameBackdrop paints either plain black or the panel drawn by FeelAndLook, and owns the
 * parts added to it.
 */
#include "Gallery.h"

#include "editor/AboutPanel.h"
#include "editor/AppBar.h"
#include "editor/AppFoot.h"
#include "engine/MidiCntrState.h"
#include "standins/VirtualMidiBackend.h"
#include "widgets/FeelAndLook.h"
#include "widgets/WinMovCan.h"

namespace Gallery
{
namespace
{
// The frame's parts take the engine; one engine with no MIDI devices serves
// them all and goes with the list of cells.
struct FrameEngine
{
    VirtualMidiBackend noDevices;
    // The engine is declared after noDevices, so the backend exists when the engine takes its
    // address and is destroyed only after the engine.
    MidiCntrState engine { UserDataFolder::tamro(), &noDevices };
};

using SharedFrameEngine = std::shared_ptr<FrameEngine>;

/** A part of the frame over what the editor paints behind it: the black
    header and footer ground, or a page's panel. */
class FrameBackdrop : public juce::Component
{
public:
    FrameBackdrop (SharedFrameEngine shared, int width, int height, bool panel)
        : holder (std::move (shared))
        , withPanel (panel)
    {
        setSize (width, height);
    }

    // The part gets its bounds and becomes a visible child before its ownership moves into owned.
    // The returned reference stays valid because growing the vector moves the pointers, not the
    // parts.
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
        if (withPanel)
            FeelAndLook::of (holder->engine).drawPanel (g, getWidth(), getHeight(), juce::Colour (0x44000000));
        else
            g.fillAll (juce::Colours::black);
    }

    // The holder keeps the engine alive as long as the backdrop, since paint and the added parts
    // read it.
    SharedFrameEngine holder;

private:
    bool withPanel;
    std::vector<std::unique_ptr<juce::Component>> owned;
};

Cell topBar (SharedFrameEngine shared)
{
    return { "Top bar, PROGRAM lit", [shared]
             {
                 auto backdrop = std::make_unique<FrameBackdrop> (shared, 1024, 64, false);
                 auto& bar = backdrop->add (std::make_unique<AppBar> (shared->engine), { 0, 0, 1024, 64 });
                 // Only the program tab is lit; the others stay as AppBar builds them.
                 bar.getTab (AppBar::programTab).setLit (true);
                 return backdrop;
             } };
}

Cell footer (SharedFrameEngine shared, const juce::String& caption, const juce::String& text)
{
    return { caption, [shared, text]
             {
                 auto backdrop = std::make_unique<FrameBackdrop> (shared, 330, 20, false);
                 auto& foot = backdrop->add (std::make_unique<AppFoot> (shared->engine), { 0, 0, 330, 20 });
                 foot.setText (text);
                 return backdrop;
             } };
}

Cell windowTools (SharedFrameEngine shared, const juce::String& caption, bool hovered)
{
    return { caption, [shared, hovered]
             {
                 auto backdrop = std::make_unique<FrameBackdrop> (shared, 130, 26, true);
                 // The tools sit at (57, 2), 20 by 22, inside a 130 by 26 panel. The hovered look
                 // is set through closeHovered directly, with no mouse event.
                 auto& tools = backdrop->add (std::make_unique<WinMovCan> (false, false, false), { 57, 2, 20, 22 });
                 tools.closeHovered = hovered;
                 return backdrop;
             } };
}

Cell aboutOverlay (SharedFrameEngine shared)
{
    return { "About over a panel", [shared]
             {
                 auto backdrop = std::make_unique<FrameBackdrop> (shared, 620, 650, true);
                 backdrop->add (std::make_unique<AboutPanel> (shared->engine, 0), { 0, 0, 620, 650 });
                 return backdrop;
             } };
}
} // namespace

void addFrameCells (std::vector<Cell>& list)
{
    // One engine per call is shared by all six cells, and it lives as long as any of their
    // factories or backdrops.
    const auto shared = std::make_shared<FrameEngine>();
    list.push_back (topBar (shared));
    list.push_back (footer (shared, "Footer OFF-LINE", "OFF-LINE"));
    list.push_back (footer (shared, "Footer ON-LINE", "TESSARIN DAVIN: ON-LINE"));
    list.push_back (windowTools (shared, "Window tools", false));
    list.push_back (windowTools (shared, "Window tools, hovered", true));
    list.push_back (aboutOverlay (shared));
}
} // namespace Gallery
