#include "engine/InputMute.h"

InputMute::InputMute (Clock c)
    : clock (c ? std::move (c) : Clock ([]
                                        { return juce::Time::getMillisecondCounter(); }))
{
}

InputMute::~InputMute()
{
    stopTimer();
}

void InputMute::start (int periodInMilliseconds)
{
    // A zero period would stop the timer and leave the input muted for good.
    const juce::ScopedLock sl (lock);
    period = (juce::uint32) juce::jmax (1, periodInMilliseconds);
    startedAt = clock();
    muted.store (true, std::memory_order_release);
    startTimer ((int) period);
}

void InputMute::timerCallback()
{
    const juce::ScopedLock sl (lock);

    if (! muted.load (std::memory_order_relaxed))
    {
        stopTimer();
        return;
    }

    // Unsigned subtraction gives the elapsed time across the counter's wrap.
    const juce::uint32 elapsed = clock() - startedAt;

    if (elapsed >= period)
    {
        stopTimer();
        muted.store (false, std::memory_order_release);
    }
    else
    {
        startTimer ((int) (period - elapsed));
    }
}
