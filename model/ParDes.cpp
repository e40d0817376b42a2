/*
 * Both the constructor and destructor are defaulted; the component keeps no state.
 */
#include "model/ParDes.h"

ParDes::ParDes() = default;

ParDes::~ParDes() = default;
