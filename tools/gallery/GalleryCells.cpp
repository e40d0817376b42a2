/*
 * Builds the full cell list by calling every family in turn. This call order fixes each cell's
 * place on the sheet and its index in the Sheet's per-cell lists.
 */
#include "Gallery.h"

namespace Gallery
{
std::vector<Cell> cells()
{
    std::vector<Cell> list;
    addSkinCells (list);
    addButtonCells (list);
    addControlCells (list);
    addParameterControlCells (list);
    addGridCells (list);
    addDisplayCells (list);
    addProgramListCells (list);
    addZoneRowCells (list);
    addZonesArrayCells (list);
    addFrameCells (list);
    addKeyboardCells (list);
    addMixerCells (list);
    addControlsPageCells (list);
    addWoodCells (list);
    addMidiSetupCells (list);
    return list;
}
} // namespace Gallery
