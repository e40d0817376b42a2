#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Mouse events and snapshots for driving widgets directly in tests, with no
    window or display. */
namespace WidgetEvents
{
inline juce::MouseEvent mouseAt (juce::Component& component, float x, float y,
                                 juce::ModifierKeys modifiers = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                 juce::Point<float> downAt = { -1.0f, -1.0f })
{
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::Point<float> position (x, y);
    const auto down = downAt.x < 0.0f ? position : downAt;
    const auto now = juce::Time::getCurrentTime();
    return { source, position, modifiers, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, now, down, now, 1, false };
}

inline juce::MouseWheelDetails wheel (float deltaY)
{
    juce::MouseWheelDetails details;
    details.deltaX = 0.0f;
    details.deltaY = deltaY;
    details.isReversed = false;
    details.isSmooth = false;
    details.isInertial = false;
    return details;
}

/** The component painted alone into an ARGB image of its size. */
inline juce::Image snapshot (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

inline juce::uint32 argbAt (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getARGB();
}

/** Counts the change messages a broadcaster delivers. */
struct ChangeCounter : public juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};
} // namespace WidgetEvents
