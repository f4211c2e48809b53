// The cold start: the simulator's process from exec to the home screen showing its lines,
// headless, against the local service, beside its floor, the same three requests made by the
// curl program in one process. Each iteration starts a fresh process on a fresh copy of a data
// folder in which consent was given, so the home screen comes first. The cold first frame (the
// first render, every picture rasterised then) is timed in a fresh process of this program.
// How to run it and read it: bench/README.md.
#include "app/AppDelegate.h"
#include "bench/LocalServiceFixture.h"
#include "core/api/ZavroNetEncryptManager.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/foundation/Log.h"
#include "platform/net/FormEncoder.h"
#include "platform/ui/Application.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Window.h"
#include "sim/FixedReachabilitySource.h"
#include "sim/MainLoop.h"
#include "sim/ScreenText.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kLineText = "中国线路1";
constexpr const char* kFirstFrameFlag = "--first-frame-child";

struct ChildResult {
    double seconds { 0 };
    // User and system time of the process, less disturbed by other load than `seconds`.
    double cpuSeconds { 0 };
    double peakMiB { 0 };
    std::string output;
};

// Runs a program to its end with its output caught; exits the benchmark on a failure, since a
// figure from a failed start would mean nothing.
ChildResult runChild(const std::vector<std::string>& arguments)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    auto started = Clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        std::abort();
    close(pipeEnds[1]);
    ChildResult result;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, static_cast<std::size_t>(got));
    int status = 0;
    rusage usage {};
    wait4(child, &status, 0, &usage);
    result.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    close(pipeEnds[0]);
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::cerr << arguments[0] << " failed:\n" << result.output << "\n";
        std::exit(1);
    }
    result.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6; };
    result.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return result;
}

void writeFile(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary) << text;
}

// The local service, a data folder that has been through consent and one visitor
// registration, and the signed bodies of the three requests of a start.
struct ColdStartFixture {
    ColdStartFixture()
    {
        writeFile(folder() / "consent.txt", "wait-for \"同意并继续\" 60\ntap \"同意并继续\"\nwait-for \"" + std::string(kLineText) + "\" 60\n");
        writeFile(folder() / "home.txt", "wait-for \"" + std::string(kLineText) + "\" 60\n");
        setenv("ZAVRO_DATA_DIR", consentedData().c_str(), 1);
        std::filesystem::create_directories(consentedData());
        runChild({ ZAVRO_SIM_PATH, "--headless", "--script", (folder() / "consent.txt").string(), "--out", (folder() / "shots").string(), "--network", "wifi" });
        writeBareRequests();
    }

    const std::filesystem::path& folder() const { return service.folder; }
    std::filesystem::path consentedData() const { return folder() / "consented"; }

    // A fresh copy of the consented data folder, made the process's data folder.
    void freshData()
    {
        auto data = folder() / "data";
        std::filesystem::remove_all(data);
        std::filesystem::copy(consentedData(), data, std::filesystem::copy_options::recursive);
        setenv("ZAVRO_DATA_DIR", data.c_str(), 1);
    }

    void writeBareRequests()
    {
        struct Request {
            const char* path;
            foundation::Value fields;
        } requests[] = {
            { "api/ZWtongji", { { "type", "1" }, { "msg", "" } } },
            { "api/ZWyouke", { { "uuid", "0" } } },
            { "api/ZWgetServer", foundation::Value::object() },
        };
        bareArguments = { "/usr/bin/curl" };
        for (auto& request : requests) {
            if (bareArguments.size() > 1)
                bareArguments.push_back("--next");
            auto body = folder() / (std::string(request.path).substr(4) + ".body");
            writeFile(body, net::formEncode(ZavroNetEncryptManager::getZavroEncryptedInformation(request.fields)));
            bareArguments.insert(bareArguments.end(), { "--silent", "--show-error", "--fail", "--cacert", service.caFile().string(),
                "--data-binary", "@" + body.string(), "https://" + service.host() + "/" + request.path });
        }
    }

    LocalServiceFixture service;
    std::vector<std::string> bareArguments;
};

ColdStartFixture& fixture()
{
    static ColdStartFixture made;
    return made;
}

