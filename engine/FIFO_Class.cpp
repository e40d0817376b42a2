/*
 * Defines the defaulted constructor and destructor of this hidden component and change
 * broadcaster.
 */
#include "engine/FIFO_Class.h"

FIFO_Class::FIFO_Class() = default;

FIFO_Class::~FIFO_Class() = default;
