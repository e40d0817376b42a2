/*
 * Gives piece A of the factory setup bank, held in tamro::factory::setupPieceA, as a static size
 * and pointer and as a copy appended to a caller's block; joined with piece B it forms the setup
 * bank. The component only paints white.
 */
#include "model/Factory_Multi_A_Tamro.h"

#include "FactoryBankData.h"

Factory_Multi_A_Tamro::Factory_Multi_A_Tamro() = default;

Factory_Multi_A_Tamro::~Factory_Multi_A_Tamro() = default;

void Factory_Multi_A_Tamro::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);
}

void Factory_Multi_A_Tamro::resized()
{
}

size_t Factory_Multi_A_Tamro::getPieceSize() noexcept
{
    return tamro::factory::setupPieceA.size;
}

const juce::uint8* Factory_Multi_A_Tamro::getPieceData() noexcept
{
    return tamro::factory::setupPieceA.data;
}

size_t Factory_Multi_A_Tamro::appendPiece (juce::MemoryBlock& dest) const
{
    dest.append (tamro::factory::setupPieceA.data, tamro::factory::setupPieceA.size);
    return tamro::factory::setupPieceA.size;
}
