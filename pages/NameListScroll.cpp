#include "pages/NameListScroll.h"

#include <algorithm>

int NameListScroll::visibleRows (int height) noexcept
{
    return std::max (0, height) / rowHeight;
}

int NameListScroll::maxTop (int rows, int height) noexcept
{
    return rows - visibleRows (height);
}

bool NameListScroll::hasScrollBar (int rows, int height) noexcept
{
    return rows > visibleRows (height);
}

int NameListScroll::thumbY (int scrollPosition, int rows, int height) noexcept
{
    const int travel = height - thumbHeight;
    const int top = maxTop (rows, height);

    if (travel <= 0 || top <= 0)
        return 0;

    // position / (top / travel) in whole numbers: a float quotient can land
    // a hair below an exact pixel and truncate one short.
    return (int) ((long long) scrollPosition * travel / top);
}

std::optional<int> NameListScroll::thumbDragPosition (int y, int rows, int height) noexcept
{
    const int track = rowHeight * visibleRows (height) - thumbHeight;

    if (track <= 0)
        return std::nullopt;

    int p = std::max (0, y - thumbHeight + thumbGrip);

    if (p > track)
        p = track + 1;

    return (int) ((long long) p * maxTop (rows, height) / track);
}

int NameListScroll::rowAt (int y, int topRow) noexcept
{
    return std::max (0, y / rowHeight + topRow);
}

bool NameListScroll::step (State& state, int delta, int rows, int height) noexcept
{
    const int position = state.scrollPosition + delta;

    // Asking again for the position asked for last changes nothing; the
    // position stays where it was clamped to, so the thumb never leaves the
    // track and the next step the other way moves at once.
    if (state.lastRequest == position)
        return false;

    request (state, position, rows, height);
    return true;
}

void NameListScroll::request (State& state, int position, int rows, int height) noexcept
{
    const int top = maxTop (rows, height);
    const int clamped = std::clamp (position, 0, std::max (0, top));

    state.lastRequest = position;
    state.scrollPosition = clamped;
    // A list that fits shows from its first row.
    state.topRow = std::max (0, std::min ({ clamped, rows - 1, top }));
}
