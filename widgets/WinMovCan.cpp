/*
 * Draws the close button of a window-tool strip from the skin's normal and highlighted tool
 * images, and lights it while the pointer is over it. On release it either asks the running
 * application to quit or tells each listener, newest first, that closeTool was clicked. In the
 * three-button form every handler returns at once.
 */
#include "widgets/WinMovCan.h"

#include "widgets/SkinImages.h"

WinMovCan::WinMovCan (bool threeButtonForm, bool shownFlag, bool quitsApplicationFlag)
    : threeButtons (threeButtonForm)
    , shown (shownFlag)
    , quitsApplication (quitsApplicationFlag)
{
    setSize (70, 22);
}

WinMovCan::~WinMovCan() = default;

void WinMovCan::addListener (winToolListener* listener)
{
    listeners.add (listener);
}

void WinMovCan::paint (juce::Graphics& g)
{
    // The three-button strip is never shown; only the close button draws.
    if (threeButtons)
        return;

    // The images are first loaded on the first paint, both together, and kept after that.
    if (! normalTools.isValid())
    {
        normalTools = skinImage (SkinGeometry::ImageId::windowToolsNormal);
        highlightedTools = skinImage (SkinGeometry::ImageId::windowToolsHighlighted);
    }

    const int w = SkinGeometry::windowToolCloseWidth;
    const int h = SkinGeometry::windowToolsHeight;
    const int y = SkinGeometry::windowToolsTop;

    g.setOpacity (1.0f);
    // Only the leftmost w pixels of each image, the close button, are copied; the highlighted copy
    // is laid over the normal one.
    g.drawImage (normalTools, 0, y, w, h, 0, 0, w, h);

    if (closeHovered)
        g.drawImage (highlightedTools, 0, y, w, h, 0, 0, w, h);
}

void WinMovCan::mouseMove (const juce::MouseEvent&)
{
    // Hover is set once per entry, so moving over the button does not repaint each time.
    if (threeButtons || closeHovered)
        return;

    closeHovered = true;
    repaint();
}

void WinMovCan::mouseExit (const juce::MouseEvent&)
{
    if (threeButtons)
        return;

    closeHovered = false;
    repaint();
}

void WinMovCan::mouseDown (const juce::MouseEvent&)
{
    if (threeButtons)
        return;

    pressedCode = closeTool;
}

void WinMovCan::mouseUp (const juce::MouseEvent&)
{
    if (threeButtons)
        return;

    // The close button acts on release wherever the pointer is by then: the
    // press already chose the button.
    releasedCode = closeTool;

    // A strip that quits the application never tells its listeners.
    if (quitsApplication)
    {
        // Outside a JUCE application there is no instance, so the release does nothing.
        if (auto* app = juce::JUCEApplicationBase::getInstance())
            app->systemRequestedQuit();
        return;
    }

    listeners.callLastAddedFirst (*this, [] (winToolListener& listener)
                                  { listener.windowToolClicked (closeTool); });
}
