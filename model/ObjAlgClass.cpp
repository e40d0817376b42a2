/*
 * Default construction; the destructor empties the bank and releases the block.
 */
#include "model/ObjAlgClass.h"

ObjAlgClass::ObjAlgClass() = default;

ObjAlgClass::~ObjAlgClass()
{
    bank.clear();
    block.reset();
}
