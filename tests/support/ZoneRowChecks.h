#pragma once

#include "pages/ZonesArray.h"

#include <gtest/gtest.h>

/** A zone row's program and keys, in its number fields and on its key strip
    alike: the strip must never tell another range than the fields. */
inline void expectZoneRowShows (ZonesArray::Row& row, int program, int low, int high)
{
    EXPECT_EQ (row.programAssign.value, program);
    EXPECT_EQ (row.keyLow.value, low);
    EXPECT_EQ (row.keyHigh.value, high);
    EXPECT_EQ (row.strip.lowKey, low);
    EXPECT_EQ (row.strip.highKey, high);
}
