// What a host pays to scan and load the plug-in, measured through JUCE's own
// hosting classes beside a do-nothing plug-in of the same shape. Run as
//     tamro_host_tests --host-bench [Google Benchmark flags]
// Each repetition runs one child process of this program, in its own fresh
// configuration folder (the plug-in's files missing, as on a first start).
// A HostScan child scans the bundle as a host does at its start, often for
// every plug-in of the machine (for a VST3 the bundle is loaded and one
// processor made and let go). A HostLoad child loads eight instances from a
// description scanned once beforehand, as a host does from its plug-in list.
// The FilesPresent runs start from the files that earlier children left and
// read, some seconds before, as every later start of a host does. At the end a table gives the medians of
// the five children beside the do-nothing plug-in's, and their ratios.
//
// To profile one child:
//     perf record -g tamro_host_tests --host-bench-scan-child Tessarin/VST3 [CONFIG_FOLDER]
// or
//     tamro_host_tests --host-bench-scan DIR
//     perf record -g tamro_host_tests --host-bench-child DIR/TessarinVST3.xml BUNDLE_PARENT [CONFIG_FOLDER]
#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace
{
constexpr int numInstances = 8;

struct Subject
{
    const char* name;
    bool isVst3;
    const char* binary;

    /** The variable that names another binary of ours to measure in its
        place (another build's), as for the host tests; nullptr for the
        blank plug-in. */
    const char* environmentName;
};

const Subject subjects[] = {
    { "Tessarin/VST3", true, TAMRO_VST3_BINARY, "TAMRO_VST3_BINARY" },
    { "Tessarin/LV2", false, TAMRO_LV2_BINARY, "TAMRO_LV2_BINARY" },
    { "Null/VST3", true, TAMRO_NULL_VST3_BINARY, nullptr },
    { "Null/LV2", false, TAMRO_NULL_LV2_BINARY, nullptr },
};

std::unique_ptr<juce::AudioPluginFormat> formatFor (bool isVst3)
{
    if (isVst3)
        return std::make_unique<juce::VST3PluginFormat>();

    return std::make_unique<juce::LV2PluginFormat>();
}

/** .../X.vst3/Contents/x86_64-linux/X.so, or .../X.lv2/X.so. */
juce::File bundleOf (const Subject& subject)
{
    const char* named = subject.environmentName != nullptr ? std::getenv (subject.environmentName) : nullptr;
    const juce::File binary (named != nullptr && juce::File::isAbsolutePath (named) ? named : subject.binary);
    return subject.isVst3 ? binary.getParentDirectory().getParentDirectory().getParentDirectory()
                          : binary.getParentDirectory();
}

/** The plug-in's description as a host's scan finds it, or none. */
std::unique_ptr<juce::PluginDescription> scan (const Subject& subject)
{
    auto format = formatFor (subject.isVst3);
    const auto bundle = bundleOf (subject);
    juce::OwnedArray<juce::PluginDescription> found;

    if (subject.isVst3)
        format->findAllTypesForFile (found, bundle.getFullPathName());
    else
        for (const auto& id : format->searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()), true, false))
            if (id.isNotEmpty())
                format->findAllTypesForFile (found, id);

    // Other LV2 bundles may sit in the same folder.
    for (auto* description : found)
        if (description->fileOrIdentifier.isNotEmpty()
            && (subject.isVst3 || description->name == (juce::String (subject.name).startsWith ("Null") ? "Tessarin Null" : "Tessarin VST")))
            return std::make_unique<juce::PluginDescription> (*description);

    return nullptr;
}

juce::File descriptionFileOf (const juce::File& folder, const Subject& subject)
{
    return folder.getChildFile (juce::File::createLegalFileName (subject.name) + ".xml");
}

double msSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
}

/** The processor time this process has used so far, on all its threads, in
    milliseconds: what a child did, whatever else the machine ran meanwhile. */
double cpuMs()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    const auto ms = [] (const timeval& t)
    { return (double) t.tv_sec * 1000.0 + (double) t.tv_usec / 1000.0; };
    return ms (usage.ru_utime) + ms (usage.ru_stime);
}

