#include "pages/ChannelCntrClass.h"

namespace
{
constexpr int barWidth = 3;
constexpr int barGap = 1;
} // namespace

ChannelCntrClass::ChannelCntrClass()
{
    setInterceptsMouseClicks (false, false);
}

ChannelCntrClass::~ChannelCntrClass() = default;

juce::Rectangle<int> ChannelCntrClass::elementArea (int element) const
{
    return { element * (barWidth + barGap), 0, barWidth, getHeight() };
}

void ChannelCntrClass::setValue (int element, int value)
{
    if (element < 0 || element >= numElements)
        return;

    values[(size_t) element] = juce::jlimit (0, 127, value);
    repaint (elementArea (element));
}

void ChannelCntrClass::paint (juce::Graphics& g)
{
    for (int e = 0; e < numElements; ++e)
    {
        const auto area = elementArea (e).toFloat();
        g.setColour (juce::Colour (0xff303030));
        g.fillRect (area);
        g.setColour (juce::Colour (0xff3f8fd0));
        g.fillRect (area.withTop (area.getBottom() - area.getHeight() * (float) values[(size_t) e] / 127.0f));
    }
}
