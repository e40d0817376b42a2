/*
 * Turns presses and drags over the key pad into notes on the pad's keys, which it finds by
 * position and does not own.
 */
#include "editor/KeyOverlay.h"

#include "editor/PianoKey.h"

KeyOverlay::KeyOverlay (std::vector<PianoKey*> padKeys)
    : keys (std::move (padKeys))
    , keyCount (static_cast<int> (keys.size()))
{
    setInterceptsMouseClicks (true, false);
}

KeyOverlay::~KeyOverlay() = default;

int KeyOverlay::keyAt (int x, int y) const
{
    if (keyCount == 0)
        return -1;

    const float scale = keys.front()->scale;
    int hit = -1;

    // In the upper zone, above 100 pixels times the scale, the last key whose hitLeft is at or
    // left of x wins, and a point left of every key gives key 0; below it only the white keys' x
    // counts, so a point left of every white key gives -1.
    if (y < static_cast<int> (100 * scale))
    {
        hit = 0;
        for (int i = 0; i < keyCount; ++i)
            if (keys[(size_t) i]->hitLeft <= x)
                hit = i;
    }
    else
    {
        for (int i = 0; i < keyCount; ++i)
            if (keys[(size_t) i]->getKind() == PianoKey::white && keys[(size_t) i]->getX() <= x)
                hit = i;
    }

    return hit >= 0 && hit < 127 ? hit : -1;
}

void KeyOverlay::mouseDown (const juce::MouseEvent& e)
{
    const int hit = keyAt (e.x, e.y);
    if (hit >= 0)
        keys[(size_t) hit]->playNote (e.y);
}

void KeyOverlay::mouseDrag (const juce::MouseEvent& e)
{
    const int hit = keyAt (e.x, e.y);
    if (hit == heldIndex)
        return;

    if (heldIndex < 0)
    {
        heldIndex = hit;
        keys[(size_t) hit]->playNote (e.y);
        return;
    }

    // The new key sounds from the next drag event on.
    keys[(size_t) heldIndex]->releaseNote();
    heldIndex = -1;
}

void KeyOverlay::mouseUp (const juce::MouseEvent&)
{
    // Every key is released, including one played by a press alone, which heldIndex does not
    // record.
    for (auto* key : keys)
        key->releaseNote();
}
