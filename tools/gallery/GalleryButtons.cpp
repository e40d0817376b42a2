/*
 * Adds the button family to the gallery: StsBut in its lit and pressed states, LibBut at several
 * sizes, Check_But, StsLabel, BigKnob turned by wheel notches, and TextInputCont prompts. Each
 * StsBut cell brings a blank that is the same button with no text, so only its text counts as ink.
 * LibBut, Check_But and StsLabel sit on an OnPage piece of page, which owns them and is the cell's
 * component, so the gallery makes their blank by hiding them. BigKnob cells are given
 * noGroundBlank, and the prompts get no blank of their own.
 */
#include "Gallery.h"

#include "widgets/BigKnob.h"
#include "widgets/Check_But.h"
#include "widgets/LibBut.h"
#include "widgets/StsBut.h"
#include "widgets/StsLabel.h"
#include "widgets/TextInputCont.h"

namespace Gallery
{
namespace
{
const juce::Colour pageFill { 0xff24262a };

std::unique_ptr<juce::Component> button (const juce::String& text, bool lit, bool pressed)
{
    // Both button helpers fix the size at 90 by 28. The blank built for each has the same size,
    // because the blank factories ignore the widget passed to them.
    auto b = std::make_unique<StsBut> (text, 1, false, 20, 12.0f);
    b->setSize (90, 28);
    b->lit = lit;
    // lit and pressed are set directly here, while colouredButton goes through setLit.
    b->pressed = pressed;
    return b;
}

std::unique_ptr<juce::Component> colouredButton (const juce::String& text, bool lit)
{
    auto b = std::make_unique<StsBut> (text, 1, false, 20, 12.0f);
    b->setSize (90, 28);
    b->textColour = juce::Colour (0xffffc040);
    b->setLit (lit);
    return b;
}

/** A widget on a piece of page, as its owner shows it; the owner paints the
    captions of its check boxes. */
class OnPage : public juce::Component
{
public:
    OnPage (int width, int height)
    {
        setSize (width, height);
    }

