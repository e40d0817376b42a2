/*
 * Construction is defaulted; destruction explicitly empties the bank and resets the block.
 */
#include "model/ObjSongClass.h"

ObjSongClass::ObjSongClass() = default;

ObjSongClass::~ObjSongClass()
{
    bank.clear();
    block.reset();
}
