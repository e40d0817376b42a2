/*
 * Decides which host runs the plug-in by matching its executable's path against an ordered table
 * of substrings, and keeps that answer for the whole process. recognise walks the rules in table
 * order. For each rule it searches the full path or only the file name, with or without regard to
 * letter case, and returns the first rule's host. hostOfProcess wraps recognise in a
 * function-local static, so only the executable given on the first call is ever examined.
 */
#include "engine/HostDetection.h"

namespace
{
// Which part of the executable's path a rule searches.
enum class Where
{
    fullPath,
    fileName
};

// Whether a rule's substring must match letter case exactly.
enum class Case
{
    ignored,
    counts
};

struct HostRule
{
    const char* text;
    Where where;
    Case caseMode;
    HostDetection::Host host;
};

using Host = HostDetection::Host;

// Tested in order; the first match decides.
const HostRule hostRules[] = {
    { "Live 6.", Where::fullPath, Case::ignored, Host::live6 },
    { "Live 7.", Where::fullPath, Case::ignored, Host::live7 },
    { "Live 8.", Where::fullPath, Case::ignored, Host::live8 },
    { "Live", Where::fileName, Case::ignored, Host::live },
    { "Adobe Premiere", Where::fileName, Case::ignored, Host::adobePremiere },
    { "Logic", Where::fileName, Case::counts, Host::logic },
    { "Pro Tools", Where::fileName, Case::ignored, Host::proTools },
    { "Cubase 4", Where::fileName, Case::ignored, Host::cubase4 },
    { "Cubase 5", Where::fileName, Case::ignored, Host::cubase5 },
    { "Cubase 6", Where::fileName, Case::ignored, Host::cubase6 },
    { "Cubase 7", Where::fileName, Case::ignored, Host::cubase7 },
    { "Cubase", Where::fileName, Case::ignored, Host::cubase },
    { "Wavelab 7", Where::fullPath, Case::ignored, Host::wavelab7 },
    { "Wavelab", Where::fileName, Case::ignored, Host::wavelab },
    { "WaveBurner", Where::fileName, Case::ignored, Host::waveBurner },
    { "Digital Performer", Where::fileName, Case::counts, Host::digitalPerformer },
    { "reaper", Where::fileName, Case::ignored, Host::reaper },
    { "Studio One", Where::fullPath, Case::ignored, Host::studioOne },
};

} // namespace

HostDetection::Host HostDetection::recognise (const juce::File& executable)
{
    const auto fullPath = executable.getFullPathName();
    const auto fileName = executable.getFileName();

    for (const auto& rule : hostRules)
    {
        // The full-path version rules come first, so a path such as a folder "Live 8.2" holding a
        // file named "Logic" yields live8 before the Logic rule is reached.
        const auto& subject = rule.where == Where::fullPath ? fullPath : fileName;
        // With Case::counts the test is contains, so a file name with "logic" in lower case does
        // not match the Logic rule.
        const bool found = rule.caseMode == Case::counts ? subject.contains (rule.text)
                                                         : subject.containsIgnoreCase (rule.text);
        if (found)
            return rule.host;
    }

    return Host::none;
}

HostDetection::Host HostDetection::hostOfProcess (const juce::File& executable)
{
    // A function-local static is initialised exactly once, even when several
    // plug-in instances start on different threads at the same time.
    static const Host host = recognise (executable);
    return host;
}

HostDetection::Host HostDetection::hostOfProcess()
{
    // The operating system's path is fetched on every call, but only the path passed on the first
    // call decides the result.
    return hostOfProcess (juce::File::getSpecialLocation (juce::File::hostApplicationPath));
}
