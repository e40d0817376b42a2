/*
 * Gives tests a VanticAudioProcessor built on demand over a data folder of its own, and a listener
 * that logs what the processor reports to its host. By default the harness takes a fresh
 * temporary-file name as the folder and deletes it recursively on destruction; a folder passed in
 * is left in place. HostRecorder appends each notification under a mutex, tagged with whether it
 * arrived on the message thread, so a test may read the log from another thread through take or
 * callsOf.
 */
#pragma once

#include "plugin/VanticAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

/** A processor whose engine keeps its files in a folder of its own, removed
    when the harness goes. */
struct ProcessorHarness
{
    ProcessorHarness()
        : folder (juce::File::createTempFile ("tamro-processor"))
    {
    }

    explicit ProcessorHarness (const juce::File& dataFolder)
        : folder (dataFolder)
        , ownsFolder (false)
    {
    }

    ~ProcessorHarness()
    {
        /* The processor goes first, so its engine is gone before its folder is deleted. */
        processor.reset();

        if (ownsFolder)
            folder.deleteRecursively();
    }

    /* Replaces any earlier processor; the new one is constructed before the assignment destroys
       the old, so for a moment both exist over the same folder. */
    VanticAudioProcessor& create (MidiBackend* backend = nullptr)
    {
        VanticAudioProcessor::EngineOptions options;
        options.dataFolder = folder;
        options.midiBackend = backend;
        processor = std::make_unique<VanticAudioProcessor> (options);
        return *processor;
    }

    void destroy() { processor.reset(); }

    juce::File folder;
    bool ownsFolder = true;
    std::unique_ptr<VanticAudioProcessor> processor;
};

/** What the host hears from the processor: value notifications and gesture
    beginnings and ends, in order. With echo on it answers every value
    notification the way a careless host would, by setting the same value
    straight back. */
class HostRecorder : public juce::AudioProcessorListener
{
public:
    enum class Kind
    {
        value,
        begin,
        end
    };

    struct Call
    {
        Kind kind;
        int row;
        float value;
        bool onMessageThread;
    };

    /* The lock is released before the echo, so if setParameter notifies this listener again, the
       nested call can take the mutex. */
    void audioProcessorParameterChanged (juce::AudioProcessor* processor, int row, float value) override
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            calls.push_back ({ Kind::value, row, value, isMessageThread() });
        }

        if (echo)
            processor->setParameter (row, value);
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int row) override { add (Kind::begin, row); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int row) override { add (Kind::end, row); }

    std::vector<Call> take()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        /* Reading and emptying happen under one lock, so no call is lost in between. */
        return std::exchange (calls, {});
    }

    /* Copies the matching calls and leaves the log as it is. */
    std::vector<Call> callsOf (Kind kind)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        std::vector<Call> result;

        for (const auto& call : calls)
            if (call.kind == kind)
                result.push_back (call);

        return result;
    }

    bool echo = false;

private:
    /* False when no MessageManager exists yet. */
    static bool isMessageThread()
    {
        auto* mm = juce::MessageManager::getInstanceWithoutCreating();
        return mm != nullptr && mm->isThisTheMessageThread();
    }

    void add (Kind kind, int row)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        /* Gesture calls carry no value; 0 fills the field. */
        calls.push_back ({ kind, row, 0.0f, isMessageThread() });
    }

    std::mutex mutex;
    std::vector<Call> calls;
};
