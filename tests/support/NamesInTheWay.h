#pragma once

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <system_error>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

/** Binds a UNIX socket under the file's name, as a program listening there
    leaves one: even root cannot open it (ENXIO), and juce::File takes it for
    a folder. */
inline void bindSocketAt (const juce::File& file)
{
    const auto path = file.getFullPathName().toStdString();
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    ASSERT_LT (path.size(), sizeof (address.sun_path)) << "a temporary folder too deep for a socket";
    std::memcpy (address.sun_path, path.c_str(), path.size() + 1);

    const auto socket = ::socket (AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE (socket, 0);
    const auto bound = ::bind (socket, reinterpret_cast<const sockaddr*> (&address), sizeof (address));
    ::close (socket);
    ASSERT_EQ (bound, 0) << std::strerror (errno);
}

/** Deletes a folder with everything in it, sockets too: juce::File, which
    takes a socket for a folder, cannot delete one. */
inline void removeFolderWithSockets (const juce::File& folder)
{
    std::error_code ignored;
    std::filesystem::remove_all (folder.getFullPathName().toStdString(), ignored);
}

/** Something other than a file under a name that a file is meant to take,
    and what the name is left as. */
struct NameInTheWay
{
    const char* what;
    /** Puts it under the name; a link leads to the folder given. */
    std::function<void (const juce::File& name, const juce::File& linkedFolder)> putUnder;
    std::filesystem::file_type left;
};

/** A folder, a socket and a link to a folder: what juce::File takes for a
    folder. */
inline std::vector<NameInTheWay> namesInTheWay()
{
    return {
        { "a folder", [] (const juce::File& name, const juce::File&)
          { ASSERT_TRUE (name.createDirectory().wasOk()); },
          std::filesystem::file_type::directory },
        { "a socket", [] (const juce::File& name, const juce::File&)
          { bindSocketAt (name); },
          std::filesystem::file_type::socket },
        { "a link to a folder", [] (const juce::File& name, const juce::File& linkedFolder)
          { ASSERT_TRUE (linkedFolder.createSymbolicLink (name, true)); },
          std::filesystem::file_type::symlink },
    };
}
