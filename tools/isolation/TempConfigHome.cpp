// Linked into processes that construct the processor outside a real host (the
// LV2 manifest step of the build, the tests, the benchmarks): before main runs,
// XDG_CONFIG_HOME points at a fresh temporary folder, removed at exit, so such a
// process never reads or writes the user's own "Vantic Tamro" folder.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
std::string& tempConfigHome()
{
    static std::string path;
    return path;
}

void removeTempConfigHome()
{
    std::error_code ignored;
    if (! tempConfigHome().empty())
        std::filesystem::remove_all (tempConfigHome(), ignored);
}

__attribute__ ((constructor)) void useTempConfigHome()
{
    const char* tmp = std::getenv ("TMPDIR");
    std::string pattern = std::string (tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/tamro-config.XXXXXX";

    if (mkdtemp (pattern.data()) == nullptr)
        std::abort(); // never fall back to the user's real folder

    tempConfigHome() = pattern;
    setenv ("XDG_CONFIG_HOME", pattern.c_str(), 1);
    std::atexit (removeTempConfigHome);
}
} // namespace
