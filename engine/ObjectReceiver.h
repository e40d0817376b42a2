#pragma once

#include "engine/TransferRequestSender.h"
#include "model/TransferRunState.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class ZJQClass;

/** The receive machine of the progress dialog, kept apart from the window:
    it takes the instrument's transfer replies one at a time, sends at most
    one request per reply, and stores finished objects in the program, setup
    or effect-chain bank of the object model.

    A run asks for one id after another. For each it sends an object
    request; the object's information leads to chunk requests of at most
    2048 bytes, which are joined and stored in front of the object's 20-byte
    name; an absent object empties the local record; then the next id is
    asked for, until the id past the run's last one ends the run.

    Only the reply to the one outstanding request moves the run: an object's
    information after an object request, for the type and id asked for; a
    chunk after a chunk request, for that type and id, at the offset of the
    bytes joined so far, no longer than asked for; an absence after either
    (it names no id: it is the current id's). Anything
    else (late or duplicated replies, replies for other objects, error codes,
    cut-off or unrelated messages) is ignored and the run waits for the user
    to cancel, so stray bytes never reach a record that is written back to
    the bank files.

    Message thread only. The run's state lives in a TransferRunState (the
    transfer receiver's), so it outlasts the dialog. */
class ObjectReceiver
{
public:
    /** Told of what the dialog shows. */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** The progress line or the current id changed. */
        virtual void receiveProgressChanged() = 0;

        /** The run went past its last id and has ended. */
        virtual void receiveRunEnded() = 0;
    };

    ObjectReceiver (TransferRunState& runState, ZJQClass& objectModel, TransferRequestSender& requestSender);
    ~ObjectReceiver();

    void setListener (Listener* newListener) noexcept { listener = newListener; }

    //==============================================================================
    struct Range
    {
        int firstId;
        int lastId;
    };

    /** The ids a run may cover for a type: programs and setups From at most
        8190 and To at most 8191, effect chains 8191 and 8192; then From at
        least 1 and To at least From. */
    static Range clampRange (int objectType, int firstId, int lastId) noexcept;

    /** A typed id: leading blanks and one sign, then digits up to the first
        other character; 0 without digits. Saturates far beyond any id. */
    static int readIdField (const juce::String& text) noexcept;

    /** Width of the bar's fill for an id within a range, from 1 (an id below
        the range) through 0 (the first id) to barWidth (the last). */
    static int fillWidth (int currentId, int firstId, int lastId, int barWidth) noexcept;

    //==============================================================================
    /** Starts a run over [firstId, lastId] (already clamped) and asks for the
        first id. */
    void start (int objectType, int firstId, int lastId);

    /** Stops the run at once: no later reply advances, stores or requests
        anything. */
    void cancel() noexcept;

    /** One message that the transfer receiver handed over (F0 through F7). */
    void handleMessage (const uint8_t* message, size_t size);

    bool isRunning() const noexcept { return run.active; }

    /** The name of the object being received, 20 characters once set; empty
        before the first object and after an absent one. */
    const juce::String& getObjectName() const noexcept { return objectName; }

    /** The progress line for the run's current id. */
    juce::String getProgressLine() const;

private:
    void handleObjectInformation (const uint8_t* message, size_t size);
    void handleDataChunk (const uint8_t* message, size_t size);
    void handleObjectAbsent();

    void requestObject (int objectType, int objectId);
    void requestChunk (int offset, int length);
    void requestNextId();
    void storeObject();
    void reportNotStored();
    void showProgress();
    void endRun();

    TransferRunState& run;
    ZJQClass& model;
    TransferRequestSender& sender;
    Listener* listener = nullptr;

    juce::String objectName;
    std::array<uint8_t, 20> namePrefix {};
    bool lineReportsNotStored = false;

    std::vector<uint8_t> decoded;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ObjectReceiver)
};
