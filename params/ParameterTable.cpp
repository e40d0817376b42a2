/*
 * Builds the fixed table of parameter rows from the layout arrays and serves its columns. build
 * appends the mixer rows of every channel, then the controller rows, then the global rows. Because
 * of that order, each row's position equals the id that mixerRowOf, controllerRowOf and
 * globalRowOf compute. The release store of rowCount makes the rows visible only once every column
 * is filled, and size() then bounds every read. Values sit in atomic cells, while name entries are
 * read and replaced under the lock given to setLock, if any.
 */
#include "params/ParameterTable.h"
#include "model/ModelLock.h"

// Programs and multis are numbered up to 8191 (objects received from the
// instrument land in 4096..8191), so the bank halves run to 63 and the Multi
// row to 8191. Narrower ranges would make a host that keeps its values within
// 0..1 replay program 5000 as 3976.
const std::array<ParameterRowLayout, MixerRow::count> mixerRowLayouts { {
    // sendType                 paramNumber  min  max  initial format nameCode
    { SendType::insertChain, 84, 0, 8192, 0, 2200, 216 }, // InsertChain
    { SendType::addressedEdit, 83, 0, 1, 0, 778, 201 }, // InsertOut
    { SendType::addressedEdit, 100, 0, 1, 0, 778, 202 }, // FxAlloc
    { SendType::aux1Chain, 96, 0, 8192, 0, 2200, 216 }, // Aux1Chain
    { SendType::addressedEdit, 86, 0, 100, 0, 782, 204 }, // Aux1Level
    { SendType::addressedEdit, 95, 0, 1, 0, 778, 205 }, // Aux1Out
    { SendType::aux2Chain, 108, 0, 8192, 0, 2200, 216 }, // Aux2Chain
    { SendType::addressedEdit, 87, 0, 120, 0, 118, 207 }, // Aux2Level
    { SendType::addressedEdit, 187, 0, 1, 0, 778, 208 }, // Aux2Out
    { SendType::addressedEdit, 58, -64, 64, 0, 107, 209 }, // Pan
    { SendType::addressedEdit, 55, -96, 24, 0, 108, 210 }, // Level
    { SendType::programSelect, 0, 1, 8191, 0, 2100, 211 }, // Program
    { SendType::notSent, 0, 0, 1, 0, 778, 212 }, // Solo
    { SendType::notSent, 0, 0, 1, 0, 778, 213 }, // Mute
    { SendType::programBank, 0, 0, 63, 0, 744, 215 }, // ProgramBank
    { SendType::programNumber, 0, 0, 127, 0, 2102, 217 }, // ProgramNumber
} };

// Each global row's nameCode lies in 400 to 410, the range globalParameterName can name. The Multi
// row is formatted by code 2800, which ValueFormat shows as a Setup record.
const std::array<ParameterRowLayout, GlobalRow::count> globalRowLayouts { {
    { SendType::multiSelect, 84, 1, 8191, 1, 2800, 410 }, // Multi
    { SendType::playingMode, 84, 1, 2, 1, 400, 400 }, // PlayingMode
    { SendType::aux1Override, 84, 1, 2048, 1, 2200, 402 }, // Aux1Override
    { SendType::aux1OverrideOn, 84, 0, 1, 0, 778, 403 }, // Aux1OverrideOn
    { SendType::aux1OverrideMod, 84, 0, 255, 0, 0, 404 }, // Aux1OverrideMod
    { SendType::aux2Override, 84, 1, 2048, 1, 2200, 405 }, // Aux2Override
    { SendType::aux2OverrideOn, 84, 0, 1, 0, 778, 406 }, // Aux2OverrideOn
    { SendType::aux2OverrideMod, 84, 0, 255, 0, 0, 407 }, // Aux2OverrideMod
    { SendType::multiBank, 84, 0, 63, 1, 744, 409 }, // MultiBank
    { SendType::multiNumber, 84, 0, 127, 1, 2800, 408 }, // MultiNumber
} };

// build marks each of these controllers on every channel. Each must stay below
// controllersPerChannel, or controllerRowOf would land in the next channel's rows.
const std::array<int32_t, 27> controlsPageControllers { {
    12, 13, 22, 23, 24, 25, 26, 27, 28, // faders
    71, 73, 72, 79, 14, 17, 18, 3, 9, // knobs
    80, 81, 82, 83, 85, 86, 87, 89, 90 // switches
} };

namespace
{
// Every controller row: a plain control change of its own number, 0..127.
constexpr ParameterRowLayout controllerRowLayout { SendType::controlChange, 0, 0, 127, 0, 0, 0 };
} // namespace

