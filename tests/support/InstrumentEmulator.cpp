/*
 * Plays the instrument at the far end of a virtual port pair. The backend calls receive on its
 * sending thread for each message the plug-in sends. receive logs the raw bytes and sorts the
 * message into clock counts, notes, pitch bends, controllers, AddressedEdit groups or SysEx
 * records. Identity requests and registered commands are answered through the backend's delivery
 * to the plug-in's input. One non-recursive mutex guards the settings, the handler map, the group
 * in progress and every record, and each getter returns a copy. The open group carries over from
 * one receive to the next, so the order of arrival decides which groups end broken.
 */
#include "support/InstrumentEmulator.h"

#include <algorithm>
#include <thread>

namespace
{
// The AddressedEdit controllers, in the order they arrive.
constexpr std::array<int, 7> editControllers { 110, 111, 112, 113, 114, 118, 119 };

// MIDI system real-time statuses fill 0xF8 to 0xFF and may arrive between any others, which is why
// receive counts them before it looks at the open AddressedEdit group.
bool isRealTime (uint8_t status) noexcept
{
    return status >= 0xF8;
}
} // namespace

// The lambda captures this, so the connection must be gone before the emulator is; the destructor
// disconnects the same output id.
InstrumentEmulator::InstrumentEmulator (VirtualMidiBackend& b, const juce::String& pluginOutput, const juce::String& pluginInput)
    : backend (b)
    , outputId (pluginOutput)
    , inputId (pluginInput)
    , identityReply (tamroIdentityReply())
{
    backend.connectOutput (outputId, [this] (const uint8_t* data, int size)
                           { receive (data, size); });
}

InstrumentEmulator::~InstrumentEmulator()
{
    backend.disconnectOutput (outputId);
}

// Built afresh on each call; InstrumentFlood also sends it into the plug-in as one message of a
// burst.
std::vector<uint8_t> InstrumentEmulator::tamroIdentityReply()
{
    return { 0xF0, 0x7E, 0x00, 0x06, 0x02, 0x07, 0x46, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF7 };
}

void InstrumentEmulator::setIdentityReply (std::vector<uint8_t> bytes)
{
    const std::lock_guard<std::mutex> lock (mutex);
    identityReply = std::move (bytes);
}

// Read when a reply is sent. A negative length, or one at or beyond the reply's size, leaves the
// reply whole, and zero sends nothing because an empty reply is not delivered. With the 15-byte
// default and 5, only the first 5 bytes go out.
void InstrumentEmulator::setIdentityReplyLength (int bytes)
{
    const std::lock_guard<std::mutex> lock (mutex);
    identityReplyLength = bytes;
}

void InstrumentEmulator::setIdentityReplyDelay (double milliseconds)
{
    const std::lock_guard<std::mutex> lock (mutex);
    identityReplyDelay = milliseconds;
}

void InstrumentEmulator::setAnswersIdentity (bool shouldAnswer)
{
    const std::lock_guard<std::mutex> lock (mutex);
    answersIdentity = shouldAnswer;
}

// Takes no lock and records nothing; it returns the backend's result unchanged.
bool InstrumentEmulator::sendToPlugin (const std::vector<uint8_t>& bytes, double delayMs)
{
    return backend.deliverToInput (inputId, bytes.data(), (int) bytes.size(), delayMs);
}

// Replaces any handler already set for the same byte; receive looks handlers up by the byte at
// index 5 of a message that carries the instrument header.
void InstrumentEmulator::setCommandHandler (uint8_t command, CommandHandler handler)
{
    const std::lock_guard<std::mutex> lock (mutex);
    commandHandlers[command] = std::move (handler);
}

