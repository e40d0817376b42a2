/*
 * Builds the MIXER header row: sixteen program slots placed one pitch apart below the caption
 * band, then paints a top line, a divider before each slot and each channel's caption.
 */
#include "pages/MixButt.h"

#include "widgets/FontResolver.h"

namespace
{
const juce::Colour mixButtLineColour { 0xff5b5b5b };
const juce::Colour mixButtCaptionColour { 0xffcccccc };
} // namespace

MixButt::MixButt()
{
    for (int i = 0; i < numSlots; ++i)
    {
        slots[(size_t) i] = std::make_unique<NameSlot> (NameSlotKind::program, i);
        addAndMakeVisible (*slots[(size_t) i]);
        // Slot i starts at 61 * i; slot 2 spans x 122 to 179.
        slots[(size_t) i]->setBounds (slotPitch * i, slotTop, NameSlot::width, NameSlot::programHeight);
    }

    setSize (rowWidth, rowHeight);
}

MixButt::~MixButt() = default;

void MixButt::paint (juce::Graphics& g)
{
    g.setColour (mixButtLineColour);
    g.fillRect (0, 0, getWidth(), 1);
    // Divider k sits one pixel left of slot k (x 60 for k = 1); k = 0 falls at -1, outside the
    // row.
    for (int k = 0; k < numSlots; ++k)
        g.fillRect (slotPitch * k - 1, 0, 1, rowHeight);

    g.setColour (mixButtCaptionColour);
    g.setFont (FontResolver::arial (11.0f));
    for (int k = 0; k < numSlots; ++k)
        g.drawText (captionOf (k), captionArea (k), juce::Justification::centred, true);
}
