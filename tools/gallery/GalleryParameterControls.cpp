/*
 * Builds gallery cells that each show one parameter control over a lightly shaded panel, in the
 * values and states the sheet compares. addParameterControlCells makes one shared engine and
 * passes it to every helper. Each helper wraps a setup lambda in cell(), whose factory creates a
 * ControlOnPanel, runs the setup on its control and then calls finish. finish must come last
 * because it paints the panel image at the component's final size and hands that image to the
 * control as its background. The engine lives as long as any Cell or built component still holds
 * the shared pointer.
 */
#include "Gallery.h"

#include "engine/MidiCntrState.h"
#include "standins/VirtualMidiBackend.h"
#include "widgets/FeelAndLook.h"
#include "widgets/SkinGeometry.h"
#include "widgets/StsCont.h"

namespace Gallery
{
namespace
{
// The controls borrow the engine's knob and fader images; one engine with no
// MIDI devices serves the whole sheet and goes with the list of cells.
struct ParameterControlEngine
{
    // Declared before engine so that it is constructed first and destroyed last, because engine is
    // given its address.
    VirtualMidiBackend noDevices;
    // The engine keeps a pointer to noDevices, so the two are created and freed together inside
    // this struct.
    MidiCntrState engine { UserDataFolder::tamro(), &noDevices };
};

using SharedEngine = std::shared_ptr<ParameterControlEngine>;

// Space left on every side of a control: each component is the control's size plus twice this, and
// every setKind call below places the control at (margin, margin).
constexpr int margin = 12;

/** One control on a bit of page, as a page shows it: the page's panel
    painted once into an image, which the control copies under itself. */
class ControlOnPanel : public juce::Component
{
public:
    // holder is initialised before control because control is built from holder->engine, which
    // relies on holder being declared first. For example, a 70 x 62 knob gives a 94 x 86
    // component.
    ControlOnPanel (SharedEngine shared, int width, int height)
        : holder (std::move (shared))
        , control (holder->engine)
    {
        setSize (width + 2 * margin, height + 2 * margin);
        addAndMakeVisible (control);
    }

    /** After setKind and the page's fields: the panel and its copy. */
    void finish()
    {
        // The image is sized to the whole component, not the control, so the panel also covers the
        // margins. It is cleared to transparent before drawPanel paints it with the light
        // 0x44000000 shade.
        panel = juce::Image (juce::Image::RGB, getWidth(), getHeight(), true);
        juce::Graphics g (panel);
        FeelAndLook::of (holder->engine).drawPanel (g, getWidth(), getHeight(), juce::Colour (0x44000000));
        // The control receives the same image the cell paints, so the panel behind the control
        // matches what surrounds it.
        control.setBackground (panel);
    }

    void paint (juce::Graphics& g) override { g.drawImageAt (panel, 0, 0); }

