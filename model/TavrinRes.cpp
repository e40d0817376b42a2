/*
 * Defaulted constructor and destructor of an empty placeholder component.
 */
#include "model/TavrinRes.h"

TavrinRes::TavrinRes() = default;

TavrinRes::~TavrinRes() = default;
