#include "model/ObjKeyMapClass.h"

ObjKeyMapClass::ObjKeyMapClass() = default;

ObjKeyMapClass::~ObjKeyMapClass()
{
    bank.clear();
    block.reset();
}
