#pragma once

#include "model/FIFO_Class.h"
#include "model/ObjAlgClass.h"
#include "model/ObjArpClass.h"
#include "model/ObjFXChainClass.h"
#include "model/ObjKeyMapClass.h"
#include "model/ObjMasterClass.h"
#include "model/ObjMultiClass.h"
#include "model/ObjPatIntClass.h"
#include "model/ObjPatShiftClass.h"
#include "model/ObjPatVelClass.h"
#include "model/ObjProgramBankClass.h"
#include "model/ObjProgramEditClass.h"
#include "model/ObjSampleClass.h"
#include "model/ObjSetupBankClass.h"
#include "model/ObjSongClass.h"
#include "model/ParDes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

/** The root of the instrument's object model: the program, setup and
    effect-chain banks, the 16 per-channel program edit objects, the multi
    edit buffer, the master data, the transfer receiver and the stores of the
    instrument's other object types, which stay empty.

    Built empty; the engine's start-up fills the three banks with loadBank
    (138, 155, 156, from the bank files or the factory banks), loads setup 1
    into the multi and program 1 onto every channel. What a bank file is, and
    who reads and writes it when: BankFiles.

    Threads and the model lock. The MIDI input thread writes master blocks and
    multi data and loads programs; the message thread replaces records and
    loads setups; the host's thread formats names. The model has one
    recursive lock (getLock()), handed to every object and bank of the model:
    every public read or write of shared bytes holds it and returns copies,
    and compound operations (loading a setup, a zone walk, a chain walk,
    sorting the chains) hold it for their whole run. Where a caller needs
    several reads to agree (the results of parseChain, a program edit
    object's tables) it holds getLock() itself. Nothing in the model calls a
    listener, the host or a file while holding the lock; change messages are
    sent after it is released. Lock order for callers: the engine's lock,
    then this one, then the ports' lock. */
class ZJQClass : public juce::Component,
                 public juce::ChangeBroadcaster
{
public:
    static constexpr int numChannels = 16;

    /** Record counts with which the three banks are indexed. */
    static constexpr int programRecordCount = 8191;
    static constexpr int setupRecordCount = 8191;
    static constexpr int fxChainRecordCount = 8192;

    ZJQClass();
    ~ZJQClass() override;

    /** The model lock (recursive). */
    const juce::CriticalSection& getLock() const noexcept { return modelLock; }

    //==============================================================================
    /** Fills the bank of object type 138 (programs), 155 (setups) or 156
        (effect chains) and indexes it. The bank file in the bank folder is
        used when it exists, is not a folder and is not empty, whatever it
        holds (a file that is not a bank gives a bank without records);
        otherwise the factory bank is taken. Any other type changes nothing.
        A second call for a type reloads it whole. */
    void loadBank (int objectType);

    /** Loads the programs, setups and effect chains as loadBank() does; the
        bank files that take time to read are read side by side. */
    void loadBanks();

    /** Marks this model as one whose owner writes its changed and missing
        bank files when it goes (the engine's does), as
        BankFiles::writeAtShutDown decides. */
    void writesBankFilesWhenItGoes();

    /** The folder of the bank files (default: the user's "Vantic Tamro"
        folder). The engine sets it; tests use a temporary folder. */
    void setBankFolder (const juce::File& folder);
    juce::File getBankFolder() const;

    /** "O_ProgramData.dat", "O_SetupData.dat", "O_FX_Chain_Data.dat" for 138,
        155, 156; nullptr for any other type. */
    static const char* bankFileName (int objectType) noexcept;

    /** The bank file of a type in a folder; juce::File() for a type without
        a bank file. */
    static juce::File bankFileFor (const juce::File& folder, int objectType);

    /** The RecordBank that keeps objects of a type: the three banks and the
        eight (never built) stores; nullptr for 151 and unknown types. */
    RecordBank* bankForType (int objectType) noexcept;
    const RecordBank* bankForType (int objectType) const noexcept;

    //==============================================================================
    /** The display text of a value in a display format (value formatting). */
    juce::String formatValue (int formatCode, int value) const;

private:
    // Declared first: it outlives every object that holds a pointer to it.
    juce::CriticalSection modelLock;
    juce::File bankFolder;

public:
    //==============================================================================
    /** Element c is the program edit object of MIDI channel c. */
    juce::OwnedArray<ObjProgramEditClass> programEdits;

    std::unique_ptr<FIFO_Class> transferReceiver;
    std::unique_ptr<ObjProgramBankClass> programBank;
    std::unique_ptr<ObjSetupBankClass> setupBank;
    std::unique_ptr<ObjMultiClass> multi;
    std::unique_ptr<ObjFXChainClass> fxChainBank;
    std::unique_ptr<ObjMasterClass> master;

    ObjKeyMapClass keymaps;
    ObjArpClass arpPatterns;
    ObjPatIntClass intonationTables;
    ObjPatShiftClass shiftPatterns;
    ObjPatVelClass velocityPatterns;
    ObjAlgClass algorithms;
    ObjSampleClass samples;
    ObjSongClass songs;

    ParDes parDes;

    /** 1 Program mode (at start), 2 Multi mode: the mode last chosen through
        the plug-in. Written by the processor and the editor; nothing in the
        model reads it. */
    std::atomic<int> instrumentMode { 1 };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZJQClass)
};
