#pragma once

#include <optional>

/** The arithmetic of the librarian's scrolling name lists: how many rows fit,
    how far the list scrolls, where the thumb sits and which row a press
    lands on. Pure functions of their arguments, so the lists' geometry can
    be checked without a component.

    Heights are the list's own; rows are the number of shown rows. Lists too
    small to hold the thumb, and thumb tracks of no length, never divide:
    they give a thumb at the top and a drag that changes nothing. */
struct NameListScroll
{
    static constexpr int rowHeight = 34;
    static constexpr int thumbHeight = 43;
    static constexpr int thumbWidth = 36;
    /** Presses left of scrollBarX - rowsMargin pick rows. */
    static constexpr int rowsMargin = 30;
    /** How far the thumb's top reaches above the pointer while dragging. */
    static constexpr int thumbGrip = 20;

    static int visibleRows (int height) noexcept;
    static int maxTop (int rows, int height) noexcept;
    static bool hasScrollBar (int rows, int height) noexcept;

    /** The thumb's top for a scroll position. */
    static int thumbY (int scrollPosition, int rows, int height) noexcept;

    /** The scroll position a thumb drag asks for with the pointer at y;
        nothing when the track has no length. */
    static std::optional<int> thumbDragPosition (int y, int rows, int height) noexcept;

    /** The shown row under a press at y (never negative; may lie past the
        last row). */
    static int rowAt (int y, int topRow) noexcept;

    /** Where the list is scrolled to. lastRequest is the last position asked
        for before clamping; none before the first request, so the first step
        always applies. */
    struct State
    {
        int scrollPosition = 0;
        std::optional<int> lastRequest;
        int topRow = 0;
    };

    /** A scroll step by delta rows. True when the list must repaint; a step
        that asks for the position asked for last changes nothing. */
    static bool step (State& state, int delta, int rows, int height) noexcept;

    /** Takes a requested position: remembers it, clamps the position into
        the scroll range and shows the rows from there. */
    static void request (State& state, int position, int rows, int height) noexcept;
};
