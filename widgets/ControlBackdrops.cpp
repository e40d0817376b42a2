/*
 * Holds the page background and weak pointers to controls, handing each control the background
 * when it joins and every held control again whenever the background changes.
 */
#include "widgets/ControlBackdrops.h"

#include "widgets/StsCont.h"

#include <algorithm>

ControlBackdrops::ControlBackdrops() = default;

ControlBackdrops::~ControlBackdrops() = default;

void ControlBackdrops::setBackground (const juce::Image& pageBackground)
{
    background = pageBackground;

    // Controls deleted since being added are skipped, not removed.
    for (auto& control : controls)
        if (control != nullptr)
            cut (*control);
}

void ControlBackdrops::add (StsCont& control)
{
    if (std::find (controls.begin(), controls.end(), &control) == controls.end())
        controls.emplace_back (&control);
    cut (control);
}

void ControlBackdrops::clear()
{
    controls.clear();
}

void ControlBackdrops::cut (StsCont& control) const
{
    if (background.isValid())
        control.setBackground (background);
}
