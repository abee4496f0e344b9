// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// How fast a move is ready, and how much memory it takes: one planning pass per sample,
// whole moves from distance to WAV file beside their own movement time, sox writing the
// same length of sweep for comparison, the tool making the same move as a process of its
// own, and the peak memory of preparing a move.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "move.h"
#include "planner.h"

extern char** environ;

namespace {

using namespace kerf;
namespace fs = std::filesystem;

// A folder for the files the benchmarks write, removed at the end.
struct TempFolder {
    // Filled by the constructor with the folder that mkdtemp made; every benchmark writes its
    // files under it.
    fs::path path;
    TempFolder() {
        // mkdtemp replaces the trailing XXXXXX in place, so the pattern has to sit in a writable
        // std::string rather than a literal.
        std::string pattern = (fs::temp_directory_path() / "kerf-bench-XXXXXX").string();
        // Every benchmark writes under this folder, so there is no point in going on without it.
        if (!::mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~TempFolder() {
        // The error_code overload keeps the destructor from throwing if the folder is already gone
        // or cannot be removed.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

TempFolder& temp() {
    // Made on first use and removed at program exit, so all benchmarks share one folder and each
    // file name is overwritten by every iteration that writes it.
    static TempFolder folder;
    return folder;
}

// Move steps that drop the progress callbacks and print only errors and log messages to stderr, so
// run_move can run without a window.
class NoWindow : public MoveSteps {
  public:
    void no_movement() override {}
    void banner(const kerf::Text&) override {}
    void writer_start() override {}
    void progress() override {}
    void done(const std::string&, std::int32_t) override {}
    void error(const kerf::Text& message) override {
        std::fprintf(stderr, "%s\n", message.english().c_str());
    }
    void log(const kerf::Text& message, bool) override {
        std::fprintf(stderr, "%s\n", message.english().c_str());
    }
};

// A move of mm millimetres whose output file lies in the shared temporary folder under the given
// name.
MoveRequest request(double mm, const std::string& name) {
    MoveRequest r;
    r.distance_mm = mm;
    r.file = (temp().path / name).string();
    return r;
}

// The reference length: a 100 mm move at the default settings.
constexpr double kReferenceMm = 100;

// One render pass over the initial profile at the default MotionSettings, with remnant starting at
// zero and a callback that returns true for every call; gives the pass's sample count.
std::int64_t planning_pass(double mm) {
    const MotionSettings s;
    const Profile p = initial_profile(wanted_steps(mm, s), s);
    double remnant = 0;
    return render_pass(p, s, remnant, nullptr, [](int) { return true; }).samples;
}

// Besides the time, reports how many samples the 100 mm pass makes and the time per sample.
void BM_PlanningPass(benchmark::State& state) {
    std::int64_t samples = 0;
    for (auto _ : state) {
        samples = planning_pass(kReferenceMm);
        benchmark::DoNotOptimize(samples);
    }
    state.counters["samples"] = double(samples);
    // kIsIterationInvariantRate multiplies the value by the iteration count and divides by the
    // elapsed time, and kInvert turns that rate into seconds per sample. For example, 4,000,000
    // samples in 10 ms gives 4e8 per second, inverted 2.5e-9 s, which summary prints as 2.50 ns.
    state.counters["ns_per_sample"] =
        benchmark::Counter(double(samples), benchmark::Counter::kIsIterationInvariantRate |
                                                benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlanningPass)
    ->Name("PlanningPass/100mm")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Registered from main once per distance. Each iteration rewrites Move.wav, and the counters come
// from the last iteration's result.
void BM_PrepareMove(benchmark::State& state, double mm) {
    NoWindow window;
    MoveResult r;
    for (auto _ : state) {
        r = run_move(request(mm, "Move.wav"), window);
        if (r.end != MoveResult::End::written) state.SkipWithError("the move was not written");
    }
    // Movement time is the written frame count over the sample rate, the figure summary sets the
    // preparation time against.
    state.counters["movement_s"] = double(r.frames) / kSampleRate;
    state.counters["passes"] = r.passes;
    state.counters["pulses"] = r.pulses;
}

// Runs a program to its end, its output thrown away; false when it cannot be started or
// fails.
bool run_program(std::vector<std::string> args) {
    // args is taken by value so that data() gives the mutable char* that argv needs; the array
    // ends with the null pointer that posix_spawnp expects.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only stdout is sent to /dev/null; the child's stderr still reaches the terminal.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawnp searches PATH for argv[0] and returns an error number rather than setting
    // errno.
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal fails WIFEXITED and so counts as a failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Uses the same counter names and flags as BM_PlanningPass, so summary can divide one
// ns_per_sample by the other.
void per_sample_counters(benchmark::State& state, double samples) {
    state.counters["samples"] = samples;
    state.counters["ns_per_sample"] = benchmark::Counter(
        samples, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// sox writing a linear sweep of the same length as the reference move, in the same run.
void BM_SoxSweep(benchmark::State& state) {
    // The sweep is as long as the 100 mm planning pass; six decimals keep sox's length to well
    // under one sample of that.
    const double seconds = double(planning_pass(kReferenceMm)) / kSampleRate;
    char length[32];
    std::snprintf(length, sizeof length, "%.6f", seconds);
    const std::string out = (temp().path / "sox.wav").string();
    for (auto _ : state) {
        if (!run_program({"sox", "-n", "-r", "44100", "-b", "16", "-c", "2", out, "synth", length,
                          "sine", "50:10000"})) {
            state.SkipWithError("sox is not installed, or it failed");
            // Stops after the first failure, so a missing program is not started again on every
            // iteration.
            break;
        }
    }
    // Rounded to whole samples, the count that sox is asked to make.
    per_sample_counters(state, std::round(seconds * kSampleRate));
}
BENCHMARK(BM_SoxSweep)->Name("SoxSweep/100mm")->Unit(benchmark::kMillisecond)->UseRealTime();

// A stop while a 100000 mm move plans (each pass about ten thousand seconds of signal):
// the time from setting the flag to plan_move's return. The stop comes 200 ms into the
// first pass; the planner tests the flag every few thousand samples.
void BM_StopDuringPlanning(benchmark::State& state) {
    const MotionSettings s;
    double stop_to_return_ms = 0;
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        std::chrono::steady_clock::time_point stopped_at;
        std::thread stopper([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            // stopped_at is written on the stopper thread and read only after join, which orders
            // the write before the read.
            stopped_at = std::chrono::steady_clock::now();
            stop = true;
        });
        const Plan plan = plan_move(wanted_steps(100000, s), s, stop);
        const auto returned = std::chrono::steady_clock::now();
        stopper.join();
        // If planning ends before the 200 ms stop arrives, the plan is not cancelled and the
        // benchmark is reported as an error.
        if (!plan.cancelled) state.SkipWithError("the planning was not stopped");
        stop_to_return_ms =
            std::chrono::duration<double, std::milli>(returned - stopped_at).count();
    }
    // Holds only the last of the three iterations' figures.
    state.counters["stop_to_return_ms"] = stop_to_return_ms;
}
BENCHMARK(BM_StopDuringPlanning)
    ->Name("StopDuringPlanning/100000mm")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The reference move as a whole process of kerfplanner-signal, start to exit: what a
// script pays for a move, beside sox above.
void BM_ToolMove(benchmark::State& state) {
    const std::string out = (temp().path / "tool.wav").string();
    for (auto _ : state) {
        // KERF_SIGNAL_TOOL is not defined in this file; the build supplies it as the tool's path.
        if (!run_program({KERF_SIGNAL_TOOL, "--distance", "100", "--output", out})) {
            state.SkipWithError("kerfplanner-signal failed");
            break;
        }
    }
    per_sample_counters(state, double(planning_pass(kReferenceMm)));
}
BENCHMARK(BM_ToolMove)->Name("ToolMove/100mm")->Unit(benchmark::kMillisecond)->UseRealTime();

// The tool's start and end alone.
void BM_ToolHelp(benchmark::State& state) {
    for (auto _ : state) {
        if (!run_program({KERF_SIGNAL_TOOL, "--help"})) {
            state.SkipWithError("kerfplanner-signal --help failed");
            break;
        }
    }
}
BENCHMARK(BM_ToolHelp)->Name("ToolHelp")->Unit(benchmark::kMillisecond)->UseRealTime();

// Peak memory of preparing one move, in a fresh process of its own (this program again,
// started with --peak-child=MM): the growth of its largest resident set while it plans,
// renders and writes (VmHWM). The child prints the growth and the stream size in bytes.
// The peak resident set of this process image, in bytes. (getrusage's maximum would
// include the parent's from before the exec.)
double peak_resident() {
    // VmHWM is the peak resident set of the current process image; it is -1 when the file cannot
    // be opened.
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    double kb = -1;
    while (std::fgets(line, sizeof line, f)) {
        if (std::sscanf(line, "VmHWM: %lf kB", &kb) == 1) break;
    }
    std::fclose(f);
    // If no VmHWM line is found, kb stays -1 and the result is -1024, which peak_child treats as a
    // failure through its test for a negative value.
    return kb * 1024;
}

int peak_child(double mm) {
    const double before = peak_resident();
    NoWindow window;
    const MoveResult r = run_move(request(mm, "Peak.wav"), window);
    const double after = peak_resident();
    if (before < 0 || after < 0) return 1;
    // Prints two numbers on one line, the growth of the peak and frames times two, which the
    // parent reads back with sscanf.
    std::printf("%.0f %.0f\n", after - before, double(r.frames) * 2);
    return r.end == MoveResult::End::written ? 0 : 1;
}

void BM_PeakMemory(benchmark::State& state, double mm) {
    double grown_mb = 0;
    double stream_mb = 0;
    for (auto _ : state) {
        // The child is this same executable, found through /proc/self/exe and started with
        // --peak-child so that main goes straight to peak_child.
        std::string self = fs::read_symlink("/proc/self/exe").string();
        std::string arg = "--peak-child=" + std::to_string(mm);
        char* argv[] = {self.data(), arg.data(), nullptr};
        int fds[2];
        if (pipe(fds) != 0) std::abort();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's stdout becomes the write end of the pipe, and its copy of the read end is
        // closed.
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent closes its write end so that read sees end of file if the child dies without
        // printing.
        close(fds[1]);
        char text[128] = {};
        // A single read of at most 127 bytes; the zeroed buffer keeps the text terminated for
        // sscanf.
        const ssize_t n = spawned == 0 ? read(fds[0], text, sizeof text - 1) : -1;
        close(fds[0]);
        int status = 0;
        if (spawned == 0) waitpid(pid, &status, 0);
        double grown = 0, stream = 0;
        if (spawned != 0 || n <= 0 || std::sscanf(text, "%lf %lf", &grown, &stream) != 2 ||
            !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the move failed in the child process");
            break;
        }
        grown_mb = grown / 1e6;
        stream_mb = stream / 1e6;
    }
    state.counters["peak_MB"] = grown_mb;
    state.counters["stream_MB"] = stream_mb;
    // The limit grows with the stream: a 50 MB stream allows 1.2 × 50 + 10 = 70 MB of growth.
    state.counters["limit_MB"] = 1.2 * stream_mb + 10;
}

struct Figures {
    double real_ms = 0;
    std::map<std::string, double> counters;
};

// Keeps every run's figures for the summary, and prints as usual.
class Collector : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, Figures> runs;
    void ReportRuns(const std::vector<Run>& report) override {
        for (const Run& run : report) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            Figures f;
            // The adjusted real time is in the run's own unit; scaling it by the ratio of the
            // multipliers gives ms. For example, 2500 in microseconds gives 2500 × 1e3 / 1e6 = 2.5
            // ms.
            f.real_ms = run.GetAdjustedRealTime() *
                        benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
                        benchmark::GetTimeUnitMultiplier(run.time_unit);
            for (const auto& [name, counter] : run.counters) f.counters[name] = counter.value;
            // Keyed by the full reported name; a later run of the same name replaces the earlier
            // one.
            runs[run.benchmark_name()] = f;
        }
        ConsoleReporter::ReportRuns(report);
    }
};

const char* verdict(bool met) { return met ? "met" : "MISSED"; }

int summary(const Collector& c) {
    int missed = 0;
    std::printf("\n== Summary\n");
    // Matches by prefix because reported names carry suffixes such as the iteration count and
    // real_time. "PrepareMove/1mm" is not a prefix of "PrepareMove/100mm", so those two are kept
    // apart.
    const auto find = [&c](const std::string& name) -> const Figures* {
        for (const auto& [run, figures] : c.runs) {
            if (run.rfind(name, 0) == 0) return &figures;
        }
        return nullptr;
    };

    const Figures* pass = find("PlanningPass/100mm");
    const Figures* sox = find("SoxSweep/100mm");
    if (pass) {
        std::printf("one planning pass: %.2f ns per sample (%.0f samples, %.2f ms)\n",
                    pass->counters.at("ns_per_sample") * 1e9, pass->counters.at("samples"),
                    pass->real_ms);
    }
    if (sox) {
        std::printf("sox sweep of the same length: %.2f ns per sample (%.2f ms)\n",
                    sox->counters.at("ns_per_sample") * 1e9, sox->real_ms);
    }
    if (pass && sox) {
        const double ratio = pass->counters.at("ns_per_sample") / sox->counters.at("ns_per_sample");
        // The pass must take at most a third of sox's time per sample; for example, 2 ns against 6
        // ns gives 0.333, which is met.
        const bool met = ratio <= 1.0 / 3.0;
        missed += !met;
        std::printf("  planning pass / sox per sample: %.3f (target at most 0.333): %s\n", ratio,
                    verdict(met));
    }

    const Figures* tool = find("ToolMove/100mm");
    const Figures* help = find("ToolHelp");
    if (tool && sox) {
        const bool met = tool->real_ms <= sox->real_ms;
        missed += !met;
        std::printf("100 mm move as a whole process: %.2f ms, sox writing the same sweep: %.2f ms"
                    " (target no slower than sox): %s\n",
                    tool->real_ms, sox->real_ms, verdict(met));
    }
    if (help) std::printf("kerfplanner-signal --help as a whole process: %.2f ms\n", help->real_ms);

    std::printf("preparing a move (plan, final pass, write) beside its movement time:\n");
    for (const char* mm : {"1", "12.7", "100", "1000"}) {
        const Figures* f = find(std::string("PrepareMove/") + mm + "mm");
        if (!f) continue;
        const double movement_ms = f->counters.at("movement_s") * 1000;
        // share is preparation time over movement time. For example, 50 ms for 10,000 ms of
        // movement gives 0.005, printed as 1/200, which meets the 1/100 target checked only for
        // 100 mm.
        const double share = f->real_ms / movement_ms;
        std::printf("  %6s mm: %9.2f ms for %9.1f ms of movement = 1/%-7.0f (%0.f passes)", mm,
                    f->real_ms, movement_ms, 1 / share, f->counters.at("passes"));
        if (std::string(mm) == "100") {
            const bool met = share <= 0.01;
            missed += !met;
            std::printf("  target at most 1/100: %s", verdict(met));
        }
        std::printf("\n");
    }

    if (const Figures* f = find("StopDuringPlanning/100000mm")) {
        const double ms = f->counters.at("stop_to_return_ms");
        const bool met = ms <= 100;
        missed += !met;
        std::printf("stop during the planning of 100000 mm: %.3f ms from the stop to the return"
                    " (target at most 100 ms): %s\n",
                    ms, verdict(met));
    }
    std::printf("peak memory while preparing a move (limit 1.2 x stream + 10 MB):\n");
    for (const char* mm : {"100", "1000"}) {
        const Figures* f = find(std::string("PeakMemory/") + mm + "mm");
        if (!f) continue;
        const double peak = f->counters.at("peak_MB");
        const double limit = f->counters.at("limit_MB");
        const bool met = peak <= limit;
        missed += !met;
        std::printf("  %6s mm: %7.1f MB for a stream of %7.1f MB, limit %7.1f MB: %s\n", mm, peak,
                    f->counters.at("stream_MB"), limit, verdict(met));
    }
    std::printf(missed ? "%d target(s) missed\n" : "all targets met\n", missed);
    // Counts only targets whose benchmarks ran; main turns any nonzero count into exit status 3.
    return missed;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string child = "--peak-child=";
    // The child mode is tested before benchmark::Initialize, which would otherwise report
    // --peak-child as an unrecognized argument.
    if (argc == 2 && std::string(argv[1]).rfind(child, 0) == 0) {
        return peak_child(std::atof(argv[1] + child.size()));
    }
    for (const auto& [name, mm] : std::vector<std::pair<const char*, double>>{
             {"1", 1}, {"12.7", 12.7}, {"100", 100}, {"1000", 1000}}) {
        // These names must match the strings that summary looks up, such as "PrepareMove/12.7mm".
        benchmark::RegisterBenchmark((std::string("PrepareMove/") + name + "mm").c_str(),
                                     BM_PrepareMove, mm)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    for (const auto& [name, mm] :
         std::vector<std::pair<const char*, double>>{{"100", 100}, {"1000", 1000}}) {
        benchmark::RegisterBenchmark((std::string("PeakMemory/") + name + "mm").c_str(),
                                     BM_PeakMemory, mm)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Collector collector;
    // The collector is the display reporter, so the usual console output still appears while the
    // figures are kept.
    benchmark::RunSpecifiedBenchmarks(&collector);
    const int missed = summary(collector);
    benchmark::Shutdown();
    return missed ? 3 : 0;
}
