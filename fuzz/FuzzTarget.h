#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/** A fuzz target takes any bytes and checks what the code under test must
    keep for every input; a broken property stops the program.

    Built with libFuzzer (TAMRO_LIBFUZZER), each target file is a fuzzer of
    its own. Otherwise every target registers itself, with its seeds, in the
    replay program, which runs it over its seeds and over mutations of them
    drawn from a fixed seed, so any compiler's build runs every target. */
namespace FuzzTarget
{
using Bytes = std::vector<uint8_t>;
using Run = void (*) (const uint8_t* data, size_t size);
using Seeds = std::vector<Bytes> (*)();

struct Entry
{
    const char* name;
    Run run;
    Seeds seeds;
};

std::vector<Entry>& registry();

struct Registrar
{
    Registrar (const char* name, Run run, Seeds seeds);
};

[[noreturn]] void fail (const char* condition, const char* file, int line);
} // namespace FuzzTarget

/** A property of every input: prints the condition and aborts when false,
    in every build type (the sanitizers and libFuzzer take the abort as a
    finding). */
#define FUZZ_CHECK(condition) ((condition) ? (void) 0 : FuzzTarget::fail (#condition, __FILE__, __LINE__))

#if TAMRO_LIBFUZZER
#define TAMRO_FUZZ_TARGET(name, seedFunction)                                        \
    static void fuzzRun_##name (const uint8_t*, size_t);                             \
    [[maybe_unused]] static const FuzzTarget::Seeds fuzzSeeds_##name = seedFunction; \
    extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)         \
    {                                                                                \
        fuzzRun_##name (data, size);                                                 \
        return 0;                                                                    \
    }                                                                                \
    static void fuzzRun_##name (const uint8_t* data, size_t size)
#else
#define TAMRO_FUZZ_TARGET(name, seedFunction)                                                      \
    static void fuzzRun_##name (const uint8_t*, size_t);                                           \
    static const FuzzTarget::Registrar fuzzRegistrar_##name (#name, fuzzRun_##name, seedFunction); \
    static void fuzzRun_##name (const uint8_t* data, size_t size)
#endif
