/*
 * Holds one channel's current program: a copy of its record bytes, its number, and the last
 * received block with its change kind, together with owned tables and a comm object. Every
 * accessor takes the model lock and returns values or copies. The change setters broadcast only
 * after that lock is released.
 */
#include "model/ObjProgramEditClass.h"

#include "model/ByteReader.h"
#include "model/ModelLock.h"
#include "model/ProgramLayout.h"
#include "model/RecordBank.h"

ObjProgramEditClass::ObjProgramEditClass()
    : tables (std::make_unique<ProgramEditTables>())
    , comm (std::make_unique<SubObjProgramCommClass>())
{
}

ObjProgramEditClass::~ObjProgramEditClass()
{
    tables.reset();
    comm.reset();
    programBytes.reset();
    receivedBlock.reset();
}

void ObjProgramEditClass::setLock (const juce::CriticalSection* modelLock) noexcept
{
    lock = modelLock;
}

bool ObjProgramEditClass::loadProgram (int programNumber, const RecordBank& programBank)
{
    const ScopedModelLock sl (lock);

    // A repeated load of the same number is refused, so the return value tells the caller whether
    // anything became current.
    if (programNumber < 1 || programNumber == currentProgram)
        return false;

    currentProgram = programNumber;

    // Records of 20 bytes or fewer hold no program; the channel keeps the
    // one it had.
    if (programBank.getRecordLength (programNumber) > ProgramLayout::nameSize)
        programBytes = programBank.getRecord (programNumber);

    return true;
}

int ObjProgramEditClass::getCurrentProgramNumber() const
{
    const ScopedModelLock sl (lock);
    return currentProgram;
}

void ObjProgramEditClass::setCurrentProgramNumber (int programNumber)
{
    const ScopedModelLock sl (lock);
    currentProgram = programNumber;
}

juce::MemoryBlock ObjProgramEditClass::getProgramBytes() const
{
    const ScopedModelLock sl (lock);
    return programBytes;
}

void ObjProgramEditClass::setProgramBytes (const juce::MemoryBlock& newBytes)
{
    const ScopedModelLock sl (lock);
    programBytes = newBytes;
}

size_t ObjProgramEditClass::getProgramSize() const
{
    const ScopedModelLock sl (lock);
    return programBytes.getSize();
}

int ObjProgramEditClass::getProgramByte (int position) const
{
    const ScopedModelLock sl (lock);
    return ByteReader (programBytes).u8 (position);
}

bool ObjProgramEditClass::setProgramByte (int position, int value)
{
    const ScopedModelLock sl (lock);

    // A position at or past the end is refused instead of growing the bytes.
    if (position < 0 || (size_t) position >= programBytes.getSize())
        return false;

    // Only the low 8 bits are kept: a value of 300 is stored as 44.
    programBytes[position] = (char) (juce::uint8) value;
    return true;
}

juce::MemoryBlock ObjProgramEditClass::getReceivedBlock() const
{
    const ScopedModelLock sl (lock);
    return receivedBlock;
}

void ObjProgramEditClass::storeReceivedBlock (const juce::MemoryBlock& block, int newChangeKind)
{
    {
        const ScopedModelLock sl (lock);
        // Both fields are written under one lock, so a reader never sees a new block paired with
        // the old kind.
        receivedBlock = block;
        changeKind = newChangeKind;
    }

    sendChangeMessage();
}

int ObjProgramEditClass::getChangeKind() const
{
    const ScopedModelLock sl (lock);
    return changeKind;
}

void ObjProgramEditClass::setChangeKind (int newChangeKind)
{
    {
        const ScopedModelLock sl (lock);
        changeKind = newChangeKind;
    }

    sendChangeMessage();
}

int ObjProgramEditClass::getTailBlockSize() const
{
    const ScopedModelLock sl (lock);
    const ByteReader program (programBytes);

    // Bytes too short to hold offset 60 count as 0 layers, which puts the effect block at 250.
    const auto layerCount = program.size > ProgramLayout::layerCountOffset ? program.u8 (ProgramLayout::layerCountOffset)
                                                                           : 0;
    const auto effectBlock = ProgramLayout::effectBlockOffset (layerCount);
    const auto effectBlockSize = ProgramLayout::definitionBlockSize (effectBlock, [&program] (juce::int64 position)
                                                                     { return program.u8 (position); });

    const auto assignmentBlock = effectBlock + effectBlockSize;
    // The entry count is a 16-bit big-endian number at offsets 2 and 3 of the assignment block,
    // with 4 bytes per entry plus a 4-byte header. For example, bytes 0x01 and 0x02 give 258
    // entries, so the size is 4 × 258 + 4 = 1036.
    return 4 * (256 * program.u8 (assignmentBlock + 2) + program.u8 (assignmentBlock + 3)) + 4;
}