    SharedEngine holder;
    StsCont control;
    juce::Image panel;
};

using Setup = std::function<void (StsCont&)>;

// The engine is captured by value in the factory, so each Cell keeps it alive after
// addParameterControlCells returns. Each call of the factory builds a fresh component, applies
// setup and then calls finish.
Cell cell (SharedEngine shared, const juce::String& caption, int w, int h, Setup setup)
{
    return { caption, [shared, w, h, setup]
             {
                 auto c = std::make_unique<ControlOnPanel> (shared, w, h);
                 setup (c->control);
                 c->finish();
                 return c;
             } };
}

/** A left-button press, for the looks a held mouse gives. */
void mouseDownAt (juce::Component& component, float x, float y)
{
    // Builds a juce::MouseEvent by hand at the given local position and passes it straight to the
    // component's mouseDown, without going through the desktop's event dispatch. The five zeros
    // fill pressure, orientation, rotation and the two tilts, and the click count is 1.
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::Point<float> position (x, y);
    const auto now = juce::Time::getCurrentTime();
    component.mouseDown ({ source, position, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                           &component, &component, now, position, now, 1, false });
}

/** A stand-in for the drawbar image the organ page gives: a dark stem with
    a white handle at its foot, 32 x 151. */
juce::Image standInDrawbar()
{
    using SkinGeometry::drawbarHeight;
    using SkinGeometry::drawbarWidth;

    juce::Image image (juce::Image::ARGB, drawbarWidth, drawbarHeight, true);
    juce::Graphics g (image);
    // The handle takes the bottom 41 pixels. With the 151-pixel height the comment above gives,
    // handleTop is 110 and the 40-pixel handle spans 110 to 150.
    const auto handleTop = static_cast<float> (drawbarHeight - 41);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff5a5a5a), 11.0f, 0.0f, juce::Colour (0xff2a2a2a), 21.0f, 0.0f, false));
    // The stem runs from the top to 4 pixels past handleTop, so no gap shows once the handle is
    // drawn over it. At x 11 to 21 it sits centred in the 32-pixel width.
    g.fillRect (juce::Rectangle<float> (11.0f, 0.0f, 10.0f, handleTop + 4.0f));

    const juce::Rectangle<float> handle (1.0f, handleTop, 30.0f, 40.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xfff4f0e6), 0.0f, handleTop, juce::Colour (0xffb8b2a4), 0.0f, handleTop + 40.0f, false));
    g.fillRoundedRectangle (handle, 5.0f);
    g.setColour (juce::Colour (0xff6a6458));
    g.drawRoundedRectangle (handle.reduced (0.5f), 5.0f, 1.0f);
    // A 2-pixel groove 27 pixels below the handle's top, centred across the width (6 + 20 + 6 =
    // 32).
    g.fillRect (juce::Rectangle<float> (6.0f, handleTop + 27.0f, 20.0f, 2.0f));
    return image;
}

Cell dropDown (SharedEngine shared, const char* caption, int w, int value, const char* text)
{
    // Every drop-down is 34 pixels high with range 0 to 5. The value is shown with the given text
    // rather than a formatted number.
    return cell (shared, caption, w, 34, [w, value, text] (StsCont& c)
                 {
        c.setKind (1, "Arp Mode", margin, margin, w, 34, 0, 5, ControlKind::dropDown);
        c.setValue (value, text); });
}

Cell knob (SharedEngine shared, const char* caption, bool captioned, bool alternate, int min, int max, int value)
{
    // Captioned knobs are 18 pixels taller (80 against 62), and only they get the "Cutoff" label.
    const int h = captioned ? 80 : 62;
    return cell (shared, caption, 70, h, [=] (StsCont& c)
                 {
        c.setKind (2, captioned ? "Cutoff" : "", margin, margin, 70, h, min, max, ControlKind::knob);
        c.alternateKnob = alternate;
        c.setValue (value, juce::String (value)); });
}

Cell fader (SharedEngine shared, const char* caption, bool captioned, int min, int max, int value, bool held)
{
    const int h = captioned ? 186 : 172;
    return cell (shared, caption, 50, h, [=] (StsCont& c)
                 {
        c.setKind (3, captioned ? "Level" : "", margin, margin, 50, h, min, max, ControlKind::fader);
        // A range with a negative minimum reads as decibels: -96..24 at -12 shows "-12 dB", while
        // 0..127 at 100 shows "100".
        c.setValue (value, juce::String (value) + (min < 0 ? " dB" : ""));
        // The press comes after setValue but before finish, so the held look uses the final value.
        if (held)
            mouseDownAt (c, 20.0f, 60.0f); });
}

Cell pad (SharedEngine shared, const char* caption, int style, int value)
{
    return cell (shared, caption, 64, 40, [=] (StsCont& c)
                 {
        c.setKind (4, "Hold", margin, margin, 64, 40, 0, 1, ControlKind::pad);
        c.padStyle = style;
        // faceText follows the value: any value above zero reads ON, and zero reads OFF.
        c.faceText = value > 0 ? "ON" : "OFF";
        c.setValue (value, {}); });
}

