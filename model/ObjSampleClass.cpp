/*
 * Construction is defaulted; destruction explicitly empties the bank and resets the block.
 */
#include "model/ObjSampleClass.h"

ObjSampleClass::ObjSampleClass() = default;

ObjSampleClass::~ObjSampleClass()
{
    bank.clear();
    block.reset();
}
