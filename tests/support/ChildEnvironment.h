/*
 * Builds a null-terminated envp array from this process's environ. It leaves out every variable
 * named in dropped or in set, then appends each pair in set as NAME=value, so each set variable
 * appears exactly once, with the given value.
 */
#pragma once

#include <unistd.h> // environ

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

/** This process's environment for a child started with posix_spawn: every
    variable but those named, and then those given. */
class ChildEnvironment
{
public:
    ChildEnvironment (const std::vector<std::string>& dropped, const std::vector<std::pair<std::string, std::string>>& set)
    {
        const auto isDropped = [&dropped, &set] (const std::string& entry)
        {
            // Matches the "NAME=" prefix, so dropping PATH does not also drop PATHEXT.
            const auto named = [&entry] (const std::string& name)
            { return entry.rfind (name + "=", 0) == 0; };

            return std::any_of (dropped.begin(), dropped.end(), named)
                   || std::any_of (set.begin(), set.end(), [&named] (const auto& variable)
                                   { return named (variable.first); });
        };

        for (auto** variable = environ; *variable != nullptr; ++variable)
            if (! isDropped (*variable))
                variables.emplace_back (*variable);

        for (const auto& [name, value] : set)
            variables.push_back (name + "=" + value);

        // Pointers are taken only after variables has stopped growing, since growth could move the
        // strings' characters and leave earlier pointers dangling.
        for (auto& variable : variables)
            pointers.push_back (variable.data());

        // The terminating null that posix_spawn's envp requires.
        pointers.push_back (nullptr);
    }

    ChildEnvironment (const ChildEnvironment&) = delete;
    ChildEnvironment& operator= (const ChildEnvironment&) = delete;

    /** As posix_spawn's envp, while this lives. */
    char** get() noexcept { return pointers.data(); }

private:
    std::vector<std::string> variables;
    std::vector<char*> pointers;
};
