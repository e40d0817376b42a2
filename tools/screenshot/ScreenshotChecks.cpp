/*
 * Checks one captured frame for visible defects and returns one message per problem, while
 * appending to checked a record of what was examined or skipped. problems runs in order: ink in
 * the page area, ink in the whole window, the latency mode's visibility against hostIsLogic, then
 * a caption on each fully visible tab. inkShare takes an area's most common colour as its ground
 * and measures the share of pixels farther than shadingTolerance from it. pixelsNear counts pixels
 * within captionTolerance of a given colour. Overlays and a keyboard over the top bar skip the
 * caption check.
 */
#include "ScreenshotChecks.h"

#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace
{
// Side strips left out of both the page area and the band where tabs count as visible.
constexpr int woodWidth = 16;
constexpr int headerHeight = 64;
constexpr int pageBottomGap = 84;

// A page is flat when fewer than this share of its pixels carry anything.
constexpr double flatInkShare = 0.005;
// Channel distance still taken for the page's own colour (gradients, dither).
constexpr int shadingTolerance = 4;
// Channel distance of an antialiased caption's core pixels from its colour.
constexpr int captionTolerance = 40;
// Fewer caption-coloured pixels than this is a missing caption, not a
// short one: a single 12-pixel letter has more.
constexpr int captionMinimumPixels = 6;

int channelDistance (juce::Colour a, juce::Colour b)
{
    // The largest of the three channel differences, with alpha ignored. For example, 0xff102030
    // against 0xff141c30 gives max(4, 4, 0) = 4, which shadingTolerance still counts as ground.
    return juce::jmax (std::abs ((int) a.getRed() - (int) b.getRed()), std::abs ((int) a.getGreen() - (int) b.getGreen()),
                       std::abs ((int) a.getBlue() - (int) b.getBlue()));
}

template <typename Visit>
void forEachPixel (const juce::Image& image, juce::Rectangle<int> area, Visit&& visit)
{
    // Clipped to the image first, so an area partly outside reads only the overlap and an area
    // wholly outside visits no pixels.
    area = area.getIntersection (image.getBounds());
    if (area.isEmpty())
        return;

    // BitmapData coordinates are relative to the area's origin, which is why both loops start at
    // 0.
    const juce::Image::BitmapData data (image, area.getX(), area.getY(), area.getWidth(), area.getHeight());
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
            visit (data.getPixelColour (x, y));
}

juce::String describe (juce::Rectangle<int> r)
{
    return "(" + juce::String (r.getX()) + ", " + juce::String (r.getY()) + ", " + juce::String (r.getWidth()) + ", "
           + juce::String (r.getHeight()) + ")";
}
} // namespace

juce::Rectangle<int> ScreenshotChecks::pageArea (int w, int h)
{
    // For example, a 1100 x 700 frame gives the page (16, 64, 1068, 616).
    return { woodWidth, headerHeight, w - 2 * woodWidth, h - pageBottomGap };
}

double ScreenshotChecks::inkShare (const juce::Image& image, juce::Rectangle<int> area)
{
    // Counts exact ARGB values. On a tie for most common, the first entry met in the map wins,
    // because only a strictly larger count replaces dominant.
    std::unordered_map<juce::uint32, int> counts;
    int total = 0;
    forEachPixel (image, area, [&] (juce::Colour c)
                  {
                      ++counts[c.getARGB()];
                      ++total; });

    // An empty area returns 0, which is below flatInkShare and so reads as flat.
    if (total == 0)
        return 0.0;

    auto dominant = counts.begin();
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it->second > dominant->second)
            dominant = it;

    const juce::Colour ground (dominant->first);

    int inked = 0;
    for (const auto& [argb, count] : counts)
    {
        // For example, if 6 of 1000 pixels lie more than 4 from the ground, the share is 0.006,
        // just above the 0.005 limit.
        if (channelDistance (juce::Colour (argb), ground) > shadingTolerance)
            inked += count;
    }

    return (double) inked / (double) total;
}

