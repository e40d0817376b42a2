/*
 * Default construction; the destructor empties the never-built bank and releases the block.
 */
#include "model/ObjArpClass.h"

ObjArpClass::ObjArpClass() = default;

ObjArpClass::~ObjArpClass()
{
    bank.clear();
    block.reset();
}
