/*
 * Collects SysEx bytes up to a fixed cap, emptying the whole buffer when an append would go past
 * it.
 */
#include "engine/SysExAssembler.h"

SysExAssembler::SysExAssembler()
{
    bytes.reserve ((size_t) maxMessageSize);
}

bool SysExAssembler::append (const uint8_t* piece, int numBytes)
{
    if (piece == nullptr || numBytes <= 0)
        return true;

    // Comparing with the room left avoids computing size() + numBytes. With 65000 bytes held, a
    // 600-byte piece exceeds the 536 left.
    if (numBytes > maxMessageSize - size())
    {
        bytes.clear();
        return false;
    }

    bytes.insert (bytes.end(), piece, piece + numBytes);
    return true;
}

bool SysExAssembler::isComplete() const noexcept
{
    return bytes.size() >= 2 && bytes.front() == 0xF0 && bytes.back() == 0xF7;
}