void coldStartToLines(benchmark::State& state, const std::string& simulator)
{
    auto& made = fixture();
    std::vector<std::string> arguments { simulator, "--headless", "--script", (made.folder() / "home.txt").string(), "--out",
        (made.folder() / "shots").string(), "--network", "wifi" };
    double peakMiB = 0;
    double cpuSeconds = 0;
    for (auto _ : state) {
        made.freshData();
        auto result = runChild(arguments);
        state.SetIterationTime(result.seconds);
        peakMiB = std::max(peakMiB, result.peakMiB);
        cpuSeconds += result.cpuSeconds;
    }
    state.counters["peak_MiB"] = peakMiB;
    state.counters["cpu_ms"] = benchmark::Counter(cpuSeconds * 1000, benchmark::Counter::kAvgIterations);
}

void BM_ThreeBareRequests(benchmark::State& state)
{
    auto& made = fixture();
    double peakMiB = 0;
    double cpuSeconds = 0;
    for (auto _ : state) {
        auto result = runChild(made.bareArguments);
        if (result.output.find("\"code\":200") == std::string::npos)
            std::abort();
        state.SetIterationTime(result.seconds);
        peakMiB = std::max(peakMiB, result.peakMiB);
        cpuSeconds += result.cpuSeconds;
    }
    state.counters["peak_MiB"] = peakMiB;
    state.counters["cpu_ms"] = benchmark::Counter(cpuSeconds * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ThreeBareRequests)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The part of a start that is only loading the simulator's libraries and exiting: its help.
void BM_SimulatorExecOnly(benchmark::State& state)
{
    double cpuSeconds = 0;
    for (auto _ : state) {
        auto result = runChild({ ZAVRO_SIM_PATH, "--help" });
        state.SetIterationTime(result.seconds);
        cpuSeconds += result.cpuSeconds;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpuSeconds * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SimulatorExecOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The first render of the home screen with its lines in a fresh process, and the second for
// comparison, as the child reports them.
void BM_ColdFirstFrame(benchmark::State& state)
{
    auto& made = fixture();
    char self[4096] {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        std::abort();
    double steady = 0;
    for (auto _ : state) {
        made.freshData();
        auto result = runChild({ self, kFirstFrameFlag });
        double first = 0;
        if (std::sscanf(result.output.c_str(), "%lf %lf", &first, &steady) != 2)
            std::abort();
        state.SetIterationTime(first);
    }
    state.counters["steady_frame_ms"] = steady * 1000;
}
BENCHMARK(BM_ColdFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The child of BM_ColdFirstFrame: launches the application as the simulator does, waits for the
// lines, then times two renders of the window and prints their seconds.
int firstFrameChild()
{
    foundation::setLogSink([](std::string_view) {});
    ui::TextLayout::prepareInBackground();
    net::ReachabilityMonitor::shared().setSource(std::make_unique<sim::FixedReachabilitySource>(net::ReachabilityStatus::ViaWiFi));
    AppDelegate delegate;
    sim::MainLoop loop;
    delegate.didFinishLaunchingWithOptions(ui::Application::shared());
    dispatch::mainQueue().runPending();
    auto window = ui::Application::shared().keyWindow();
    bool shown = window && loop.runUntil(dispatch::clock().now() + std::chrono::seconds(60), [&] { return sim::ScreenText::find(*window, kLineText).has_value(); });
    if (!shown)
        return 1;
    ui::Renderer renderer(ui::Screen::main().scale());
    auto started = Clock::now();
    auto first = renderer.render(*window);
    auto between = Clock::now();
    auto second = renderer.render(*window);
    auto ended = Clock::now();
    benchmark::DoNotOptimize(first);
    benchmark::DoNotOptimize(second);
    std::printf("%.9f %.9f\n", std::chrono::duration<double>(between - started).count(), std::chrono::duration<double>(ended - between).count());
    return 0;
}

}

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], kFirstFrameFlag) == 0)
        return firstFrameChild();
    benchmark::RegisterBenchmark("BM_ColdStartToLines", coldStartToLines, std::string(ZAVRO_SIM_PATH))
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
    // Another build's simulator beside this one's, in the same run, to compare two versions.
    if (const char* baseline = std::getenv("ZAVRO_BENCH_BASELINE_SIM"))
        benchmark::RegisterBenchmark("BM_ColdStartToLines_Baseline", coldStartToLines, std::string(baseline))
            ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