    template <typename Widget>
    Widget& add (std::unique_ptr<Widget> widget, int x, int y)
    {
        widget->setTopLeftPosition (x, y);
        addAndMakeVisible (*widget);
        // The reference is taken before the move. It stays valid because only the owning pointer
        // moves, not the widget itself.
        auto& added = *widget;
        owned.push_back (std::move (widget));
        return added;
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (pageFill);
        // The page draws the captions whether or not a box is visible. The blank made by hiding
        // the boxes therefore keeps the captions, and only the boxes count as ink.
        for (auto& child : owned)
            if (auto* box = dynamic_cast<Check_But*> (child.get()))
                box->paintCaption (g);
    }

private:
    std::vector<std::unique_ptr<juce::Component>> owned;
};

std::unique_ptr<juce::Component> libBut (const juce::String& text, int width, int height)
{
    // The page is 8 larger each way, leaving a 4-pixel margin around the widget placed at 4, 4.
    auto page = std::make_unique<OnPage> (width + 8, height + 8);
    auto& b = page->add (std::make_unique<LibBut> (text, 1201), 4, 4);
    b.setSize (width, height);
    return page;
}

std::unique_ptr<juce::Component> checkBox (bool checked, bool pressed)
{
    auto page = std::make_unique<OnPage> (190, 26);
    auto box = std::make_unique<Check_But>();
    box->setSize (180, 18);
    box->caption = "Receive program changes";
    box->captionColour = juce::Colour (0xffe0e0e0);
    box->captionHeight = 13.0f;
    box->checked = checked;
    box->pressed = pressed;
    page->add (std::move (box), 4, 4);
    return page;
}

std::unique_ptr<juce::Component> label (int backgroundMode)
{
    auto page = std::make_unique<OnPage> (136, 28);
    auto l = std::make_unique<StsLabel>();
    l->setSize (128, 20);
    l->typefaceName = "Arial";
    l->fontHeight = 13.0f;
    l->textColour = juce::Colour (0xffffffff);
    l->justification = juce::Justification::centred;
    l->backgroundMode = backgroundMode;
    l->backgroundColour = juce::Colour (0xff282828);
    l->outlineColour = juce::Colour (0xff575757);
    // The text follows the mode: "MIDI Input" with the filled background, and "Output device"
    // otherwise.
    l->text = backgroundMode == StsLabel::filledBackground ? "MIDI Input" : "Output device";
    page->add (std::move (l), 4, 4);
    return page;
}

std::unique_ptr<juce::Component> prompt (bool question)
{
    // Laid over an owner 600 px wide; the rows end at 150.
    auto p = std::make_unique<TextInputCont>();
    p->setSize (600, 166);
    // A question hides the field and gets three buttons; a rename shows the field, preset with the
    // current name, and gets two buttons.
    p->textField.setVisible (! question);
    if (question)
        p->setup ("Save changes?", {}, "CANCEL", "YES", "NO", 1);
    else
        p->setup ("Rename Arrangement 12:", "Arrangement 12", "CANCEL", "OK", {}, 2);
    return p;
}

std::unique_ptr<juce::Component> bigKnob (int steps)
{
    auto knob = std::make_unique<BigKnob>();
    // Turned the way a user turns it: one wheel notch per step.
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    // The event sits at (60, 60), with the knob as both its event component and its original
    // component.
    const juce::MouseEvent event (source, { 60.0f, 60.0f }, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, knob.get(), knob.get(), now,
                                  { 60.0f, 60.0f }, now, 0, false);
    juce::MouseWheelDetails notch {};
    // Each notch moves 0.2 up or down, following the sign of steps. For example, -5 sends five
    // notches of -0.2, and 0 sends none.
    notch.deltaY = steps > 0 ? 0.2f : -0.2f;

    for (int i = 0; i < std::abs (steps); ++i)
        knob->mouseWheelMove (event, notch);

    return knob;
}

/** A button painted empty: its box, in the look of its state, without a
    caption. */
Cell buttonCell (const char* caption, const juce::String& text, bool lit, bool pressed)
{
    // The blank repeats the same lit and pressed state with empty text, so the box matches and
    // only the caption shows as ink.
    return { caption, [text, lit, pressed]
             { return button (text, lit, pressed); },
             [lit, pressed] (const juce::Component&)
             { return button ({}, lit, pressed); } };
}

Cell colouredButtonCell (const char* caption, bool lit)
{
    return { caption, [lit]
             { return colouredButton ("FILTER", lit); },
             [lit] (const juce::Component&)
             { return colouredButton ({}, lit); } };
}
} // namespace

void addButtonCells (std::vector<Cell>& list)
{
    list.push_back (buttonCell ("StsBut plain", "PROGRAM", false, false));
    list.push_back (buttonCell ("StsBut lit", "MULTI", true, false));
    list.push_back (buttonCell ("StsBut pressed", "MIXER", false, true));
    list.push_back (buttonCell ("StsBut lit pressed", "KEYS", true, true));
    list.push_back (colouredButtonCell ("StsBut own colour", false));
    list.push_back (colouredButtonCell ("StsBut colour, lit", true));

    // These cells and the ones below give no blank except the knobs, so render makes their blank
    // by hiding the visible children of the cell's component.
    list.push_back ({ "LibBut 60x40", []
                      { return libBut ("OK", 60, 40); } });
    list.push_back ({ "LibBut 100x34", []
                      { return libBut ("LIBRARY", 100, 34); } });
    list.push_back ({ "LibBut long text", []
                      { return libBut ("ADD CURRENT", 60, 40); } });

    list.push_back ({ "Check_But off", []
                      { return checkBox (false, false); } });
    list.push_back ({ "Check_But on", []
                      { return checkBox (true, false); } });
    list.push_back ({ "Check_But pressed", []
                      { return checkBox (true, true); } });

    list.push_back ({ "StsLabel", []
                      { return label (0); } });
    list.push_back ({ "StsLabel background", []
                      { return label (StsLabel::filledBackground); } });

    // The knob is its face alone, drawn onto whatever lies behind it.
    list.push_back ({ "BigKnob 0", []
                      { return bigKnob (0); },
                      noGroundBlank() });
    list.push_back ({ "BigKnob +3", []
                      { return bigKnob (3); },
                      noGroundBlank() });
    list.push_back ({ "BigKnob -5", []
                      { return bigKnob (-5); },
                      noGroundBlank() });
    list.push_back ({ "BigKnob +12", []
                      { return bigKnob (12); },
                      noGroundBlank() });

    list.push_back ({ "TextInputCont, three buttons", []
                      { return prompt (true); } });
    list.push_back ({ "TextInputCont, two buttons and the field", []
                      { return prompt (false); } });
}
} // namespace Gallery
