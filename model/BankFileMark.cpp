#include "model/BankFileMark.h"

#if JUCE_LINUX
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

#if JUCE_LINUX
namespace
{
constexpr const char* attributeName = "user.vantic.tamro.bank";
constexpr juce::int64 settleSeconds = 2;

std::string markText (const std::string& bankName, const BankFileMark::Stamp& stamp)
{
    return bankName + ";" + std::to_string (stamp.size) + ";" + std::to_string (stamp.seconds) + "."
           + std::to_string (stamp.nanoseconds);
}

/** The file opened for reading its attributes; the mark is read and written
    through the one descriptor whose version was checked, so a file put in
    place meanwhile is never marked by mistake. */
class OpenFile
{
public:
    explicit OpenFile (const juce::File& file)
        : descriptor (::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC))
    {
    }

    ~OpenFile()
    {
        if (descriptor >= 0)
            ::close (descriptor);
    }

    BankFileMark::Stamp stamp() const
    {
        struct stat info;

        if (descriptor < 0 || ::fstat (descriptor, &info) != 0 || ! S_ISREG (info.st_mode))
            return {};

        return { (juce::int64) info.st_size, (juce::int64) info.st_mtim.tv_sec, (long) info.st_mtim.tv_nsec };
    }

    const int descriptor;

    JUCE_DECLARE_NON_COPYABLE (OpenFile)
};
} // namespace
#endif

bool BankFileMark::Stamp::operator== (const Stamp& other) const noexcept
{
    return size == other.size && seconds == other.seconds && nanoseconds == other.nanoseconds;
}

#if JUCE_LINUX
BankFileMark::Stamp BankFileMark::stampOf (const juce::File& file)
{
    return OpenFile (file).stamp();
}

bool BankFileMark::set (const juce::File& file, const std::string& bankName, const Stamp& verified)
{
    // File times move in ticks of the system clock, and a write in the tick
    // of the one before leaves the time as it was: a file changed in the
    // last seconds is left for a later start to mark.
    if (! verified.isValid() || verified.seconds + settleSeconds > (juce::int64) std::time (nullptr))
        return false;

    const OpenFile open (file);

    if (! (open.stamp() == verified))
        return false;

    const auto text = markText (bankName, verified);
    return ::fsetxattr (open.descriptor, attributeName, text.data(), text.size(), 0) == 0;
}

bool BankFileMark::isSet (const juce::File& file, const std::string& bankName)
{
    const OpenFile open (file);
    const auto stamp = open.stamp();

    if (! stamp.isValid())
        return false;

    // One byte more than the mark wanted, so that a longer one never passes.
    const auto expected = markText (bankName, stamp);
    std::string found (expected.size() + 1, '\0');
    const auto length = ::fgetxattr (open.descriptor, attributeName, found.data(), found.size());

    return length == (ssize_t) expected.size() && found.compare (0, expected.size(), expected) == 0;
}
#else
BankFileMark::Stamp BankFileMark::stampOf (const juce::File&)
{
    return {};
}

bool BankFileMark::set (const juce::File&, const std::string&, const Stamp&)
{
    return false;
}

bool BankFileMark::isSet (const juce::File&, const std::string&)
{
    return false;
}
#endif
