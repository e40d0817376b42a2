/*
 * Builds gallery cells that show the first zone rows filled from a short list of GalleryZone
 * values. ZonesArrayCell sizes itself to the used rows only. It writes each zone's status, program
 * and key range into its row, hides the fields of rows past the list, and lays a veil over each
 * muted row. Every cell shares one engine, kept alive by the shared pointer each Cell and built
 * component holds.
 */
#include "Gallery.h"

#include "engine/MidiCntrState.h"
#include "pages/ZonesArray.h"
#include "standins/VirtualMidiBackend.h"

namespace Gallery
{
namespace
{
// The rows format their program names through an engine; one engine with no
// MIDI devices serves every cell of the sheet.
struct ZonesArrayEngine
{
    VirtualMidiBackend noDevices;
    MidiCntrState engine { UserDataFolder::tamro(), &noDevices };
};

struct GalleryZone
{
    // An inactive zone shows status 1 and gets a veil; an active zone shows status 2. low and high
    // go both to the key fields and to the row's strip.
    int program, low, high;
    bool active;
};

// The first rows of the setup page's zone rows, filled as the editor fills
// them after a pick.
class ZonesArrayCell : public juce::Component
{
public:
    ZonesArrayCell (std::shared_ptr<ZonesArrayEngine> shared, const std::vector<GalleryZone>& zones)
        : holder (std::move (shared))
        , rows (holder->engine)
    {
        // At least one row's height even for an empty list. For example, three zones give a height
        // of firstRowTop + 3 * rowPitch + 4.
        const int used = juce::jmax (1, (int) zones.size());
        setSize (600, ZonesArray::firstRowTop + ZonesArray::rowPitch * used + 4);
        // rows keeps fixed 670 x 460 bounds, wider than the 600-pixel cell, and the cell's bounds
        // clip it to the used rows.
        rows.setBounds (0, 0, 670, 460);
        addAndMakeVisible (rows);

        rows.zoneCount = (int) zones.size();
        // Walks every row, not only the used ones, so the rows past the list are hidden
        // explicitly.
        for (int i = 0; i < ZonesArray::numRows; ++i)
        {
            auto& r = rows.row (i);
            const bool inUse = i < (int) zones.size();
            if (inUse)
            {
                const auto& z = zones[(size_t) i];
                r.status.showValue (z.active ? 2 : 1);
                r.programAssign.showValue (z.program);
                r.keyLow.showValue (z.low);
                r.keyHigh.showValue (z.high);
                r.strip.lowKey = z.low;
                r.strip.highKey = z.high;
            }
            // Status is not in this list, so its visibility is left as ZonesArray set it, even on
            // unused rows.
            for (auto* c : { (juce::Component*) &r.programAssign, (juce::Component*) &r.keyLow, (juce::Component*) &r.keyHigh, (juce::Component*) &r.strip })
                c->setVisible (inUse);

            if (inUse && ! zones[(size_t) i].active)
            {
                // The veil sits on row i's own band, starting at firstRowTop + rowPitch * i. It is
                // brought to the front so that it covers that row's fields.
                r.veil.setBounds (25, ZonesArray::firstRowTop + ZonesArray::rowPitch * i, 564, 26);
                r.veil.setVisible (true);
                r.veil.toFront (false);
            }
        }
    }

    std::shared_ptr<ZonesArrayEngine> holder;
    ZonesArray rows;
};

Cell zoneRows (std::shared_ptr<ZonesArrayEngine> shared, const char* caption, std::vector<GalleryZone> zones)
{
    return { caption, [shared, zones]
             { return std::make_unique<ZonesArrayCell> (shared, zones); } };
}
} // namespace

void addZonesArrayCells (std::vector<Cell>& list)
{
    const auto shared = std::make_shared<ZonesArrayEngine>();

    list.push_back (zoneRows (shared, "zone row active", { { 1, 57, 127, true } }));
    list.push_back (zoneRows (shared, "zone row muted", { { 860, 0, 56, false } }));
    // The third zone is muted and has program 0.
    list.push_back (zoneRows (shared, "zone rows 1-3", { { 1, 57, 127, true }, { 860, 0, 56, true }, { 0, 0, 127, false } }));
}
} // namespace Gallery
