#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

/** A sheet of every widget of the kit in its states, painted offscreen the
    way the editor paints them, for looking at and for an ink check. */
namespace Gallery
{
/** Makes, for the widget a cell made, that widget painted empty. */
using Blank = std::function<std::unique_ptr<juce::Component> (const juce::Component& widget)>;

struct Cell
{
    juce::String caption;
    std::function<std::unique_ptr<juce::Component>()> make;

    /** For a cell that is one widget: the widget painted empty (for the LCD,
        the black it fills before it draws anything), which what the widget
        shows must ink beyond. A cell that holds widgets paints its own blank,
        with them hidden, and needs none. */
    Blank blank = {};
};

/** The blank of a widget that fills its whole area with one colour before
    it draws anything. */
Blank filledBlank (juce::Colour ground);

/** The blank of a widget that lays no ground of its own and draws straight
    onto what lies behind it (here the sheet). */
Blank noGroundBlank();

/** The blank of a widget that lays the same ground as this painter before
    it draws what it shows. */
Blank paintedBlank (std::function<void (juce::Graphics&, int width, int height)> ground);

/** Every widget in each of its states. */
std::vector<Cell> cells();

// The families of cells, in the order of the sheet.
void addSkinCells (std::vector<Cell>& list);
void addButtonCells (std::vector<Cell>& list);
void addControlCells (std::vector<Cell>& list);
void addParameterControlCells (std::vector<Cell>& list);
void addGridCells (std::vector<Cell>& list);
void addDisplayCells (std::vector<Cell>& list);
void addProgramListCells (std::vector<Cell>& list);
void addZoneRowCells (std::vector<Cell>& list);
void addZonesArrayCells (std::vector<Cell>& list);
void addFrameCells (std::vector<Cell>& list);
void addKeyboardCells (std::vector<Cell>& list);
void addWoodCells (std::vector<Cell>& list);
void addMidiSetupCells (std::vector<Cell>& list);
void addMixerCells (std::vector<Cell>& list);
void addControlsPageCells (std::vector<Cell>& list);

struct Sheet
{
    juce::Image image;

    /** The same sheet with each cell's blank: what a cell that holds
        widgets paints with those widgets hidden, or the one widget of a
        cell painted empty. */
    juce::Image backdrops;

    /** Per cell, whether it had a blank to be measured against: a cell
        that is one widget and was given none cannot be. */
    std::vector<bool> measurable;

    std::vector<juce::String> captions;
    std::vector<juce::Rectangle<int>> cellAreas;
    std::vector<juce::Rectangle<int>> captionAreas;
};

/** Paints the cells, wrapped into rows, at the given scale. */
Sheet render (const std::vector<Cell>& cells, float scale);

inline const juce::Colour background { 0xff101012 };

/** Pixels of the area that differ clearly from the sheet's background. */
int inkIn (const juce::Image& image, juce::Rectangle<int> area);

/** Pixels of the area that differ clearly between the two images. */
int inkIn (const juce::Image& image, const juce::Image& backdrop, juce::Rectangle<int> area);

/** Pixels of the area that differ clearly from its commonest colour: none
    for an area of one flat colour, whatever colour that is. */
int inkBeyondCommonest (const juce::Image& image, juce::Rectangle<int> area);

/** A component that paints with a function: for the skin's drawing helpers,
    which have no component of their own. */
class PaintedCell : public juce::Component
{
public:
    PaintedCell (int width, int height, std::function<void (juce::Graphics&)> painter)
        : paintWith (std::move (painter))
    {
        setSize (width, height);
    }

    void paint (juce::Graphics& g) override { paintWith (g); }

private:
    std::function<void (juce::Graphics&)> paintWith;
};
} // namespace Gallery
