// What a host pays to load the plug-in, measured through JUCE's own hosting
// classes beside a do-nothing plug-in of the same shape. Run as
//     tamro_host_tests --host-bench [Google Benchmark flags]
// Each repetition runs one child process of this program, in its own fresh
// configuration folder (the plug-in's files missing, as on a first start),
// which loads eight instances from a description scanned once beforehand,
// as a host does from its plug-in list. The FilesPresent runs start from the
// files an earlier process left, as every later start of a host does.
//
// To profile one child:
//     tamro_host_tests --host-bench-scan DIR
//     perf record -g tamro_host_tests --host-bench-child DIR/Tessarin_VST3.xml BUNDLE_PARENT [CONFIG_FOLDER]
#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

namespace
{
constexpr int numInstances = 8;

struct Subject
{
    const char* name;
    bool isVst3;
    const char* binary;
};

const Subject subjects[] = {
    { "Tessarin/VST3", true, TAMRO_VST3_BINARY },
    { "Tessarin/LV2", false, TAMRO_LV2_BINARY },
    { "Null/VST3", true, TAMRO_NULL_VST3_BINARY },
    { "Null/LV2", false, TAMRO_NULL_LV2_BINARY },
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
    const juce::File binary (subject.binary);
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

    for (int i = 0; i < numInstances; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        juce::String error;
        auto instance = format->createInstanceFromDescription (description, 48000.0, 512, error);
        if (instance == nullptr)
            return 3;

        instance->prepareToPlay (48000.0, 512);
        readyMs.push_back (msSince (start));
        instances.push_back (std::move (instance));

        if (i == 0)
            residentAfterFirst = residentBytes();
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

    std::printf ("first=%f second=%f destroyFirst=%f destroySecond=%f destroyLast=%f growthMB=%f\n",
                 readyMs[0],
                 readyMs[1],
                 destroyMs[0],
                 destroyMs[1],
                 destroyMs.back(),
                 growthPerInstance / (1024.0 * 1024.0));
    return 0;
}

std::map<juce::String, double> parseFigures (const juce::String& line)
{
    std::map<juce::String, double> figures;

    for (const auto& item : juce::StringArray::fromTokens (line.trim(), " ", {}))
        figures[item.upToFirstOccurrenceOf ("=", false, false)] = item.fromFirstOccurrenceOf ("=", false, false).getDoubleValue();

    return figures;
}

/** Runs one child; its figures, or an error. */
std::map<juce::String, double> runOneChild (const Subject& subject, const juce::File& descriptionFile, const juce::File& configFolder, juce::String& error)
{
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    juce::StringArray args { self.getFullPathName(), "--host-bench-child", descriptionFile.getFullPathName(), bundleOf (subject).getParentDirectory().getFullPathName() };

    if (configFolder != juce::File())
        args.add (configFolder.getFullPathName());

    juce::ChildProcess child;
    if (! child.start (args, juce::ChildProcess::wantStdOut))
    {
        error = "the child did not start";
        return {};
    }

    const auto output = child.readAllProcessOutput();
    auto figures = parseFigures (output.fromFirstOccurrenceOf ("first=", true, false).upToFirstOccurrenceOf ("\n", false, false));

    if (child.getExitCode() != 0 || figures.size() != 6)
    {
        error = "the child failed: " + output;
        return {};
    }

    return figures;
}

void hostLoad (benchmark::State& state, const Subject* subject, juce::File descriptionFile, bool filesPresent)
{
    std::map<juce::String, double> sums;
    int runs = 0;
    juce::String error;

    // One process first, unmeasured, leaves the plug-in's files.
    juce::TemporaryFile config;
    if (filesPresent && (! config.getFile().createDirectory() || runOneChild (*subject, descriptionFile, config.getFile(), error).empty()))
    {
        state.SkipWithError (("the first child left no files: " + error).toRawUTF8());
        config.getFile().deleteRecursively();
        return;
    }

    for (auto _ : state)
    {
        const auto figures = runOneChild (*subject, descriptionFile, filesPresent ? config.getFile() : juce::File(), error);

        if (figures.empty())
        {
            state.SkipWithError (error.toRawUTF8());
            config.getFile().deleteRecursively();
            return;
        }

        state.SetIterationTime (figures.at ("first") / 1000.0);

        for (const auto& [key, value] : figures)
            sums[key] += value;
        ++runs;
    }

    for (const auto& [key, value] : sums)
        state.counters[(key + (key == "growthMB" ? "" : "_ms")).toStdString()] = value / runs;

    state.SetLabel (subject->name);
    config.getFile().deleteRecursively();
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

int runBenchmarks (int argc, char** argv)
{
    juce::TemporaryFile folder;
    const auto descriptions = folder.getFile();

    if (! writeDescriptions (descriptions))
        return 1;

    // Each sample is one first start: the figures of one child.
    for (const bool filesPresent : { false, true })
        for (const auto& subject : subjects)
            if (! filesPresent || ! juce::String (subject.name).startsWith ("Null"))
                benchmark::RegisterBenchmark ((juce::String ("HostLoad/") + subject.name + (filesPresent ? "/FilesPresent" : "")).toRawUTF8(),
                                              hostLoad, &subject, descriptionFileOf (descriptions, subject), filesPresent)
                    ->Iterations (1)
                    ->Repetitions (5)
                    ->UseManualTime()
                    ->Unit (benchmark::kMillisecond);

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    descriptions.deleteRecursively();
    return 0;
}
} // namespace

/** The host test program's benchmark modes; -1 when argv asks for neither. */
int runHostBenchMode (int argc, char** argv)
{
    if (argc >= 4 && juce::String (argv[1]) == "--host-bench-child")
        return runChild (argv[2], argv[3], argc >= 5 ? argv[4] : nullptr);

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
