#include "plugin/HostMidiMirror.h"

#include "plugin/HostMidiForwarder.h"

namespace
{
enum class DataForm
{
    none, // nothing is shown
    keyAndValue, // first data byte in bits 8-15, second in bits 0-7
    keyReleased, // first data byte in bits 8-15, 0 in bits 0-7
    bend, // second data byte x 128 + first
    program // the program in bits 0-7
};

struct MirrorRule
{
    int wordKind;
    int channelOffset;
    DataForm form;
};

// By status nibble 0x8 to 0xE. Note on with velocity 0 and the controllers
// 0, 1 and 123 are the exceptions handled in statusEventsFor.
constexpr MirrorRule mirrorRules[] = {
    { 0x80, 0, DataForm::keyReleased }, // note off
    { 0x90, 0, DataForm::keyAndValue }, // note on
    { 0x00, 0, DataForm::none }, // polyphonic aftertouch
    { 0xB0, 1, DataForm::keyAndValue }, // controller
    { 0xC0, 1, DataForm::program }, // program change
    { 0x00, 0, DataForm::none }, // channel pressure
    { 0xE0, 0, DataForm::bend }, // pitch bend
};

constexpr int allNotesOff = 123;
constexpr int numKeys = 128;

juce::uint32 word (int kind, int channel, int data) noexcept
{
    return ((juce::uint32) kind << 24) | ((juce::uint32) channel << 16) | ((juce::uint32) data & 0xFFFF);
}
} // namespace

int HostMidiMirror::statusEventsFor (const juce::uint8* data, int numBytes, Words& out) noexcept
{
    if (! HostMidiForwarder::isCompleteChannelMessage (data, numBytes))
        return 0;

    auto rule = mirrorRules[(data[0] >> 4) - 8];
    const auto channel = data[0] & 0x0F;
    const auto first = (int) data[1];
    const auto second = numBytes > 2 ? (int) data[2] : 0;

    if (rule.wordKind == 0x90 && second == 0)
        rule = mirrorRules[0];

    if (rule.wordKind == 0xB0)
    {
        if (first == 0)
            return 0;

        if (first == 1)
            rule.channelOffset = 0;
    }

    const auto wordChannel = channel + rule.channelOffset;

    switch (rule.form)
    {
        case DataForm::none:
            return 0;

        case DataForm::keyAndValue:
            out[0] = word (rule.wordKind, wordChannel, (first << 8) | second);
            break;

        case DataForm::keyReleased:
            out[0] = word (rule.wordKind, wordChannel, first << 8);
            break;

        case DataForm::bend:
            out[0] = word (rule.wordKind, wordChannel, first + 128 * second);
            break;

        case DataForm::program:
            out[0] = word (rule.wordKind, wordChannel, first);
            break;
    }

    if (rule.wordKind != 0xB0 || first != allNotesOff)
        return 1;

    for (int key = 0; key < numKeys; ++key)
        out[(size_t) (1 + key)] = word (0x80, channel, key << 8);

    return 1 + numKeys;
}

void HostMidiMirror::mirror (const juce::MidiBuffer& hostMidi) noexcept
{
    for (const auto metadata : hostMidi)
        mirror (metadata.data, metadata.numBytes);
}

void HostMidiMirror::mirror (const juce::uint8* data, int numBytes) noexcept
{
    Words words;
    const auto numWords = statusEventsFor (data, numBytes, words);

    for (int i = 0; i < numWords; ++i)
        push (words[(size_t) i]);
}

void HostMidiMirror::push (juce::uint32 w) noexcept
{
    if (count == capacity)
    {
        head = (head + 1) & mask;
        --count;
        ++dropped;
    }

    ring[(size_t) ((head + count) & mask)] = w;
    ++count;
}

bool HostMidiMirror::flush (StatusEventSink& sink) noexcept
{
    // The waiting words lie in at most two runs of the ring.
    while (count > 0)
    {
        const auto run = juce::jmin (count, capacity - head);

        if (! sink.tryPushStatusEvents (ring.data() + head, run))
            return false;

        head = (head + run) & mask;
        count -= run;
    }

    head = 0;
    return true;
}