//==============================================================================
void InstrumentEmulator::receive (const uint8_t* data, int size)
{
    // Null or empty input is dropped before the raw log, so it adds nothing to getReceivedCount.
    if (data == nullptr || size <= 0)
        return;

    CommandHandler handler;
    // Owned copy, so the handler, which runs after the lock is released, does not read the
    // caller's buffer.
    std::vector<uint8_t> message (data, data + size);

    {
        const std::lock_guard<std::mutex> lock (mutex);
        // Every non-empty message is logged before it is parsed, real-time ones included;
        // waitForReceivedCount counts these entries.
        received.push_back ({ message, juce::Time::getMillisecondCounterHiRes() });

        const auto status = data[0];

        if (isRealTime (status))
        {
            // Clock, start, continue and stop are counted, and any other real-time byte is only
            // logged; none of them ends an open group.
            switch (status)
            {
                case 0xF8:
                    ++clock.ticks;
                    break;
                case 0xFA:
                    ++clock.starts;
                    break;
                case 0xFB:
                    ++clock.continues;
                    break;
                case 0xFC:
                    ++clock.stops;
                    break;
                default:
                    break;
            }
            return;
        }

        // For example, 0xB3 gives kind 0xB0 and channel 3.
        const auto kind = status & 0xF0;
        const auto channel = status & 0x0F;
        // An edit controller on another channel counts as one here and so does not break the group
        // yet; handleControllerLocked checks the channel and the order.
        const auto isEditController = kind == 0xB0 && size >= 3
                                      && std::find (editControllers.begin(), editControllers.end(), (int) data[1]) != editControllers.end();

        // Anything but the next controller of the group ends it broken.
        if (groupOpen && ! isEditController)
            endGroupLocked (true);

        // A controller of any number goes through handleControllerLocked, which tells group steps
        // from plain controllers.
        if (kind == 0xB0 && size >= 3)
        {
            handleControllerLocked (channel, data[1], data[2]);
            return;
        }

        if ((kind == 0x90 || kind == 0x80) && size >= 3)
        {
            // A note-on with velocity 0 is recorded as off but keeps velocity 0, and a note-off
            // records velocity 0 whatever its third byte.
            const auto on = kind == 0x90 && data[2] > 0;
            notes.push_back ({ channel, data[1], kind == 0x90 ? data[2] : 0, on });
            return;
        }

        if (kind == 0xE0 && size >= 3)
        {
            // 14-bit value, low 7 bits first: bytes 0x00 0x40 give 0 + 128 * 64 = 8192.
            pitchBends.push_back ({ channel, data[1] + 128 * data[2] });
            return;
        }

        if (status == 0xF2 && size >= 3)
        {
            clock.songPositions.push_back (data[1] + 128 * data[2]);
            return;
        }

        // Program changes, other statuses and messages too short for their kind stay in the raw
        // log only.
        if (status != 0xF0)
            return;

        // A handler needs only the header and a command byte, with no check of the length or the
        // closing F7, so it also gets messages that handleSysExLocked would file as other SysEx.
        if (size >= 6 && data[1] == 0x07 && data[2] == 0x46 && data[3] == 0x03)
        {
            const auto found = commandHandlers.find (data[5]);

            if (found != commandHandlers.end())
                handler = found->second;
        }

        // With no handler for the command, the emulator's own handling runs while the lock is
        // still held.
        if (! handler)
        {
            handleSysExLocked (message);
            return;
        }
    }

    // Called without the lock: a handler answers through the plug-in's input.
    handler (message);
}

void InstrumentEmulator::handleSysExLocked (const std::vector<uint8_t>& m)
{
    const auto size = m.size();

    // A Universal Identity Request is exactly six bytes with any device byte at index 2; it is
    // counted even when answering is turned off.
    if (size == 6 && m[1] == 0x7E && m[3] == 0x06 && m[4] == 0x01 && m[5] == 0xF7)
    {
        ++identityRequests;
        replyToIdentityLocked();
        return;
    }

    // Needs at least one byte after the command and a closing F7; the byte at index 4 is not
    // checked.
    const auto framed = size >= 7 && m[1] == 0x07 && m[2] == 0x46 && m[3] == 0x03 && m.back() == 0xF7;

    if (framed)
    {
        // Each known command must have its exact length or falls through to otherSysEx. Example:
        // F0 07 46 03 xx 20 02 01 05 F7 records channel 2 and program 1 * 128 + 5 = 133.
        switch (m[5])
        {
            case 0x20:
                if (size == 10)
                {
                    programSelects.push_back ({ m[6], m[7] * 128 + m[8] });
                    return;
                }
                break;

            case 0x11:
                if (size == 9)
                {
                    multiSelects.push_back (m[6] * 128 + m[7]);
                    return;
                }
                break;

            case 0x40:
                if (size == 8)
                {
                    channelSelects.push_back (m[6]);
                    return;
                }
                break;

            default:
                break;
        }
    }

    // Every F0 message not taken above ends here: unframed ones, unknown commands and wrong
    // lengths.
    otherSysEx.push_back (m);
}

void InstrumentEmulator::replyToIdentityLocked()
{
    if (! answersIdentity)
        return;

    // A copy, so trimming it leaves the set reply whole for the next request; delivery happens
    // with the lock held and the test's delay.
    auto reply = identityReply;

    if (identityReplyLength >= 0 && (size_t) identityReplyLength < reply.size())
        reply.resize ((size_t) identityReplyLength);

    if (! reply.empty())
        backend.deliverToInput (inputId, reply.data(), (int) reply.size(), identityReplyDelay);
}