int ScreenshotChecks::pixelsNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    int count = 0;
    forEachPixel (image, area, [&] (juce::Colour c)
                  {
                      // Inclusive: a pixel exactly 40 away in its worst channel still counts.
                      if (channelDistance (c, colour) <= captionTolerance)
                          ++count; });
    return count;
}

std::vector<juce::String> ScreenshotChecks::problems (const Frame& frame, juce::String& checked)
{
    std::vector<juce::String> found;
    const int w = frame.image.getWidth();
    const int h = frame.image.getHeight();
    const auto page = pageArea (w, h);

    // The first matching condition decides the skip: the About overlay, a page area with no size,
    // a keyboard over the page, or standInPage set.
    if (frame.aboutShowing)
        checked << "page area skipped (About overlay)";
    else if (page.isEmpty())
        checked << "page area skipped (no room)";
    else if (frame.keyboard.intersects (page))
        checked << "page area skipped (keyboard over it)";
    else if (frame.standInPage)
        checked << "page area skipped (stand-in page)";
    else
    {
        const auto share = inkShare (frame.image, page);
        checked << "page area " << describe (page) << " inked " << juce::String (share * 100.0, 1) << "%";
        if (share < flatInkShare)
            found.push_back ("page area " + describe (page) + " is flat (" + juce::String (share * 100.0, 2) + "% inked)");
    }

    // Runs whenever a window image was captured, whichever branch the page check took, over the
    // window image's own bounds.
    if (frame.window.isValid())
    {
        const auto share = inkShare (frame.window, frame.window.getBounds());
        checked << ", window inked " << juce::String (share * 100.0, 1) << "%";
        if (share < flatInkShare)
            found.push_back ("the window is flat (" + juce::String (share * 100.0, 2) + "% inked)");
    }

    // Records the host in checked, and reports a mismatch in either direction: the mode shown
    // without hostIsLogic, or hidden with it.
    if (frame.midiSetupShowing)
    {
        checked << (frame.hostIsLogic ? ", host Logic" : ", host not Logic");
        // Only Logic's latency comes from a mode; another host's panel
        // showing one would offer a choice that does nothing.
        if (frame.latencyModeShown != frame.hostIsLogic)
            found.push_back (juce::String ("the latency mode is ") + (frame.latencyModeShown ? "shown" : "hidden")
                             + " under " + (frame.hostIsLogic ? "Logic" : "another host"));
    }

    // Each early return keeps only the page, window and latency findings. About is tested first,
    // so when several overlays show, only its reason is recorded.
    if (frame.aboutShowing)
    {
        checked << ", captions skipped (About overlay)";
        return found;
    }
    if (frame.midiSetupShowing)
    {
        checked << ", captions skipped (MIDI setup shade)";
        return found;
    }
    if (frame.receiveDialogShowing)
    {
        checked << ", captions skipped (receive dialog's veil)";
        return found;
    }
    // Captions are also skipped when the keyboard rectangle overlaps the top bar.
    if (frame.keyboard.intersects (frame.topBar))
    {
        checked << ", captions skipped (keyboard over the bar)";
        return found;
    }

    // Full height but without the side strips. A tab is looked at only when its whole bounds fit
    // inside this band.
    const juce::Rectangle<int> visibleBand (woodWidth, 0, w - 2 * woodWidth, h);
    juce::StringArray looked, skipped;
    for (const auto& tab : frame.tabs)
    {
        if (! visibleBand.contains (tab.bounds))
        {
            skipped.add (tab.name);
            continue;
        }

        looked.add (tab.name);
        // At least 6 pixels near the caption colour must fall inside captionArea; with fewer, the
        // tab is reported as having no caption.
        if (pixelsNear (frame.image, tab.captionArea, tab.captionColour) < captionMinimumPixels)
            found.push_back ("tab " + tab.name + " at " + describe (tab.bounds) + " has no caption in "
                             + tab.captionColour.toDisplayString (false));
    }

    // Lists the names of the tabs checked, then any off-screen ones in brackets.
    checked << ", captions " << looked.joinIntoString (" ");
    if (! skipped.isEmpty())
        checked << " (off screen: " << skipped.joinIntoString (" ") << ")";

    return found;
}
