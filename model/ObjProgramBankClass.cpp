/*
 * Reads a program's name and byte size from the program records in the bank, each under the model
 * lock. setLock gives this object and its bank the same lock. isUsable decides whether a record is
 * read at all: it needs a record length of at least 2.
 */
#include "model/ObjProgramBankClass.h"

#include "model/ModelLock.h"
#include "model/ProgramLayout.h"

ObjProgramBankClass::ObjProgramBankClass() = default;

ObjProgramBankClass::~ObjProgramBankClass()
{
    bank.clear();
}

void ObjProgramBankClass::setLock (const juce::CriticalSection* modelLock) noexcept
{
    lock = modelLock;
    bank.setLock (modelLock);
}

bool ObjProgramBankClass::isUsable (int programNumber) const
{
    // Readable with at least 2 payload bytes: the record's span, with the
    // marker bytes between two payloads, is then at least 50.
    return bank.getRecordLength (programNumber) >= 2;
}

juce::String ObjProgramBankClass::getProgramName (int programNumber) const
{
    const ScopedModelLock sl (lock);
    juce::String name;

    if (! isUsable (programNumber))
        return name;

    for (int i = 0; i < ProgramLayout::nameSize; ++i)
    {
        const auto byte = bank.getRecordByte (programNumber, i);

        // NUL and non-ASCII bytes are skipped, so a name can be shorter than 20 characters. A
        // record whose span is under 50 gives 0 for every byte, so its name comes out empty.
        if (byte >= 1 && byte <= 127)
            name += juce::String::charToString ((juce::juce_wchar) byte);
    }

    return name;
}

int ObjProgramBankClass::getProgramSize (int programNumber) const
{
    const ScopedModelLock sl (lock);

    const bool usable = isUsable (programNumber);
    // When the record does not reach offset 60, the layer count is 0. For example, a count of 2
    // puts the effect block at 250 + 2 × 318 = 886.
    const auto layerCount = usable && bank.getRecordLength (programNumber) > ProgramLayout::layerCountOffset
                                ? bank.getRecordByte (programNumber, ProgramLayout::layerCountOffset)
                                : 0;
    const auto effectBlock = ProgramLayout::effectBlockOffset (layerCount);

    // An unusable record has a layer count of 0, so its size is 250 + 4 = 254.
    if (! usable)
        return (int) effectBlock + 4;

    // A position beyond the int range reads as 0, so the walk can never index the bank with a
    // wrapped position.
    const auto size = ProgramLayout::definitionBlockSize (effectBlock, [&] (juce::int64 position)
                                                          { return position <= std::numeric_limits<int>::max() ? bank.getRecordByte (programNumber, (int) position) : 0; });

    return (int) (effectBlock + size);
}
