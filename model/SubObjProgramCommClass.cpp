/*
 * Defaulted constructor and destructor for the empty common part of program edit objects.
 */
#include "model/SubObjProgramCommClass.h"

SubObjProgramCommClass::SubObjProgramCommClass() = default;

SubObjProgramCommClass::~SubObjProgramCommClass() = default;
