/*
 * Construction is defaulted; destruction explicitly empties the bank and resets the block.
 */
#include "model/ObjPatIntClass.h"

ObjPatIntClass::ObjPatIntClass() = default;

ObjPatIntClass::~ObjPatIntClass()
{
    bank.clear();
    block.reset();
}
