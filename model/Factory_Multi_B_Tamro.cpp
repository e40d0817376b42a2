/*
 * Gives piece B of the factory setup bank, held in tamro::factory::setupPieceB, as a static size
 * and pointer and as a copy appended to a caller's block, to follow piece A directly. The
 * component only paints white.
 */
#include "model/Factory_Multi_B_Tamro.h"

#include "FactoryBankData.h"

Factory_Multi_B_Tamro::Factory_Multi_B_Tamro() = default;

Factory_Multi_B_Tamro::~Factory_Multi_B_Tamro() = default;

void Factory_Multi_B_Tamro::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);
}

void Factory_Multi_B_Tamro::resized()
{
}

size_t Factory_Multi_B_Tamro::getPieceSize() noexcept
{
    return tamro::factory::setupPieceB.size;
}

const juce::uint8* Factory_Multi_B_Tamro::getPieceData() noexcept
{
    return tamro::factory::setupPieceB.data;
}

size_t Factory_Multi_B_Tamro::appendPiece (juce::MemoryBlock& dest) const
{
    dest.append (tamro::factory::setupPieceB.data, tamro::factory::setupPieceB.size);
    return tamro::factory::setupPieceB.size;
}