Cell drawbar (SharedEngine shared, const char* caption, int value)
{
    return cell (shared, caption, 40, 165, [=] (StsCont& c)
                 {
        c.setKind (5, {}, margin, margin, 40, 165, 0, 127, ControlKind::drawbar);
        // The drawn image goes into the control's first image slot before the value is set.
        c.images[0] = standInDrawbar();
        c.setValue (value, juce::String (value)); });
}

Cell centredLamp (SharedEngine shared, const char* caption, int value)
{
    return cell (shared, caption, 60, 26, [=] (StsCont& c)
                 {
        c.setKind (6, "Insert", margin, margin, 60, 26, 0, 1, ControlKind::centredLamp);
        c.setValue (value, {}); });
}

Cell displayBox (SharedEngine shared, const char* caption, int w)
{
    return cell (shared, caption, w, 28, [=] (StsCont& c)
                 {
        c.setKind (7, "Chain", margin, margin, w, 28, 0, 99, ControlKind::displayBox);
        // Both display-box cells show the same value and text; only their width differs.
        c.setValue (12, "12 Rock"); });
}

Cell cycleButton (SharedEngine shared, const char* caption, int value, bool held)
{
    return cell (shared, caption, 34, 11, [=] (StsCont& c)
                 {
        c.setKind (8, {}, margin, margin, 34, 11, 0, 2, ControlKind::cycleButton);
        // Three item texts, one for each value in the range 0 to 2 set just above.
        c.itemTexts.add ("OFF");
        c.itemTexts.add ("ON");
        c.itemTexts.add ("HOLD");
        c.setValue (value, {});
        if (held)
            mouseDownAt (c, 5.0f, 5.0f); });
}
} // namespace

void addParameterControlCells (std::vector<Cell>& list)
{
    // One engine serves all 22 cells pushed below, and each Cell holds its own copy of the
    // pointer.
    const auto shared = std::make_shared<ParameterControlEngine>();

    list.push_back (dropDown (shared, "drop-down 200", 200, 2, "Up/Down"));
    list.push_back (dropDown (shared, "drop-down 120", 120, 0, "Off"));
    // No lamp toggle: the mixer keeps its two outside the strip, where they
    // are never seen, and the kind draws nothing.

    list.push_back (knob (shared, "knob 0", false, false, 0, 127, 0));
    list.push_back (knob (shared, "knob 64", false, false, 0, 127, 64));
    list.push_back (knob (shared, "knob 127", false, false, 0, 127, 127));
    // The only knob whose range is centred on zero; it starts at the middle value, 0.
    list.push_back (knob (shared, "knob -64..64", true, false, -64, 64, 0));
    list.push_back (knob (shared, "knob alt 90", true, true, 0, 127, 90));

    list.push_back (fader (shared, "fader 100", false, 0, 127, 100, false));
    // The held fader shows value 0 with a left press at (20, 60) inside the control.
    list.push_back (fader (shared, "fader 0 held", false, 0, 127, 0, true));
    list.push_back (fader (shared, "fader -12 dB", true, -96, 24, -12, false));
    list.push_back (fader (shared, "fader 24 dB", true, -96, 24, 24, false));

    list.push_back (pad (shared, "pad off", 0, 0));
    list.push_back (pad (shared, "pad on", 0, 1));
    list.push_back (pad (shared, "pad on, pink", 1, 1));

    list.push_back (drawbar (shared, "drawbar 0", 0));
    list.push_back (drawbar (shared, "drawbar 100", 100));

    list.push_back (centredLamp (shared, "centred lamp off", 0));
    list.push_back (centredLamp (shared, "centred lamp on", 1));

    list.push_back (displayBox (shared, "display box 54", 54));
    list.push_back (displayBox (shared, "display box 80", 80));

    list.push_back (cycleButton (shared, "cycle ON", 1, false));
    list.push_back (cycleButton (shared, "cycle HOLD held", 2, true));
}
} // namespace Gallery
