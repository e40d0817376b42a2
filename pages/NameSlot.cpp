#include "pages/NameSlot.h"

#include "model/PanelEventWord.h"
#include "widgets/FontResolver.h"
#include "widgets/SkinImages.h"

namespace
{
// A name longer than this is split at a blank.
constexpr int longestUnsplitName = 9;

// A first word shorter than this takes the second word onto line 1 too, so
// that "Rich Grand 7ft" reads "Rich Grand" over "7ft".
constexpr int shortestFirstWord = 5;

// Text boxes of a program slot: number, then the two name lines. The name
// boxes run past the slot; the slot clips them.
const juce::Rectangle<int> numberBox { 6, 1, 60, 14 };
const juce::Rectangle<int> nameLine1Box { 6, 16, 148, 13 };
const juce::Rectangle<int> nameLine2Box { 6, 27, 148, 13 };
const juce::Rectangle<int> categoryBox { 0, 1, 58, 16 };

const juce::Colour bevelLight { 0xff777777 };
} // namespace

NameSlot::NameSlot (NameSlotKind slotKind, int slotChannel)
    : kind (slotKind)
    , channel (slotChannel)
{
    setOpaque (true);
    setName ("Standard Grand");
}

NameSlot::~NameSlot() = default;

void NameSlot::setName (const juce::String& name)
{
    const int firstBlank = name.indexOfChar (' ');

    if (name.length() <= longestUnsplitName || firstBlank < 0)
    {
        line1 = name;
        line2 = {};
    }
    else
    {
        int split = firstBlank;
        if (firstBlank < shortestFirstWord)
        {
            const int nextBlank = name.indexOfChar (firstBlank + 1, ' ');
            if (nextBlank >= 0)
                split = nextBlank;
        }

        line1 = name.substring (0, split);
        line2 = name.substring (split + 1, name.length() - 1);
    }

    repaint();
}

void NameSlot::setNumberText (const juce::String& text)
{
    numberText = text;
    repaint();
}

void NameSlot::setCategoryText (const juce::String& text)
{
    categoryText = text;
    repaint();
}

//==============================================================================
void NameSlot::mouseDown (const juce::MouseEvent&)
{
    pressed = true;
    repaint();
}

void NameSlot::mouseUp (const juce::MouseEvent&)
{
    pressed = false;
    repaint();

    if (kind != NameSlotKind::program)
        return;

    events.push_back (PanelEventWord::make (stripTouchCode, 0, programObjectType * 16 + channel, 0));
    sendChangeMessage();
}

void NameSlot::paint (juce::Graphics& g)
{
    if (! backgroundLoaded)
    {
        background = skinImage (kind == NameSlotKind::program ? SkinGeometry::ImageId::mixerProgramSlot
                                                              : SkinGeometry::ImageId::mixerCategorySlot);
        backgroundLoaded = true;
    }

    // Images at full opacity.
    g.setColour (juce::Colours::black);
    g.fillAll (juce::Colours::black);
    g.drawImageAt (background, 0, 0);

    if (kind == NameSlotKind::program)
        paintProgram (g);
    else
        paintCategory (g);
}

void NameSlot::paintProgram (juce::Graphics& g)
{
    if (pressed)
    {
        // One-pixel lines on whole pixels: shadow top and left, light
        // bottom and right, the slot sunk in.
        const int w = getWidth();
        const int h = getHeight();
        g.setColour (juce::Colours::black);
        g.fillRect (0, 0, w - 1, 1);
        g.fillRect (0, 0, 1, h);
        g.setColour (bevelLight);
        g.fillRect (0, h - 1, w, 1);
        g.fillRect (w - 1, 0, 1, h - 1);
    }

    g.setColour (numberColour);
    g.setFont (FontResolver::arial (10.0f));
    g.drawText (numberText, numberBox, juce::Justification::centredLeft, true);

    g.setColour (nameColour);
    g.setFont (FontResolver::arial (11.0f));
    g.drawText (line1, nameLine1Box, juce::Justification::centredLeft, true);
    g.drawText (line2, nameLine2Box, juce::Justification::centredLeft, true);
}

void NameSlot::paintCategory (juce::Graphics& g)
{
    g.setColour (categoryColour);
    g.setFont (FontResolver::arial (10.0f));
    g.drawText (categoryText, categoryBox, juce::Justification::centred, true);
}
