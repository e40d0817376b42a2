#include "model/Factory_Banks_Tamro.h"

#include "model/FactoryBankInflater.h"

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

size_t Factory_Banks_Tamro::getFxChainBankSize() noexcept
{
    return tamro::factory::fxChainBank.size;
}

size_t Factory_Banks_Tamro::appendProgramBank (juce::MemoryBlock& dest) const
{
    return appendInflatedFactoryBank (tamro::factory::programBank, dest);
}

size_t Factory_Banks_Tamro::appendFxChainBank (juce::MemoryBlock& dest) const
{
    return appendInflatedFactoryBank (tamro::factory::fxChainBank, dest);
}
