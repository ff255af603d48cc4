// Runs a fuzz target once on each input it is given, outside any engine: each file named, and
// each file of each folder named, in name order. This is how the committed corpora run (a target
// that no longer builds, or an input that crashes it, fails) and how a finding is reproduced
// under a debugger. With --sample, a folder gives only its sample: the inputs named by hand (the
// seeds and the regressions) and the first of the engine's inputs (q-<hash>) in name order, a
// fixed number however the corpus grows; the test command runs that. --list-sample prints the
// sample's files instead of running them, for the fuzz engine's short runs.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "tests/support/whole_file.h"

namespace {

// How many of the engine's inputs a sample takes. Their names are hashes of their contents, so
// the first ones in name order are a fair pick of the whole.
constexpr std::size_t kSampledEngineInputs = 48;

bool IsEngineInput(const std::filesystem::path& file) {
    return file.filename().string().rfind("q-", 0) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    bool sample = false, list = false;
    for (; first < argc; ++first) {
        const std::string option = argv[first];
        if (option == "--sample") {
            sample = true;
        } else if (option == "--list-sample") {
            sample = list = true;
        } else {
            break;
        }
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: %s [--sample | --list-sample] FILE_OR_FOLDER...\n", argv[0]);
        return 2;
    }
    std::vector<std::filesystem::path> inputs;
    for (int i = first; i < argc; ++i) {
        const std::filesystem::path given = argv[i];
        std::error_code error;
        if (std::filesystem::is_directory(given, error)) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(given, error)) {
                if (entry.is_regular_file()) files.push_back(entry.path());
            }
            std::sort(files.begin(), files.end());
            if (sample) {
                std::size_t taken = 0;
                std::erase_if(files, [&taken](const std::filesystem::path& file) {
                    return IsEngineInput(file) && taken++ >= kSampledEngineInputs;
                });
            }
            inputs.insert(inputs.end(), files.begin(), files.end());
        } else if (std::filesystem::is_regular_file(given, error)) {
            inputs.push_back(given);
        } else {
            std::fprintf(stderr, "%s: no such file or folder\n", argv[i]);
            return 2;
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "no inputs to run\n");
        return 2;
    }
    if (list) {
        for (const std::filesystem::path& path : inputs) std::printf("%s\n", path.c_str());
        return 0;
    }
    for (const std::filesystem::path& path : inputs) {
        // Named first, so that the input behind a sanitizer's report is the last one named.
        std::fprintf(stderr, "%s\n", path.c_str());
        const std::vector<std::uint8_t> bytes = ReadWholeFileBytes(path);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("%zu inputs ran\n", inputs.size());
    return 0;
}