//==============================================================================
ParameterTable::ParameterTable()
{
    // Every cell is zeroed explicitly so that none holds an indeterminate value. appendRow later
    // overwrites each built row's cell with its layout's initial value.
    for (auto& cell : valueColumn)
        cell.store (0, std::memory_order_relaxed);
}

void ParameterTable::setLock (const juce::CriticalSection* lockToUse) noexcept
{
    lock = lockToUse;
}

void ParameterTable::appendRow (int32_t index, int32_t channelOfRow, int32_t groupOfRow, const ParameterRowLayout& layout, const juce::String& name)
{
    // The new row's number is the current column length, and that number also selects its value
    // cell. valueColumn is a fixed array, so the cell exists before the row does.
    const auto row = paramIndexColumn.size();

    paramIndexColumn.push_back (index);
    sendTypeColumn.push_back (layout.sendType);
    // A controller row sends its own controller number.
    paramNumberColumn.push_back (groupOfRow == ParameterGroup::controller ? index : layout.paramNumber);
    groupColumn.push_back (groupOfRow);
    channelColumn.push_back (channelOfRow);
    minValueColumn.push_back (layout.minValue);
    maxValueColumn.push_back (layout.maxValue);
    formatCodeColumn.push_back (layout.formatCode);
    markedColumn.push_back (0);
    nameCodeColumn.push_back (name);
    valueColumn[row].store (layout.initialValue, std::memory_order_relaxed);
}

void ParameterTable::build()
{
    const ScopedModelLock scoped (lock);

    if (size() != 0 || ! paramIndexColumn.empty())
        return;

    // Reserved whole up front: the columns never move once readers may see them.
    for (auto* column : { &paramIndexColumn, &sendTypeColumn, &paramNumberColumn, &groupColumn, &channelColumn,
                          &minValueColumn, &maxValueColumn, &formatCodeColumn })
        column->reserve (numRows);
    markedColumn.reserve (numRows);
    nameCodeColumn.reserve (numRows);

    // The loop order fixes the ids. Channel 0's 16 mixer rows take 0 to 15 and channel 1's take 16
    // to 31, matching mixerRowOf (channel, kind) = channel * 16 + kind.
    for (int32_t ch = 0; ch < numChannels; ++ch)
        for (int32_t kind = 0; kind < MixerRow::count; ++kind)
            appendRow (kind, ch, ParameterGroup::mixer, mixerRowLayouts[(size_t) kind], juce::String (mixerRowLayouts[(size_t) kind].nameCode));

    // Controller rows start at 256. Channel 2, controller 7 lands at 256 + 2 * 128 + 7 = 519,
    // which is what controllerRowOf computes.
    for (int32_t ch = 0; ch < numChannels; ++ch)
        for (int32_t controller = 0; controller < controllersPerChannel; ++controller)
            appendRow (controller, ch, ParameterGroup::controller, controllerRowLayout, {});

    for (int32_t kind = 0; kind < GlobalRow::count; ++kind)
        appendRow (kind, 0, ParameterGroup::global, globalRowLayouts[(size_t) kind], juce::String (globalRowLayouts[(size_t) kind].nameCode));

    // Marking needs every row to exist, because it indexes through controllerRowOf rather than the
    // append order.
    for (int ch = 0; ch < numChannels; ++ch)
        for (auto controller : controlsPageControllers)
            markedColumn[(size_t) controllerRowOf (ch, controller)] = 1;

    jassert (paramIndexColumn.size() == (size_t) numRows);
    // The release store publishes the filled columns: a thread that sees a nonzero size() also
    // sees every column entry. The columns never reallocate after this, because their capacity was
    // reserved at numRows and exactly numRows rows were appended.
    rowCount.store (numRows, std::memory_order_release);
}

int32_t ParameterTable::value (int row) const noexcept
{
    // Relaxed loads suffice because each cell stands alone. A row outside the table, including any
    // row read before the build, reads 0.
    return contains (row) ? valueColumn[(size_t) row].load (std::memory_order_relaxed) : 0;
}

void ParameterTable::setValue (int row, int32_t newValue) noexcept
{
    if (contains (row))
        valueColumn[(size_t) row].store (newValue, std::memory_order_relaxed);
}

juce::String ParameterTable::nameCode (int row) const
{
    // The bounds check needs no lock, because rowCount is stored once and never changes after
    // build. Only the string copy is taken under the lock, so a concurrent setNameCode cannot
    // interleave with it.
    if (! contains (row))
        return {};

    const ScopedModelLock scoped (lock);
    return nameCodeColumn[(size_t) row];
}

void ParameterTable::setNameCode (int row, const juce::String& newName)
{
    if (! contains (row))
        return;

    const ScopedModelLock scoped (lock);
    nameCodeColumn[(size_t) row] = newName;
}