/** Resident memory of this process in bytes. */
double residentBytes()
{
    std::ifstream statm ("/proc/self/statm");
    double pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (double) juce::SystemStats::getPageSize();
}

/** The child: loads numInstances instances, then destroys them, and prints
    what each step took. */
int runChild (const juce::String& descriptionFile, const juce::String& searchFolder, const char* configFolder)
{
    // Before anything reads it: the plug-in's files live there.
    if (configFolder != nullptr)
        setenv ("XDG_CONFIG_HOME", configFolder, 1);

    const juce::ScopedJuceInitialiser_GUI juce;

    auto xml = juce::parseXML (juce::File (descriptionFile));
    juce::PluginDescription description;
    if (xml == nullptr || ! description.loadFromXml (*xml))
        return 2;

    auto format = formatFor (description.pluginFormatName == "VST3");

    // An LV2 host reads the installed bundles, and the data of the plug-ins
    // in them, once, at its own start (a scan of its plug-in list).
    if (description.pluginFormatName != "VST3")
    {
        format->searchPathsForPlugins (juce::FileSearchPath (searchFolder), true, false);
        juce::OwnedArray<juce::PluginDescription> found;
        format->findAllTypesForFile (found, description.fileOrIdentifier);
    }

    std::vector<std::unique_ptr<juce::AudioPluginInstance>> instances;
    std::vector<double> readyMs;
    double residentAfterFirst = 0.0;
    double firstCpuMs = 0.0;

    for (int i = 0; i < numInstances; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        const auto cpuAtStart = cpuMs();
        juce::String error;
        auto instance = format->createInstanceFromDescription (description, 48000.0, 512, error);
        if (instance == nullptr)
            return 3;

        instance->prepareToPlay (48000.0, 512);
        readyMs.push_back (msSince (start));
        instances.push_back (std::move (instance));

        if (i == 0)
        {
            firstCpuMs = cpuMs() - cpuAtStart;
            residentAfterFirst = residentBytes();
        }
    }

    const auto growthPerInstance = (residentBytes() - residentAfterFirst) / (numInstances - 1);

    // None changed a bank; the files were missing. The last to go writes
    // them, the others leave them to it.
    std::vector<double> destroyMs;
    for (auto& instance : instances)
    {
        const auto start = std::chrono::steady_clock::now();
        instance->releaseResources();
        instance.reset();
        destroyMs.push_back (msSince (start));
    }

    std::printf ("first=%f firstCpu=%f second=%f destroyFirst=%f destroySecond=%f destroyLast=%f growthMB=%f\n",
                 readyMs[0],
                 firstCpuMs,
                 readyMs[1],
                 destroyMs[0],
                 destroyMs[1],
                 destroyMs.back(),
                 growthPerInstance / (1024.0 * 1024.0));
    return 0;
}

/** A scan in a fresh process: what the scan took and what the process holds
    right after it. */
int runScanChild (const juce::String& subjectName, const char* configFolder)
{
    if (configFolder != nullptr)
        setenv ("XDG_CONFIG_HOME", configFolder, 1);

    const auto* subject = std::find_if (std::begin (subjects), std::end (subjects), [&] (const Subject& s)
                                        { return subjectName == s.name; });
    if (subject == std::end (subjects))
        return 2;

    const juce::ScopedJuceInitialiser_GUI juce;

    const auto start = std::chrono::steady_clock::now();
    const auto cpuAtStart = cpuMs();
    const auto description = scan (*subject);
    const auto scanMs = msSince (start);
    const auto scanCpuMs = cpuMs() - cpuAtStart;

    if (description == nullptr)
        return 3;

    std::printf ("scan=%f scanCpu=%f scanResidentMB=%f\n", scanMs, scanCpuMs, residentBytes() / (1024.0 * 1024.0));
    return 0;
}

std::map<juce::String, double> parseFigures (const juce::String& line)
{
    std::map<juce::String, double> figures;

    for (const auto& item : juce::StringArray::fromTokens (line.trim(), " ", {}))
        figures[item.upToFirstOccurrenceOf ("=", false, false)] = item.fromFirstOccurrenceOf ("=", false, false).getDoubleValue();

    return figures;
}

/** Runs this program with the arguments; the figures of the line that
    begins with firstFigure, or an error. */
