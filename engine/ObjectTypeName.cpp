/*
 * Maps the three bank object types to their dialog names through a small table searched in order.
 */
#include "engine/ObjectTypeName.h"

#include "model/ObjectType.h"

namespace
{
struct TypeName
{
    ObjectType type;
    const char* name;
};

constexpr TypeName typeNames[] = {
    { ObjectType::Program, "Programs" },
    { ObjectType::Setup, "Multi" },
    { ObjectType::FxChain, "FX Chains" },
};
} // namespace

juce::String objectTypeName (int objectType)
{
    // Each entry's type is compared through its integer form with the argument.
    for (const auto& entry : typeNames)
        if (toInt (entry.type) == objectType)
            return entry.name;

    return {};
}
