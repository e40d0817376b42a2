/*
 * Construction is defaulted; destruction explicitly empties the bank and resets the block.
 */
#include "model/ObjPatShiftClass.h"

ObjPatShiftClass::ObjPatShiftClass() = default;

ObjPatShiftClass::~ObjPatShiftClass()
{
    bank.clear();
    block.reset();
}
