#pragma once

#include "engine/MidiBackend.h"
#include "support/AllocationCounter.h"

#include <memory>

/** The virtual devices, with the output layer's own work kept out of the
    allocation count: JUCE's output (like the virtual one) allocates for every
    message it is handed on the caller's thread, which is not the block
    processing's doing. */
class UncountedOutputLayer : public MidiBackend
{
public:
    explicit UncountedOutputLayer (MidiBackend& b)
        : inner (b)
    {
    }

    juce::Array<juce::MidiDeviceInfo> getAvailableInputs() override { return inner.getAvailableInputs(); }
    juce::Array<juce::MidiDeviceInfo> getAvailableOutputs() override { return inner.getAvailableOutputs(); }

    std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier, juce::MidiInputCallback& callback) override
    {
        return inner.openInput (identifier, callback);
    }

    std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) override
    {
        auto port = inner.openOutput (identifier);
        return port == nullptr ? nullptr : std::make_unique<Port> (std::move (port));
    }

private:
    struct Port : public MidiOutputPort
    {
        explicit Port (std::unique_ptr<MidiOutputPort> p)
            : inner (std::move (p))
        {
        }

        void startBackgroundThread() override { inner->startBackgroundThread(); }

        void sendBlockOfMessages (const juce::MidiBuffer& buffer, double startMs, double samplesPerSecond) override
        {
            auto& state = AllocationCounter::threadState();
            const auto depth = state.depth;
            state.depth = 0;
            inner->sendBlockOfMessages (buffer, startMs, samplesPerSecond);
            state.depth = depth;
        }

        std::unique_ptr<MidiOutputPort> inner;
    };

    MidiBackend& inner;
};
