#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

/** The plug-in binaries under test: those this program was built beside,
    unless the environment names others. A sanitizer build runs the plain
    build's host, whose own copy of JUCE is no code under test, against its
    own checked plug-ins. */
namespace BuiltPlugins
{
inline juce::File binary (const char* environmentName, const char* builtBeside)
{
    const char* named = std::getenv (environmentName);
    return juce::File (named != nullptr && juce::File::isAbsolutePath (named) ? named : builtBeside);
}

inline juce::File vst3() { return binary ("TAMRO_VST3_BINARY", TAMRO_VST3_BINARY); }
inline juce::File lv2() { return binary ("TAMRO_LV2_BINARY", TAMRO_LV2_BINARY); }
inline juce::File variantVst3() { return binary ("TAMRO_VARIANT_VST3_BINARY", TAMRO_VARIANT_VST3_BINARY); }
inline juce::File variantLv2() { return binary ("TAMRO_VARIANT_LV2_BINARY", TAMRO_VARIANT_LV2_BINARY); }
} // namespace BuiltPlugins
