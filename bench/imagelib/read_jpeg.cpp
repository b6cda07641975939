// Reading an 18-megapixel baseline JPEG into the working image through the library's entry
// points, side by side with libjpeg-turbo's own djpeg decoding the same file to /dev/null
// (the reference: the library should take at most 1.1 times as long).
#include <orvantix/ifl.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <spawn.h>
#include <sys/wait.h>

// This is passed to posix_spawnp so djpeg runs with this process's environment.
extern char** environ;

namespace {

const char* pictureFile() {
    // ORVANTIX_BENCH_JPEG, when set, replaces the default photo.
    const char* chosen = std::getenv("ORVANTIX_BENCH_JPEG");
    return chosen != nullptr ? chosen
                             : "/usr/share/backgrounds/mate/abstract/Elephants_5640x3172.jpg";
}

void readIntoWorkingImage(benchmark::State& state) {
    const std::string path = pictureFile();
    for (auto _ : state) {
        // The length passed counts the terminating NUL.
        IflSource* source = IFL_OpenFileSource(path.c_str(), static_cast<int>(path.size() + 1));
        // This rewinds to the start after the type check so the read begins at the first byte; any
        // failure here skips the benchmark.
        if (source == nullptr || IFL_GuessFileType(source) != IFL_TYPE_JPEG ||
            IFL_Seek(source, 0, SEEK_SET) != 0) {
            state.SkipWithError("cannot open the JPEG file");
            IFL_CloseSource(source);
            break;
        }
        int32_t width = 0;
        int32_t height = 0;
        // The returned buffer belongs to the caller and is released with std::free once
        // DoNotOptimize has seen it.
        uint8_t* pixels = IFL_ReadImage(source, &width, &height, 0, 0);
        IFL_CloseSource(source);
        if (pixels == nullptr) {
            state.SkipWithError("cannot read the JPEG file");
            break;
        }
        benchmark::DoNotOptimize(pixels);
        std::free(pixels);
        // The counter is set in every iteration, so the reported value is the last one's.
        state.counters["megapixels"] = width * static_cast<double>(height) / 1e6;
    }
}

void djpegToDevNull(benchmark::State& state) {
    std::string program = "djpeg";
    std::string outfile = "-outfile";
    std::string devNull = "/dev/null";
    std::string path = pictureFile();
    // This is a null-terminated argument vector built from writable strings, since posix_spawnp
    // takes char*. djpeg writes its output to /dev/null.
    char* arguments[] = {program.data(), outfile.data(), devNull.data(), path.data(), nullptr};
    for (auto _ : state) {
        pid_t child = 0;
        int status = 0;
        // Each iteration times starting djpeg, its whole decode and waiting for it to exit. A
        // spawn error, an abnormal exit or a non-zero status skips the benchmark.
        if (posix_spawnp(&child, "djpeg", nullptr, nullptr, arguments, environ) != 0 ||
            waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("djpeg failed");
            break;
        }
    }
}

}  // namespace

BENCHMARK(djpegToDevNull)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(readIntoWorkingImage)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