std::map<juce::String, double> runChildProcess (const juce::StringArray& arguments, const char* firstFigure, size_t numFigures, juce::String& error)
{
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    juce::StringArray args { self.getFullPathName() };
    args.addArray (arguments);

    juce::ChildProcess child;
    if (! child.start (args, juce::ChildProcess::wantStdOut))
    {
        error = "the child did not start";
        return {};
    }

    const auto output = child.readAllProcessOutput();
    auto figures = parseFigures (output.fromFirstOccurrenceOf (firstFigure, true, false).upToFirstOccurrenceOf ("\n", false, false));

    if (child.getExitCode() != 0 || figures.size() != numFigures)
    {
        error = "the child failed: " + output;
        return {};
    }

    return figures;
}

/** A configuration folder of its own for a child that starts with the
    plug-in's files missing, as on a machine's first start: removed when it
    goes. Without one the child would use the caller's folder, and every
    child after the first would find the files the first one left. */
struct FreshConfigFolder
{
    FreshConfigFolder() { folder.createDirectory(); }
    ~FreshConfigFolder() { folder.deleteRecursively(); }

    const juce::File folder = juce::File::createTempFile ("tamro-host-bench-fresh");
};

/** Runs one loading child, in the given configuration folder or else in a
    fresh one; its figures, or an error. */
std::map<juce::String, double> runOneChild (const Subject& subject, const juce::File& descriptionFile, const juce::File& configFolder, juce::String& error)
{
    const FreshConfigFolder fresh;
    juce::StringArray args { "--host-bench-child", descriptionFile.getFullPathName(), bundleOf (subject).getParentDirectory().getFullPathName() };
    args.add ((configFolder != juce::File() ? configFolder : fresh.folder).getFullPathName());
    return runChildProcess (args, "first=", 7, error);
}

/** Every child's figures by benchmark and figure, for the closing table. */
std::map<std::string, std::map<std::string, std::vector<double>>>& samplesTaken()
{
    static std::map<std::string, std::map<std::string, std::vector<double>>> samples;
    return samples;
}

void keepSamples (const std::string& benchmarkName, const std::map<juce::String, double>& figures)
{
    for (const auto& [key, value] : figures)
        samplesTaken()[benchmarkName][key.toStdString()].push_back (value);
}

