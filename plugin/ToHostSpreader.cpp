#include "plugin/ToHostSpreader.h"

#include "plugin/Rounding.h"

int ToHostSpreader::samplePosition (juce::uint32 stamp, juce::uint32 firstStamp, juce::uint32 lastStamp, int numSamples) noexcept
{
    if (numSamples <= 1)
        return 0;

    // Signed differences of the wrapping counter.
    const auto offset = (double) (juce::int32) (stamp - firstStamp);
    const auto span = (double) juce::jmax (0, (int) (juce::int32) (lastStamp - firstStamp)) + 1.0;
    const auto exact = offset * (double) numSamples / span;

    // Nearest whole sample, a half to even, within the block.
    if (exact <= 0.0)
        return 0;

    if (exact >= (double) (numSamples - 1))
        return numSamples - 1;

    return roundHalfToEven (exact);
}
