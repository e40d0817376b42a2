#include "AllocationCounter.h"

// The one replacement of the global operator new and delete in a test program
// whose tests count heap allocations. It is linked only into such programs:
// elsewhere the sanitizers' own operator new keeps checking that every delete
// matches its new.
TAMRO_COUNT_HEAP_ALLOCATIONS()
