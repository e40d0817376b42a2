#pragma once

#include "standins/VirtualMidiBackend.h"
#include "tests/support/MessageWaits.h"

#include <array>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

/** A stand-in for the instrument at the other end of two virtual ports: it
    hears what the plug-in sends on one virtual output and answers through
    one virtual input.

    It answers the Universal Identity Request (reply bytes, length and delay
    can be set) and parses and records what it understands: program, multi
    and channel selects, AddressedEdit groups (a group interrupted by any
    other message, system real-time apart, is flagged broken), plain
    controllers, notes, pitch bend and clock. Every message is also kept raw
    with its arrival time.

    Further instrument commands are added with setCommandHandler(); a handler
    answers with sendToPlugin(). */
class InstrumentEmulator
{
public:
    /** pluginOutput: the virtual output the plug-in sends on; pluginInput:
        the virtual input the plug-in listens to. Both devices must exist. */
    InstrumentEmulator (VirtualMidiBackend& backend, const juce::String& pluginOutput, const juce::String& pluginInput);
    ~InstrumentEmulator();

    /** Takes one message as if it had arrived on the wire (the output's
        sending thread calls this). */
    void receive (const uint8_t* data, int size);

    //==============================================================================
    /** F0 7E 00 06 02 07 46 00 03 00 00 00 00 00 F7: a Tessarin Tamro. */
    static std::vector<uint8_t> tamroIdentityReply();

    void setIdentityReply (std::vector<uint8_t> bytes);

    /** Sends only the first n bytes of the reply; a negative n sends it all. */
    void setIdentityReplyLength (int bytes);

    void setIdentityReplyDelay (double milliseconds);
    void setAnswersIdentity (bool shouldAnswer);

    /** Sends a message to the plug-in's input, delayMs from now. */
    bool sendToPlugin (const std::vector<uint8_t>& bytes, double delayMs = 0.0);

    /** Called with every instrument SysEx message (F0 07 46 03 ...) whose
        command byte is the one given, in place of the emulator's own
        handling. */
    using CommandHandler = std::function<void (const std::vector<uint8_t>& message)>;
    void setCommandHandler (uint8_t command, CommandHandler handler);

    //==============================================================================
    struct ProgramSelect
    {
        int channel, program;
    };

    struct AddressedEditGroup
    {
        int channel = 0;
        int kind = 0;
        std::array<int, 4> address {};
        int value = 0; // the 14-bit field minus 8192
        int controllersSeen = 0;
        bool broken = false;
    };

    struct Controller
    {
        int channel, controller, value;
    };

    struct Note
    {
        int channel, note, velocity;
        bool on;
    };

    struct PitchBend
    {
        int channel, value;
    };

    struct Clock
    {
        int ticks = 0, starts = 0, continues = 0, stops = 0;
        std::vector<int> songPositions;
    };

    struct Received
    {
        std::vector<uint8_t> bytes;
        double atMs;
    };

    std::vector<ProgramSelect> getProgramSelects() const;
    std::vector<int> getMultiSelects() const;
    std::vector<int> getChannelSelects() const;

    /** Complete and broken groups, in the order they ended. */
    std::vector<AddressedEditGroup> getAddressedEdits() const;
    int getBrokenGroupCount() const;

    /** Controllers outside an AddressedEdit group (the pan controller among
        them). */
    std::vector<Controller> getControllers() const;
    std::vector<Note> getNotes() const;
    std::vector<PitchBend> getPitchBends() const;
    Clock getClock() const;

    int getIdentityRequestCount() const;

    /** SysEx messages it did not take: unknown commands, wrong lengths,
        frames cut short. */
    std::vector<std::vector<uint8_t>> getOtherSysEx() const;

    std::vector<Received> getReceived() const;
    size_t getReceivedCount() const;

    /** Waits until at least count messages have arrived; false when the
        time is up first. */
    bool waitForReceivedCount (size_t count, int timeoutMs = hangLimitMilliseconds) const;

    void clearRecords();

private:
    void handleSysExLocked (const std::vector<uint8_t>& message);
    void handleControllerLocked (int channel, int controller, int value);
    void endGroupLocked (bool broken);
    void replyToIdentityLocked();

    VirtualMidiBackend& backend;
    const juce::String outputId, inputId;

    mutable std::mutex mutex;
    std::vector<uint8_t> identityReply;
    int identityReplyLength = -1;
    double identityReplyDelay = 0.0;
    bool answersIdentity = true;
    std::map<uint8_t, CommandHandler> commandHandlers;

    bool groupOpen = false;
    AddressedEditGroup group;
    int groupHigh = 0;

    std::vector<ProgramSelect> programSelects;
    std::vector<int> multiSelects, channelSelects;
    std::vector<AddressedEditGroup> addressedEdits;
    std::vector<Controller> controllers;
    std::vector<Note> notes;
    std::vector<PitchBend> pitchBends;
    Clock clock;
    int identityRequests = 0;
    std::vector<std::vector<uint8_t>> otherSysEx;
    std::vector<Received> received;
};
