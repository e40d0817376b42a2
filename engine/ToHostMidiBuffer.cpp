/*
 * A fixed ring of slots, where position i lives at (head + i) & mask. add writes after the newest
 * message, then drops the oldest ones by count and by age. moveAllTo copies the messages oldest
 * first into the destination and resets this buffer.
 */
#include "engine/ToHostMidiBuffer.h"

// The & mask wrap-around is only correct when capacity is a power of two.
static_assert ((ToHostMidiBuffer::capacity & (ToHostMidiBuffer::capacity - 1)) == 0, "capacity must be a power of two");

juce::MidiMessage ToHostMidiBuffer::Message::toMidiMessage() const
{
    switch (numBytes)
    {
        case 1:
            return juce::MidiMessage (bytes[0], 0.0);
        case 2:
            return juce::MidiMessage (bytes[0], bytes[1], 0.0);
        // add stores only sizes 1 to 3, so a stored message reaching here has 3 bytes.
        default:
            return juce::MidiMessage (bytes[0], bytes[1], bytes[2], 0.0);
    }
}

ToHostMidiBuffer::ToHostMidiBuffer() = default;

bool ToHostMidiBuffer::add (juce::uint32 now, const juce::uint8* data, int numBytes) noexcept
{
    if (data == nullptr || numBytes < 1 || numBytes > 3)
        return false;

    // Freeing the oldest slot first means the new message always fits.
    if (count == capacity)
        dropOldest();

    // The free slot follows the newest one: with head 4094 and count 3, it is 4097 & 4095 = 1.
    auto& message = slots[(size_t) ((head + count) & mask)];
    message.stamp = now;
    message.numBytes = (juce::uint8) numBytes;
    for (int i = 0; i < 3; ++i)
        message.bytes[i] = i < numBytes ? data[i] : 0;
    ++count;

    // Unsigned subtraction measures the age across the counter's wrap.
    while (count > 0 && now - (*this)[0].stamp > maxAgeMs)
        dropOldest();

    return true;
}

void ToHostMidiBuffer::moveAllTo (ToHostMidiBuffer& destination) noexcept
{
    if (&destination == this)
        return;

    destination.clear();
    // The destination's head is 0 after clear(), so the copies at slots 0 onward keep their order.
    for (int i = 0; i < count; ++i)
        destination.slots[(size_t) i] = (*this)[i];
    destination.count = count;
    clear();
}

void ToHostMidiBuffer::clear() noexcept
{
    head = 0;
    count = 0;
}

void ToHostMidiBuffer::dropOldest() noexcept
{
    head = (head + 1) & mask;
    --count;
}
