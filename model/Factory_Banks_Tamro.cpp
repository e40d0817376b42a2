/*
 * Gives the built-in program bank and effect-chain bank from tamro::factory in two ways: static
 * getters return each size and a pointer into the constant data, and the append members copy those
 * same bytes onto the end of a caller's block. The component draws only a white fill and lays out
 * nothing.
 */
#include "model/Factory_Banks_Tamro.h"

#include "FactoryBankData.h"

Factory_Banks_Tamro::Factory_Banks_Tamro() = default;

Factory_Banks_Tamro::~Factory_Banks_Tamro() = default;

void Factory_Banks_Tamro::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);
}

void Factory_Banks_Tamro::resized()
{
}

size_t Factory_Banks_Tamro::getProgramBankSize() noexcept
{
    return tamro::factory::programBank.size;
}

const juce::uint8* Factory_Banks_Tamro::getProgramBankData() noexcept
{
    return tamro::factory::programBank.data;
}

size_t Factory_Banks_Tamro::getFxChainBankSize() noexcept
{
    return tamro::factory::fxChainBank.size;
}

const juce::uint8* Factory_Banks_Tamro::getFxChainBankData() noexcept
{
    return tamro::factory::fxChainBank.data;
}

size_t Factory_Banks_Tamro::appendProgramBank (juce::MemoryBlock& dest) const
{
    dest.append (tamro::factory::programBank.data, tamro::factory::programBank.size);
    // Reports the size the bank declares rather than measuring how much dest grew.
    return tamro::factory::programBank.size;
}

size_t Factory_Banks_Tamro::appendFxChainBank (juce::MemoryBlock& dest) const
{
    dest.append (tamro::factory::fxChainBank.data, tamro::factory::fxChainBank.size);
    return tamro::factory::fxChainBank.size;
}
