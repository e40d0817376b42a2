/*
 * Builds the first-start bank by copying each factory example's record into consecutive 300-byte
 * slots from index 0, then the blank record into every remaining slot up to 64.
 */
#include "engine/ArrangementBank.h"

#include "engine/FactoryArrangement.h"

juce::MemoryBlock ArrangementBank::factoryFill()
{
    juce::MemoryBlock bank (size);
    int index = 0;

    for (const auto& example : FactoryArrangement::examples())
        bank.copyFrom (example.record().getData(), (int) offsetOf (index++), ArrangementRecord::size);

    const auto blank = FactoryArrangement::blank().record();

    // The blank record is built once and copied into each slot that is left.
    while (index < numRecords)
        bank.copyFrom (blank.getData(), (int) offsetOf (index++), ArrangementRecord::size);

    jassert (bank.getSize() == size);
    return bank;
}
