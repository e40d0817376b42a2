/*
 * Builds gallery cells for the small controls: rate sliders, pitch and mod wheels, level meters,
 * key-zone strips and the wood side panel. Each helper returns a Cell made of a caption, a factory
 * lambda and a blank. The lambda makes a fresh widget set to fixed values each time it runs. The
 * blank comes from filledBlank and the widget's own ground colour. addControlCells and
 * addWoodCells append these cells to the caller's list in a fixed order.
 */
#include "Gallery.h"

#include "widgets/RateSlider.h"
#include "widgets/Vu_Meter.h"
#include "widgets/WheelCnt.h"
#include "widgets/WoodSide.h"
#include "widgets/ZoneKeyClass.h"

namespace Gallery
{
namespace
{
/** A left-button press at (x, y) of the component, as the mouse would give
    it: the only way into a held button's lit look. */
juce::MouseEvent pressAt (juce::Component& component, float x, float y)
{
    // The event is built as a real press would be, so the widget's own mouseDown runs its normal
    // press path; the current time and a click count of 1 make it a single fresh click.
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::Point<float> position (x, y);
    const auto now = juce::Time::getCurrentTime();
    return { source, position, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, now, position, now, 1, false };
}

// A negative heldX leaves the slider unpressed. Otherwise it is pressed at (heldX, 9), so 5 and
// 190 in addControlCells give presses at (5, 9) and (190, 9).
Cell slider (float value, int heldX, const char* caption)
{
    return { caption, [value, heldX]
             {
                 // Each run of the lambda builds a new slider from the captured value, so the cell
                 // can be made again for every size.
                 auto s = std::make_unique<RateSlider>();
                 s->value = value;
                 if (heldX >= 0)
                     s->mouseDown (pressAt (*s, static_cast<float> (heldX), 9.0f));
                 return s;
             },
             filledBlank (juce::Colour (RateSlider::groundColour)) };
}

Cell wheel (int centre, bool springBack, float value, int width, int height, const juce::String& caption)
{
    return { caption, [=]
             {
                 // Width and height go both to the component size and to drawWidth and drawHeight,
                 // so the wheel draws at the size it occupies; the last wheel cell uses 65 by 260
                 // where the others use 31 by 112.
                 auto w = std::make_unique<WheelCnt> (centre, springBack);
                 w->setSize (width, height);
                 w->drawWidth = width;
                 w->drawHeight = height;
                 w->showValue (value);
                 return w;
             },
             filledBlank (juce::Colour (WheelCnt::groundColour)) };
}

Cell meter (int level)
{
    // The level is in the caption so the three meter cells differ, for example "Vu_Meter 64".
    return { "Vu_Meter " + juce::String (level), [level]
             {
                 auto m = std::make_unique<Vu_Meter>();
                 m->setSize (5, 109);
                 m->level = level;
                 return m;
             },
             filledBlank (juce::Colour (Vu_Meter::groundColour)) };
}

Cell zone (int low, int high)
{
    return { "ZoneKeyClass " + juce::String (low) + "-" + juce::String (high), [low, high]
             {
                 auto z = std::make_unique<ZoneKeyClass>();
                 z->setSize (341, 14);
                 z->lowKey = low;
                 z->highKey = high;
                 return z;
             },
             filledBlank (juce::Colour (ZoneKeyClass::groundColour)) };
}
} // namespace

void addControlCells (std::vector<Cell>& list)
{
    list.push_back (slider (0.0f, -1, "RateSlider 0"));
    list.push_back (slider (500.0f, -1, "RateSlider 500"));
    list.push_back (slider (1000.0f, -1, "RateSlider 1000"));
    list.push_back (slider (120.0f, 5, "RateSlider - held"));
    list.push_back (slider (880.0f, 190, "RateSlider + held"));

    list.push_back (wheel (64, true, 64.0f, 31, 112, "pitch wheel 64"));
    list.push_back (wheel (64, true, 0.0f, 31, 112, "pitch wheel 0"));
    list.push_back (wheel (64, true, 127.0f, 31, 112, "pitch wheel 127"));
    list.push_back (wheel (0, false, 0.0f, 31, 112, "mod wheel 0"));
    list.push_back (wheel (0, false, 90.0f, 31, 112, "mod wheel 90"));
    list.push_back (wheel (64, true, 64.0f, 65, 260, "wheel 64 at 1:1"));

    // Three meter cells, one for each listed level, in that order.
    for (const int level : { 0, 64, 127 })
        list.push_back (meter (level));

    list.push_back (zone (60, 72));
    list.push_back (zone (36, 95));
    list.push_back (zone (0, 127));
}

// The wood cheek is as tall as the editor: last on the sheet, where it
// leaves no row half empty.
void addWoodCells (std::vector<Cell>& list)
{
    list.push_back ({ "WoodSide", []
                      {
                          // The WoodSide is built with false and sized 22 by 768, and takes
                          // noGroundBlank rather than a filled colour blank.
                          auto w = std::make_unique<WoodSide> (false);
                          w->setSize (22, 768);
                          return w;
                      },
                      noGroundBlank() });
}
} // namespace Gallery
