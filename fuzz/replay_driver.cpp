// Stand-in for libFuzzer when building with gcc: feeds the target a fixed pseudo-random sequence of
// inputs (deterministic, so a failure reproduces) plus every file named on the command line.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {
constexpr std::size_t kMaxInputSize = 8192;
constexpr unsigned kDefaultIterations = 10000;
constexpr unsigned kSeed = 0x48a1ec5u;
}  // namespace

int main(int argc, char** argv) {
    unsigned iterations = kDefaultIterations;
    std::vector<std::vector<uint8_t>> files;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--iterations" && i + 1 < argc) {
            iterations = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else {
            std::ifstream in(argv[i], std::ios::binary);
            files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    for (const auto& f : files) LLVMFuzzerTestOneInput(f.data(), f.size());

    std::mt19937 rng(kSeed);
    std::vector<uint8_t> buf;
    for (unsigned n = 0; n < iterations; ++n) {
        // Mostly short inputs, sometimes around the sizes parsers care about.
        std::size_t size = (n % 7 == 0) ? rng() % kMaxInputSize : rng() % 128;
        buf.resize(size);
        for (auto& b : buf) b = static_cast<uint8_t>(rng());
        LLVMFuzzerTestOneInput(buf.data(), buf.size());
    }
    std::printf("fuzz replay: %u random inputs, %zu files, no crash\n", iterations, files.size());
    return 0;
}
