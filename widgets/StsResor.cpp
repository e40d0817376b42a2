/*
 * Keeps one copy of each shared skin image per engine, fetched at first use, and draws knobs from
 * them. of() attaches the holder to the engine on its first call; image() finds the id's index in
 * ids, whose slot holds that image, and fetches it once; drawKnob and the getters read images only
 * through image().
 */
#include "widgets/StsResor.h"

#include "engine/MidiCntrState.h"
#include "widgets/SkinImages.h"

StsResor::StsResor() = default;

StsResor::~StsResor() = default;

StsResor& StsResor::of (MidiCntrState& engine)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (engine.stsResor == nullptr)
        engine.stsResor = std::make_shared<StsResor>();

    return *engine.stsResor;
}

const juce::Image& StsResor::image (SkinGeometry::ImageId id)
{
    std::size_t index = 0;
    // The search has no bound, so every id passed must be listed in ids.
    while (ids[index] != id)
        ++index;

    auto& slot = slots[index];
    // The flag, not the image's validity, marks the fetch: it is made once, whatever it returns.
    if (! slot.loaded)
    {
        slot.image = skinImage (id);
        slot.loaded = true;
    }
    return slot.image;
}

void StsResor::drawKnob (juce::Graphics& g, int x, int y, int frame, bool alternate, float scale)
{
    using namespace SkinGeometry;
    // Scales and then truncates: 47 at scale 1.5 gives 70.5, so 70.
    const auto scaled = [scale] (float value)
    { return static_cast<int> (value * scale); };
    const auto fx = static_cast<float> (x);
    const auto fy = static_cast<float> (y);

    const auto baseSize = scaled (knobBaseSource);
    // A size that truncates to 0 at a small scale skips that image.
    if (baseSize > 0)
        g.drawImage (image (ImageId::knobBase),
                     scaled (fx + knobBaseOffsetX), scaled (fy), baseSize, baseSize,
                     0, 0, knobBaseSource, knobBaseSource);

    const auto frameSize = scaled (knobFrameSize);
    if (frameSize > 0)
        g.drawImage (image (alternate ? ImageId::knobStripAlternate : ImageId::knobStrip),
                     scaled (fx), static_cast<int> (fy * scale - knobFrameRaise * scale), frameSize, frameSize,
                     knobFramePitch * frame, 0, knobFrameSize, knobFrameSize);
}

const juce::Image& StsResor::getFaderCap()
{
    return image (SkinGeometry::ImageId::faderCap);
}

const juce::Image& StsResor::getWhiteKey (bool pressed)
{
    return image (pressed ? SkinGeometry::ImageId::whiteKeyDown : SkinGeometry::ImageId::whiteKeyUp);
}

const juce::Image& StsResor::getBlackKey (bool pressed)
{
    return image (pressed ? SkinGeometry::ImageId::blackKeyDown : SkinGeometry::ImageId::blackKeyUp);
}