double median (std::vector<double> values)
{
    if (values.empty())
        return 0.0;

    std::sort (values.begin(), values.end());
    const auto middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

/** Runs one scanning child, in the given configuration folder or else in a
    fresh one; its figures, or an error. */
std::map<juce::String, double> runOneScanChild (const Subject& subject, const juce::File& configFolder, juce::String& error)
{
    const FreshConfigFolder fresh;
    juce::StringArray args { "--host-bench-scan-child", subject.name };
    args.add ((configFolder != juce::File() ? configFolder : fresh.folder).getFullPathName());
    return runChildProcess (args, "scan=", 3, error);
}

/** The configuration folders of later starts, by subject; removed at the
    end of the run. */
std::map<const Subject*, juce::File>& laterStartFolders()
{
    static std::map<const Subject*, juce::File> folders;
    return folders;
}

/** The configuration folder of a later start of a host, for the subject:
    made once, by one loading child that leaves the plug-in's files and, once
    the files have settled (a few seconds, as between two sessions), a second
    that reads them as every later start does. An empty path and an error
    when a child failed. */
juce::File filesOfALaterStart (const Subject& subject, const juce::File& descriptionFile, juce::String& error)
{
    auto& folders = laterStartFolders();

    if (const auto found = folders.find (&subject); found != folders.end())
        return found->second;

    const auto folder = juce::File::createTempFile ("tamro-host-bench");
    folders[&subject] = folder;

    if (! folder.createDirectory() || runOneChild (subject, descriptionFile, folder, error).empty())
        return {};

    juce::Thread::sleep (2500);

    if (runOneChild (subject, descriptionFile, folder, error).empty())
        return {};

    return folder;
}

/** The configuration folder that the benchmark's children start in: none
    when the files are to be missing (each child then makes a fresh one),
    else a later start's. Nothing, with the benchmark skipped, when the first
    children left no files. */
std::optional<juce::File> configFolderOf (benchmark::State& state, const Subject& subject, const juce::File& descriptionFile, bool filesPresent)
{
    if (! filesPresent)
        return juce::File();

    juce::String error;
    const auto folder = filesOfALaterStart (subject, descriptionFile, error);

    if (folder == juce::File())
    {
        state.SkipWithError (("the first children left no files: " + error).toRawUTF8());
        return std::nullopt;
    }

    return folder;
}

void hostScan (benchmark::State& state, const Subject* subject, juce::File descriptionFile, bool filesPresent, std::string benchmarkName)
{
    const auto config = configFolderOf (state, *subject, descriptionFile, filesPresent);

    if (! config)
        return;

    juce::String error;

    for (auto _ : state)
    {
        const auto figures = runOneScanChild (*subject, *config, error);

        if (figures.empty())
        {
            state.SkipWithError (error.toRawUTF8());
            return;
        }

        state.SetIterationTime (figures.at ("scan") / 1000.0);
        state.counters["scanCpu_ms"] = figures.at ("scanCpu");
        state.counters["scanResidentMB"] = figures.at ("scanResidentMB");
        keepSamples (benchmarkName, figures);
    }

    state.SetLabel (subject->name);
}

void hostLoad (benchmark::State& state, const Subject* subject, juce::File descriptionFile, bool filesPresent, std::string benchmarkName)
{
    std::map<juce::String, double> sums;
    int runs = 0;
    const auto config = configFolderOf (state, *subject, descriptionFile, filesPresent);

    if (! config)
        return;

    juce::String error;

    for (auto _ : state)
    {
        const auto figures = runOneChild (*subject, descriptionFile, *config, error);

        if (figures.empty())
        {
            state.SkipWithError (error.toRawUTF8());
            return;
        }

        state.SetIterationTime (figures.at ("first") / 1000.0);

        for (const auto& [key, value] : figures)
            sums[key] += value;
        ++runs;
        keepSamples (benchmarkName, figures);
    }

    for (const auto& [key, value] : sums)
        state.counters[(key + (key == "growthMB" ? "" : "_ms")).toStdString()] = value / runs;

    state.SetLabel (subject->name);
}

/** Scans every subject and writes its description into the folder; the
    files' names are the subjects' names. False when one was not found. */
bool writeDescriptions (const juce::File& folder)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    folder.createDirectory();

    for (const auto& subject : subjects)
    {
        const auto description = scan (subject);
        if (description == nullptr)
        {
            std::fprintf (stderr, "%s: not found by a scan of %s\n", subject.name, bundleOf (subject).getFullPathName().toRawUTF8());
            return false;
        }

        description->createXml()->writeTo (descriptionFileOf (folder, subject));
    }

    return true;
}

/** The medians of every figure, ours beside the do-nothing plug-in's: the
    ratio for times, the difference for memory. */
