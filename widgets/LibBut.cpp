#include "widgets/LibBut.h"

#include "widgets/FontResolver.h"
#include "widgets/SkinImages.h"

namespace
{
// The images are drawn at half their size: a 100 x 24 body and a 5 x 24 end.
constexpr int imageScale = 2;
constexpr int drawnHeight = SkinGeometry::specOf (SkinGeometry::ImageId::libButBody).height / imageScale;
constexpr int drawnBodyWidth = SkinGeometry::specOf (SkinGeometry::ImageId::libButBody).width / imageScale;
constexpr int drawnEndWidth = SkinGeometry::specOf (SkinGeometry::ImageId::libButEnd).width / imageScale;

constexpr int initialWidth = 60;
constexpr int initialHeight = 40;
constexpr juce::uint32 captionColour = 0xfff7f7f7;
} // namespace

LibBut::LibBut (const juce::String& buttonText, int buttonId)
    : text (buttonText)
    , id (buttonId)
{
    setSize (initialWidth, initialHeight);
}

LibBut::~LibBut() = default;

void LibBut::addListener (LibButListener* listener)
{
    listeners.add (listener);
}

void LibBut::setText (const juce::String& newText)
{
    text = newText;
    repaint();
}

void LibBut::triggerClick()
{
    // A listener may delete this button (the prompt's owner closing it with
    // its buttons); the list stops calling then.
    listeners.callLastAddedFirst (*this, [this] (LibButListener& listener)
                                  { listener.libButClicked (this, id); });
}

void LibBut::mouseDown (const juce::MouseEvent&)
{
    triggerClick();
}

void LibBut::loadImages()
{
    if (imagesLoaded)
        return;

    body = skinImage (SkinGeometry::ImageId::libButBody);
    end = skinImage (SkinGeometry::ImageId::libButEnd);
    imagesLoaded = true;
}

void LibBut::paint (juce::Graphics& g)
{
    loadImages();

    const int w = getWidth();
    const int y0 = (getHeight() - drawnHeight) / 2;

    {
        // The body stops where the end begins, so the end's rounded (clear)
        // corners show what lies behind the button, not the body.
        const juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (0, y0, w - drawnEndWidth, drawnHeight);
        g.drawImage (body, 0, y0, drawnBodyWidth, drawnHeight, 0, 0, body.getWidth(), body.getHeight());
    }

    g.drawImage (end, w - drawnEndWidth, y0, drawnEndWidth, drawnHeight, 0, 0, end.getWidth(), end.getHeight());

    if (text.isNotEmpty())
    {
        g.setColour (juce::Colour (captionColour));
        g.setFont (FontResolver::arial (fontHeight, juce::Font::plain));
        g.drawText (text, getLocalBounds(), juce::Justification::centred, true);
    }
}
