/*
 * Holds 127 keys and a mouse layer that stays in front of them. setScale lays the keys out from
 * their unscaled geometry and sets each key's hit edge. fitKeys then hides the keys past the last
 * whole white key that fits. fitKeys reads the keys' x positions, so it relies on setScale having
 * placed them first.
 */
#include "editor/PianoPad.h"

namespace
{
// Per semitone of an octave: whether the key is black, and a black key's x
// within the octave.
constexpr bool padKeyIsBlack[12] = { false, true, false, true, false, false, true, false, true, false, true, false };
constexpr int padBlackKeyX[12] = { 0, 15, 0, 44, 0, 0, 90, 0, 116, 0, 144, 0 };

// A white key right after a black one is hit from two pixels right of that
// black key's right edge.
constexpr int padHitPastBlack = 18;
} // namespace

PianoPad::PianoPad (MidiCntrState& e)
    : engine (e)
{
    setOpaque (true);

    std::vector<PianoKey*> layerKeys;
    for (int i = 0; i < keyCount; ++i)
    {
        // The kind comes from the index modulo 12, so index 0 is a C.
        keys.push_back (std::make_unique<PianoKey> (engine, i, padKeyIsBlack[i % 12] ? PianoKey::black : PianoKey::white));
        layerKeys.push_back (keys.back().get());
    }

    overlay = std::make_unique<KeyOverlay> (std::move (layerKeys));

    // White keys are added before black ones, so the black keys draw over them.
    for (auto& key : keys)
        if (key->getKind() == PianoKey::white)
            addAndMakeVisible (*key);
    for (auto& key : keys)
        if (key->getKind() == PianoKey::black)
            addAndMakeVisible (*key);
    addAndMakeVisible (*overlay);
}

PianoPad::~PianoPad() = default;

void PianoPad::setScale (float newScale)
{
    scale = newScale;
    setBounds (home.toFloat().transformedBy (juce::AffineTransform::scale (scale)).toNearestInt());

    const auto scaled = [this] (int v)
    { return static_cast<int> (v * scale); };

    // whiteX advances unscaled and is scaled for each key, so rounding does not pile up along the
    // row.
    int whiteX = 0;
    for (int i = 0; i < keyCount; ++i)
    {
        auto& key = *keys[(size_t) i];
        key.scale = scale;

        if (key.getKind() == PianoKey::white)
        {
            key.setBounds (scaled (whiteX), 0, scaled (whiteKeyWidth), scaled (whiteKeyHeight));
            whiteX += whiteKeyWidth;
        }
        else
        {
            // A black key is placed from its octave's start. Index 13 at scale 1 sits at 175 + 15
            // = 190.
            key.setBounds (scaled (octaveWidth * (i / 12) + padBlackKeyX[i % 12]), 0, scaled (blackKeyWidth), scaled (blackKeyHeight));
        }
    }

    for (int i = 0; i < keyCount; ++i)
    {
        auto& key = *keys[(size_t) i];
        if (key.getKind() == PianoKey::black)
        {
            key.hitLeft = key.getX();
            key.toFront (false);
        }
        else
        {
            const bool afterBlack = i > 0 && keys[(size_t) i - 1]->getKind() == PianoKey::black;
            // A white key right after a black one is hit from that black key's x plus 18. For D
            // (index 2) at scale 1 this is 15 + 18 = 33.
            key.hitLeft = afterBlack ? keys[(size_t) i - 1]->getX() + scaled (padHitPastBlack) : key.getX();
        }
    }

    resized();
    // The mouse layer goes in front again after the black keys were moved to the front.
    overlay->toFront (false);
}

void PianoPad::fitKeys (int y, int w, int h)
{
    setBounds (180, y, w - 30, h);

    // The limit is the width minus 30, rounded down to whole white keys. With w 400 the limit is
    // 350, so a key at x 325 stays and a key at 350 hides.
    const int limit = ((w - 30) / whiteKeyWidth) * whiteKeyWidth;
    int lastVisible = -1;

    for (int i = 0; i < keyCount; ++i)
    {
        const bool fits = keys[(size_t) i]->getX() < limit;
        keys[(size_t) i]->setVisible (fits);
        if (fits)
            lastVisible = i;
    }

    // Only the last visible key is checked; if it is black, it is hidden.
    if (lastVisible >= 0 && keys[(size_t) lastVisible]->getKind() == PianoKey::black)
        keys[(size_t) lastVisible]->setVisible (false);
}

void PianoPad::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff111111));
}

void PianoPad::resized()
{
    overlay->setBounds (0, 0, getWidth(), static_cast<int> (whiteKeyHeight * scale));
}