void InstrumentEmulator::handleControllerLocked (int channel, int controller, int value)
{
    // Controllers 110 to 114, 118 and 119 are steps 0 to 6 of a group, and any other number is a
    // plain controller.
    const auto position = std::find (editControllers.begin(), editControllers.end(), controller);

    if (position == editControllers.end())
    {
        controllers.push_back ({ channel, controller, value });
        return;
    }

    const auto step = (int) (position - editControllers.begin());

    // Step 0 always opens a new group, first ending any open one as broken; its value becomes the
    // group's kind.
    if (step == 0)
    {
        if (groupOpen)
            endGroupLocked (true);

        groupOpen = true;
        group = {};
        group.channel = channel;
        group.kind = value;
        group.controllersSeen = 1;
        return;
    }

    // A step is taken only in sequence and on the group's channel: after step 0, controllersSeen
    // is 1, so step 1 must come next.
    if (! groupOpen || channel != group.channel || step != group.controllersSeen)
    {
        // A stray edit controller: the open group is broken, and the stray
        // one belongs to no group.
        if (groupOpen)
            endGroupLocked (true);

        controllers.push_back ({ channel, controller, value });
        return;
    }

    // Steps 1 to 4 fill the address, and step 5 holds the high 7 bits until step 6. Example: 118
    // with 64 then 119 with 3 gives 64 * 128 + 3 - 8192 = 3.
    if (step <= 4)
        group.address[(size_t) step - 1] = value;
    else if (step == 5)
        groupHigh = value;
    else
        group.value = groupHigh * 128 + value - 8192;

    // The seventh controller completes the group, which is recorded unbroken.
    if (++group.controllersSeen == (int) editControllers.size())
        endGroupLocked (false);
}

// Records the group as it stands, complete or cut short, then closes it.
void InstrumentEmulator::endGroupLocked (bool broken)
{
    group.broken = broken;
    addressedEdits.push_back (group);
    groupOpen = false;
    group = {};
}

//==============================================================================
std::vector<InstrumentEmulator::ProgramSelect> InstrumentEmulator::getProgramSelects() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return programSelects;
}

std::vector<int> InstrumentEmulator::getMultiSelects() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return multiSelects;
}

std::vector<int> InstrumentEmulator::getChannelSelects() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return channelSelects;
}

std::vector<InstrumentEmulator::AddressedEditGroup> InstrumentEmulator::getAddressedEdits() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return addressedEdits;
}

// Counts only ended groups; an open one is not included.
int InstrumentEmulator::getBrokenGroupCount() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return (int) std::count_if (addressedEdits.begin(), addressedEdits.end(), [] (const auto& g)
                                { return g.broken; });
}

std::vector<InstrumentEmulator::Controller> InstrumentEmulator::getControllers() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return controllers;
}

std::vector<InstrumentEmulator::Note> InstrumentEmulator::getNotes() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return notes;
}

std::vector<InstrumentEmulator::PitchBend> InstrumentEmulator::getPitchBends() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return pitchBends;
}

InstrumentEmulator::Clock InstrumentEmulator::getClock() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return clock;
}

int InstrumentEmulator::getIdentityRequestCount() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return identityRequests;
}

std::vector<std::vector<uint8_t>> InstrumentEmulator::getOtherSysEx() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return otherSysEx;
}

std::vector<InstrumentEmulator::Received> InstrumentEmulator::getReceived() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return received;
}

size_t InstrumentEmulator::getReceivedCount() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return received.size();
}

// Polls every millisecond, taking the lock on each read; a count already reached returns true at
// once, even with a zero timeout.
bool InstrumentEmulator::waitForReceivedCount (size_t count, int timeoutMs) const
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    while (getReceivedCount() < count)
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;

        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    return true;
}

// An open group is dropped without being recorded, while the reply settings and command handlers
// stay as set.
void InstrumentEmulator::clearRecords()
{
    const std::lock_guard<std::mutex> lock (mutex);
    groupOpen = false;
    group = {};
    programSelects.clear();
    multiSelects.clear();
    channelSelects.clear();
    addressedEdits.clear();
    controllers.clear();
    notes.clear();
    pitchBends.clear();
    clock = {};
    identityRequests = 0;
    otherSysEx.clear();
    received.clear();
}
