/*
 * Builds the keyboard cells: the whole keyboard at two widths with a key held, three octave strips
 * and four velocity indicators. All cells from one addKeyboardCells call share one KeyboardEngine.
 * Each cell keeps the engine through its holder, so it outlives the parts that read it.
 * KeyboardPartCell wraps one part in a dark ground, and KeyboardPanelCell lays out a full KeyBrd
 * and presses a key on its pad.
 */
#include "Gallery.h"

#include "editor/KeyBrd.h"
#include "engine/MidiCntrState.h"
#include "standins/VirtualMidiBackend.h"

namespace Gallery
{
namespace
{
// The keyboard's parts read and write the engine's keyboard fields and send
// notes through it; one engine, with no MIDI devices, serves these cells.
struct KeyboardEngine
{
    VirtualMidiBackend noDevices;
    MidiCntrState engine { UserDataFolder::tamro(), &noDevices };
};

// The panel's own dark ground around one of its parts.
template <typename Part>
class KeyboardPartCell : public juce::Component
{
public:
    // The trailing arguments are forwarded to Part's constructor, so OctaveKeyClass gets the
    // octave and VelIndClass gets the engine.
    template <typename... Args>
    KeyboardPartCell (std::shared_ptr<KeyboardEngine> shared, int width, int height, Args&&... args)
        : holder (std::move (shared))
        , part (std::forward<Args> (args)...)
    {
        setSize (width, height);
        addAndMakeVisible (part);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff111111)); }

    std::shared_ptr<KeyboardEngine> holder;
    // holder is declared before part, so the engine is held before the part is built and is still
    // held while the part is destroyed.
    Part part;
};

class KeyboardPanelCell : public juce::Component
{
public:
    // keyboard can be built from holder->engine because holder is declared first and so is set
    // first.
    KeyboardPanelCell (std::shared_ptr<KeyboardEngine> shared, int width)
        : holder (std::move (shared))
        , keyboard (holder->engine)
    {
        setSize (width, 172);
        addAndMakeVisible (keyboard);
        // The scale is set to 1 before placeAt lays the keyboard out across the given width by
        // 172.
        keyboard.setScale (1.0f);
        keyboard.placeAt (0, width, 172);
        keyboard.setTopLeftPosition (0, 0);
        keyboard.getModWheel().showValue (70.0f);

        // E held down, its picture already turned.
        auto& layer = keyboard.getPad().getOverlay();
        // The press goes to the pad's overlay at (60, 120) with default times. Calling key 4's
        // timerCallback right away then shows its turned picture without waiting for a timer.
        layer.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 60.0f, 120.0f }, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                           &layer, &layer, juce::Time(), { 60.0f, 120.0f }, juce::Time(), 1, false));
        keyboard.getPad().getKey (4).timerCallback();
    }

    std::shared_ptr<KeyboardEngine> holder;
    KeyBrd keyboard;
};

Cell octaveStrip (std::shared_ptr<KeyboardEngine> shared, const char* caption, int octave)
{
    return { caption, [shared, octave]
             {
                 auto cell = std::make_unique<KeyboardPartCell<OctaveKeyClass>> (shared, 208, 25, octave);
                 cell->part.setBounds (10, 7, 188, 11);
                 return cell;
             } };
}

Cell velocity (std::shared_ptr<KeyboardEngine> shared, const char* caption, int value)
{
    return { caption, [shared, value]
             {
                 // keyboardVelocity holds the cell's value only while VelIndClass is built and is
                 // then put back to 100. The part must therefore take the value during
                 // construction, and the shared engine is left as other cells expect it.
                 shared->engine.keyboardVelocity = value;
                 auto cell = std::make_unique<KeyboardPartCell<VelIndClass>> (shared, 90, 136, shared->engine);
                 cell->part.setBounds (8, 8, 70, 120);
                 shared->engine.keyboardVelocity = 100;
                 return cell;
             } };
}
} // namespace

void addKeyboardCells (std::vector<Cell>& list)
{
    const auto shared = std::make_shared<KeyboardEngine>();

    list.push_back ({ "keyboard, E held", [shared]
                      { return std::make_unique<KeyboardPanelCell> (shared, 996); } });
    list.push_back ({ "keyboard, narrow", [shared]
                      { return std::make_unique<KeyboardPanelCell> (shared, 420); } });
    list.push_back (octaveStrip (shared, "octave 3", 3));
    list.push_back (octaveStrip (shared, "octave 0", 0));
    list.push_back (octaveStrip (shared, "octave 6", 6));
    list.push_back (velocity (shared, "velocity 100", 100));
    list.push_back (velocity (shared, "velocity 40", 40));
    list.push_back (velocity (shared, "velocity 5", 5));
    // A velocity of 0 is the case the caption names KBD.
    list.push_back (velocity (shared, "velocity KBD", 0));
}
} // namespace Gallery
