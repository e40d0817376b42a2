/*
 * Default constructor and destructor for the change-signalling component.
 */
#include "engine/HandlerComp.h"

HandlerComp::HandlerComp() = default;

HandlerComp::~HandlerComp() = default;
