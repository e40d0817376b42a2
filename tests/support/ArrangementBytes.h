#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/** Arrangement records and chunks written byte by byte from the stored
    layout, independently of the plug-in's own code, so tests can compare
    what the plug-in produces against them. */
namespace ArrangementBytes
{
using Bytes = std::vector<uint8_t>;

struct Arrangement
{
    std::string name; // padded with spaces to 24 bytes
    std::array<int, 16> programs {};
    int multi = 0;
    int playingMode = 0;
    int aux1Override = 0;
    int aux1OverrideOn = 0;
    int aux1OverrideMod = 0;
    int aux2Override = 0;
    int aux2OverrideOn = 0;
    int aux2OverrideMod = 0;
};

/** The carried bytes every built-in arrangement holds (offset, value). */
const std::vector<std::pair<size_t, uint8_t>>& factoryCarriedBytes();

/** 300 bytes: the arrangement's fields, then bytes 67-299 zero or, with
    factoryCarried, the built-in arrangements' carried bytes. */
Bytes record (const Arrangement& arrangement, bool factoryCarried);

/** The three built-in examples and the blank arrangement, written out. */
Arrangement edm();
Arrangement hipHop();
Arrangement rock();
Arrangement blank();

/** "TamroPluginSettings" "Version100" followed by the record. */
Bytes arrangementChunk (const Bytes& record);

/** "Tamro_Plugin_Bank" followed by a version part and the bank bytes. */
Bytes bankChunk (const Bytes& bank, const std::string& version = "Version100");

Bytes bytesOf (const juce::MemoryBlock& block);
juce::MemoryBlock blockOf (const Bytes& bytes);

/** The bytes in a heap block of exactly their size, so that the sanitiser
    build reports any read past their end (a vector may hold spare room). */
std::unique_ptr<uint8_t[]> exactCopy (const Bytes& bytes);

/** A record-sized block of bytes that differ from position to position and
    from seed to seed. */
Bytes pattern (size_t numBytes, int seed);

// --- Arrangement library files -------------------------------------------

/** A library entry as the librarian makes it: the name's bytes, zeros up to
    byte 300, then the payload. */
Bytes libraryEntry (const std::string& name, const Bytes& payload);

/** The built-in default library: count 3, then EDM, Hip Hop and Rock, each
    with the length field 75 04 and eight zeros, and as payload the older
    header "VeyraPluginSettingsVersion100" followed by the factory record
    whose 24 name bytes are '-'. */
Bytes defaultLibrary();
} // namespace ArrangementBytes

//==============================================================================
// VST program and bank files, written from their published layouts.
namespace ArrangementBytes
{
/** A program file (389 bytes): "CcnK", 381, "FPCh", 1, "Tmro", 0x00010000,
    2314, a 28-byte program name (the given 23 characters space-padded, a
    space, four zero bytes), 329, then the arrangement chunk of the record. */
Bytes vstProgramFile (const std::string& programName, const Bytes& record);

/** The program file of the EDM example, byte for byte as listed: header
    bytes, "EDM" + 21 spaces + four zeros, 00 00 01 49, then the chunk. */
Bytes vstEdmProgramFile();

/** A bank file (19,387 bytes): "CcnK", 19,379, "FBCh", 1, "Tmro",
    0x00010000, 64, 128 zero bytes, 19,227, then the bank chunk of the 64
    records. */
Bytes vstBankFile (const Bytes& records);

/** The 64 records of a new bank: EDM, Hip Hop, Rock, then 61 blanks. */
Bytes vstFactoryRecords();
} // namespace ArrangementBytes
