#include "pages/ProgPanel.h"

ProgPanel::ProgPanel (const RecordBank* programBank)
    : grid (programBank)
{
    grid.setColumnWidths ({ 50, 180, 0, 0 });
    grid.columnCount = 2;
    addAndMakeVisible (grid);
}

ProgPanel::~ProgPanel() = default;

void ProgPanel::resized()
{
    grid.setBounds (getLocalBounds());
}