void printMedians()
{
    struct Row
    {
        const char* family;
        const char* figure;
        const char* caption;
        bool isMemory;
        bool filesPresent;
    };

    // With the files present, ours is set beside the blank one, which has
    // no files.
    const Row rows[] = {
        { "HostScan", "scan", "scan", false, false },
        { "HostScan", "scan", "scan, files present", false, true },
        { "HostScan", "scanCpu", "scan, processor time", false, false },
        { "HostScan", "scanCpu", "scan, processor time, present", false, true },
        { "HostScan", "scanResidentMB", "resident after the scan (MB)", true, false },
        { "HostScan", "scanResidentMB", "resident after the scan, present", true, true },
        { "HostLoad", "first", "first instance ready", false, false },
        { "HostLoad", "first", "first instance ready, files present", false, true },
        { "HostLoad", "firstCpu", "first instance, processor time", false, false },
        { "HostLoad", "firstCpu", "first instance, processor time, present", false, true },
        { "HostLoad", "second", "second instance ready", false, false },
        { "HostLoad", "second", "second instance, files present", false, true },
        { "HostLoad", "destroyFirst", "destroy first", false, false },
        { "HostLoad", "destroySecond", "destroy second", false, false },
        { "HostLoad", "destroyLast", "destroy last", false, false },
        { "HostLoad", "growthMB", "resident growth per instance (MB)", true, false },
    };

    const auto& samples = samplesTaken();
    const auto medianOf = [&] (const std::string& name, const char* figure) -> double
    {
        const auto found = samples.find (name);
        if (found == samples.end() || found->second.count (figure) == 0)
            return -1.0;

        return median (found->second.at (figure));
    };

    std::printf ("\nMedians of the children (ms unless marked), beside the do-nothing plug-in:\n");
    std::printf ("%-40s %10s %10s %9s %10s %10s %9s\n", "", "VST3", "null VST3", "ratio", "LV2", "null LV2", "ratio");

    for (const auto& row : rows)
    {
        std::printf ("%-40s", row.caption);

        for (const auto* format : { "VST3", "LV2" })
        {
            const auto ours = medianOf (std::string (row.family) + "/Tessarin/" + format + (row.filesPresent ? "/FilesPresent" : ""), row.figure);
            const auto blank = medianOf (std::string (row.family) + "/Null/" + format, row.figure);

            if (ours < 0.0 || blank < 0.0)
                std::printf (" %10s %10s %9s", "-", "-", "-");
            else if (row.isMemory)
                std::printf (" %10.2f %10.2f %+8.2f ", ours, blank, ours - blank);
            else
                std::printf (" %10.2f %10.2f %8.2fx", ours, blank, blank > 0.0 ? ours / blank : 0.0);
        }

        std::printf ("\n");
    }
}

int runBenchmarks (int argc, char** argv)
{
    juce::TemporaryFile folder;
    const auto descriptions = folder.getFile();

    if (! writeDescriptions (descriptions))
        return 1;

    const auto add = [] (const std::string& name, auto&&... args)
    {
        benchmark::RegisterBenchmark (name.c_str(), args..., name)
            ->Iterations (1)
            ->Repetitions (5)
            ->UseManualTime()
            ->Unit (benchmark::kMillisecond);
    };

    // Each sample is one start of a host: the figures of one child.
    for (const bool filesPresent : { false, true })
        for (const auto& subject : subjects)
            if (! filesPresent || ! juce::String (subject.name).startsWith ("Null"))
                add (std::string ("HostScan/") + subject.name + (filesPresent ? "/FilesPresent" : ""),
                     hostScan, &subject, descriptionFileOf (descriptions, subject), filesPresent);

    for (const bool filesPresent : { false, true })
        for (const auto& subject : subjects)
            if (! filesPresent || ! juce::String (subject.name).startsWith ("Null"))
                add (std::string ("HostLoad/") + subject.name + (filesPresent ? "/FilesPresent" : ""),
                     hostLoad, &subject, descriptionFileOf (descriptions, subject), filesPresent);

    // The children of all benchmarks in a random order, so that a machine
    // whose load changes during the run weighs on ours and on the blank one
    // alike. A flag given on the command line comes later and wins.
    std::vector<char*> arguments (argv, argv + argc);
    char interleaved[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert (arguments.begin() + 1, interleaved);
    auto numArguments = (int) arguments.size();
    benchmark::Initialize (&numArguments, arguments.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    descriptions.deleteRecursively();

    for (const auto& [subject, folder] : laterStartFolders())
        folder.deleteRecursively();

    printMedians();
    return 0;
}
} // namespace

/** The host test program's benchmark modes; -1 when argv asks for neither. */
int runHostBenchMode (int argc, char** argv)
{
    if (argc >= 4 && juce::String (argv[1]) == "--host-bench-child")
        return runChild (argv[2], argv[3], argc >= 5 ? argv[4] : nullptr);

    if (argc >= 3 && juce::String (argv[1]) == "--host-bench-scan-child")
        return runScanChild (argv[2], argc >= 4 ? argv[3] : nullptr);

    // For a profiler: the descriptions once, then one child by hand.
    if (argc >= 3 && juce::String (argv[1]) == "--host-bench-scan")
        return writeDescriptions (juce::File (argv[2])) ? 0 : 1;

    if (argc >= 2 && juce::String (argv[1]) == "--host-bench")
    {
        // Google Benchmark reads its own flags; ours goes first.
        argv[1] = argv[0];
        return runBenchmarks (argc - 1, argv + 1);
    }

    return -1;
}
