/*
 * Checks that objectTypeName names only the codes 138, 155 and 156 and returns an empty string for
 * every other code tried, including zero, a negative and a large value.
 */
#include "engine/ObjectTypeName.h"

#include <gtest/gtest.h>

TEST (ObjectTypeName, NamesTheThreeReceivedTypesOnly)
{
    struct Case
    {
        int type;
        const char* name;
    };

    const Case cases[] = {
        { 138, "Programs" },
        { 155, "Multi" },
        { 156, "FX Chains" },
        { 168, "" },
        { 103, "" },
        { 112, "" },
        { 133, "" },
        { 149, "" },
        { 151, "" },
        { 158, "" },
        { 163, "" },
        { 164, "" },
        { 0, "" },
        { -138, "" },
        { 2012, "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (objectTypeName (c.type), juce::String (c.name)) << c.type;
}
