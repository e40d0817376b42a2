#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

/** A sheet of every widget of the kit in its states, painted offscreen the
    way the editor paints them, for looking at and for an ink check. */
namespace Gallery
{
struct Cell
{
    juce::String caption;
    std::function<std::unique_ptr<juce::Component>()> make;
};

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

    /** The same sheet with each cell's backdrop alone: what a cell that
        holds widgets paints with those widgets hidden; the sheet's
        background for a cell that is one widget. */
    juce::Image backdrops;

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
