/*
 * Construction is defaulted; destruction explicitly empties the bank and resets the block.
 */
#include "model/ObjPatVelClass.h"

ObjPatVelClass::ObjPatVelClass() = default;

ObjPatVelClass::~ObjPatVelClass()
{
    bank.clear();
    block.reset();
}
