#pragma once

#include "model/SubObjProgramCommClass.h"
#include "params/ProgramEditTables.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class RecordBank;

/** The program current on one MIDI channel: a private copy of its record, the
    channel's controller tables, and the last program-data block the
    instrument sent for the channel with the kind of that message.

    Locking: every public operation holds the model lock and returns values
    or copies, except getTables(), whose caller must hold ZJQClass::getLock()
    for as long as it uses the tables. */
class ObjProgramEditClass : public juce::Component,
                            public juce::ChangeBroadcaster
{
public:
    /** Change kinds of the program-data messages that are kept. */
    enum ChangeKind
    {
        noChange = 0,
        changeKindSub4 = 33,
        changeKindSub2 = 35,
        changeKindSub6 = 36
    };

    ObjProgramEditClass();
    ~ObjProgramEditClass() override;

    /** The object model's lock. */
    void setLock (const juce::CriticalSection* modelLock) noexcept;

    //==============================================================================
    /** Makes program N current: does nothing and returns false when N is below
        1 or already current. Otherwise records N as current and, when the
        bank's record N is longer than 20 bytes, takes a copy of it as the
        program bytes (a shorter, absent or unreadable record keeps the
        previous bytes); returns true. */
    bool loadProgram (int programNumber, const RecordBank& programBank);

    /** The program number current on the channel (0 before the first load). */
    int getCurrentProgramNumber() const;
    void setCurrentProgramNumber (int programNumber);

    /** A copy of the program bytes (empty before the first program). */
    juce::MemoryBlock getProgramBytes() const;
    void setProgramBytes (const juce::MemoryBlock& newBytes);
    size_t getProgramSize() const;

    /** Program byte at position, 0 to 255; 0 outside the bytes. */
    int getProgramByte (int position) const;

    /** Overwrites one program byte. Returns false, changing nothing, when the
        program bytes do not reach the position. */
    bool setProgramByte (int position, int value);

    //==============================================================================
    /** The last program-data block of sub-command 6 received for the channel. */
    juce::MemoryBlock getReceivedBlock() const;

    /** Stores a received block and its change kind, then sends the change
        message (after the lock is released). */
    void storeReceivedBlock (const juce::MemoryBlock& block, int newChangeKind);

    /** The kind of the last program-data message taken for the channel. */
    int getChangeKind() const;

    /** Sets the change kind, then sends the change message (after the lock is
        released). */
    void setChangeKind (int newChangeKind);

    //==============================================================================
    /** Byte count of the assignment block of the program held here, which
        follows its effect block; 4 for an empty edit object. */
    int getTailBlockSize() const;

    /** The channel's controller tables. The caller holds the model lock. */
    ProgramEditTables& getTables() noexcept { return *tables; }
    const ProgramEditTables& getTables() const noexcept { return *tables; }

    SubObjProgramCommClass& getComm() noexcept { return *comm; }

private:
    const juce::CriticalSection* lock = nullptr;

    juce::MemoryBlock programBytes;
    std::unique_ptr<ProgramEditTables> tables;
    std::unique_ptr<SubObjProgramCommClass> comm;
    juce::MemoryBlock receivedBlock;
    int changeKind = noChange;
    int currentProgram = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ObjProgramEditClass)
};
