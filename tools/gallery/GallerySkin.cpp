/*
 * Builds gallery cells that paint single skin pieces directly, such as panels, frames, knob
 * frames, a fader cap and keys. Each Cell pairs a caption with a factory that returns a
 * PaintedCell, whose paint lambda draws one piece. Each Cell also carries the blank the sheet lays
 * beneath it: no ground, a plain pageFill, or the light panel. The drawing objects come from
 * holders(), which gives every caller the same Holders while any cell or blank still holds one,
 * and builds a new one once all are gone.
 */
#include "Gallery.h"

#include "widgets/FeelAndLook.h"
#include "widgets/SkinDrawing.h"
#include "widgets/StsResor.h"

namespace Gallery
{
namespace
{
// The page colour the drawing helpers' cells lay before they draw.
const juce::Colour pageFill { 0xff24262a };

// One pair of holders for the whole sheet, as one engine gives its pages;
// the cells share them and the last cell to go takes them along.
struct Holders
{
    // Used below for panels, borders and framed boxes, while knobs supplies the knob frames, key
    // images and fader cap.
    FeelAndLook skin;
    StsResor knobs;
};

std::shared_ptr<Holders> holders()
{
    // Weak, so this static never keeps the holders alive by itself. Once every component and blank
    // that took a shared_ptr is destroyed, the next call builds a fresh pair.
    static std::weak_ptr<Holders> shared;
    auto h = shared.lock();
    // Null on the first call and again after the previous pair has been freed.
    if (h == nullptr)
    {
        h = std::make_shared<Holders>();
        shared = h;
    }
    return h;
}

Cell panel (int w, int height, juce::uint32 shade, const char* caption)
{
    // Panels get noGroundBlank because drawPanel is given the cell's full width and height. The
    // shade is carried as packed ARGB and becomes a juce::Colour only when painted.
    return { caption, [w, height, shade]
             {
                 auto h = holders();
                 return std::make_unique<PaintedCell> (w, height, [h, w, height, shade] (juce::Graphics& g)
                                                       { h->skin.drawPanel (g, w, height, juce::Colour (shade)); });
             },
             noGroundBlank() };
}

/** What a helper drawn over a lightly shaded panel lays first: the panel. */
Blank lightPanel()
{
    // holders() is called when the blank is made, not when it paints, so each lightPanel blank
    // keeps one Holders alive for as long as it exists.
    return paintedBlank ([h = holders()] (juce::Graphics& g, int w, int height)
                         { h->skin.drawPanel (g, w, height, juce::Colour (0x44000000)); });
}

Cell knob (int frame, bool alternate)
{
    // For example, frame 27 with alternate set gives the caption "knob alt 27".
    const auto caption = juce::String (alternate ? "knob alt " : "knob ") + juce::String (frame);
    return { caption, [frame, alternate]
             {
                 auto h = holders();
                 return std::make_unique<PaintedCell> (70, 64, [h, frame, alternate] (juce::Graphics& g)
                                                       {
                    g.fillAll (pageFill);
                    // Drawn at (8, 16) inside the 70 x 64 cell, over the pageFill laid just
                    // before.
                    h->knobs.drawKnob (g, 8, 16, frame, alternate, 1.0f); });
             },
             filledBlank (pageFill) };
}

Cell key (bool white, bool pressed)
{
    const auto caption = juce::String (white ? "white key" : "black key") + (pressed ? " down" : " up");
    return { caption, [white, pressed]
             {
                 auto h = holders();
                 // The key image is fetched once, when the component is made, and the paint lambda
                 // captures only that image. The cell adds a 4-pixel border on each side, so a 20
                 // x 100 image would give a 28 x 108 cell.
                 const auto image = white ? h->knobs.getWhiteKey (pressed) : h->knobs.getBlackKey (pressed);
                 return std::make_unique<PaintedCell> (image.getWidth() + 8, image.getHeight() + 8, [image] (juce::Graphics& g)
                                                       {
                    g.fillAll (pageFill);
                    // drawImageAt uses the context's current opacity, so opacity is set to 1
                    // before drawing.
                    g.setOpacity (1.0f);
                    g.drawImageAt (image, 4, 4); });
             },
             filledBlank (pageFill) };
}
} // namespace

void addSkinCells (std::vector<Cell>& list)
{
    list.push_back (panel (1028, 64, 0xff000000, "panel 1028x64, full shade"));
    list.push_back (panel (300, 243, 0x44000000, "panel 300x243, light shade"));
    list.push_back (panel (300, 243, 0x00000000, "panel 300x243, no shade"));

    // The border is inset 10 pixels inside a 220 x 80 cell, leaving a 200 x 60 box.
    list.push_back ({ "border", []
                      {
                          return std::make_unique<PaintedCell> (220, 80, [h = holders()] (juce::Graphics& g)
                                                                {
                             g.fillAll (pageFill);
                             h->skin.drawBorder (g, 10, 10, 200, 60); });
                      },
                      filledBlank (pageFill) });
    list.push_back ({ "framed box", []
                      {
                          return std::make_unique<PaintedCell> (240, 150, [h = holders()] (juce::Graphics& g)
                                                                {
                             // The same light panel that lightPanel() lays as the blank is painted
                             // first inside the cell too.
                             h->skin.drawPanel (g, 240, 150, juce::Colour (0x44000000));
                             h->skin.drawFramedBox (g, 10, 10, 220, 130); });
                      },
                      lightPanel() });
    list.push_back ({ "display backdrop", []
                      {
                          return std::make_unique<PaintedCell> (240, 110, [h = holders()] (juce::Graphics& g)
                                                                {
                             h->skin.drawPanel (g, 240, 110, juce::Colour (0x44000000));
                             drawDisplayBackdrop (g, 20, 20, 220, 90, 200, 70); });
                      },
                      lightPanel() });
    list.push_back ({ "tab label", []
                      {
                          return std::make_unique<PaintedCell> (240, 230, [h = holders()] (juce::Graphics& g)
                                                                {
                             h->skin.drawPanel (g, 240, 230, juce::Colour (0x44000000));
                             drawTabLabel (g, 10, 10, 220, "CATEGORY"); });
                      },
                      lightPanel() });

    // Six knob cells: frames 0, 27 and 54 plain, then the same three frames alternate.
    for (const bool alternate : { false, true })
        for (const int frame : { 0, 27, 54 })
            list.push_back (knob (frame, alternate));

    list.push_back ({ "fader cap", []
                      {
                          return std::make_unique<PaintedCell> (52, 29, [h = holders()] (juce::Graphics& g)
                                                                {
                             g.fillAll (pageFill);
                             g.setOpacity (1.0f);
                             g.drawImageAt (h->knobs.getFaderCap(), 8, 8); });
                      },
                      filledBlank (pageFill) });

    // Four key cells, in the order white up, white down, black up, black down.
    for (const bool white : { true, false })
        for (const bool pressed : { false, true })
            list.push_back (key (white, pressed));
}
} // namespace Gallery
