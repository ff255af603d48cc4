// The command-line program itself, started as a shell starts it: its standard output an
// appending file, or a pipe whose reader has gone.
#ifndef _WIN32

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/support/whole_file.h"

namespace fs = std::filesystem;

namespace {

// Runs the program with `args`, standard output on `out` and standard error into `errors`;
// returns the wait status.
int RunProgram(const std::vector<std::string>& args, int out, const fs::path& errors) {
    const pid_t child = ::fork();
    if (child == 0) {
        const int error = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (::dup2(out, 1) < 0 || ::dup2(error, 2) < 0) ::_exit(127);
        std::vector<char*> argv{const_cast<char*>(ZELKOR_CLI_PROGRAM)};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(ZELKOR_CLI_PROGRAM, argv.data());
        ::_exit(127);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    return status;
}

class CliProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        dir_ = fs::temp_directory_path() / ("zelkor-process-" + std::to_string(random()));
        fs::create_directories(dir_);
        snapshot_ = (dir_ / "demo.zsnap").string();
        const int null = ::open("/dev/null", O_WRONLY);
        ASSERT_EQ(RunProgram({"demo-snapshot", snapshot_}, null, dir_ / "errors"), 0);
        ::close(null);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    fs::path dir_;
    std::string snapshot_;
};

// "zelkor export ... -o /dev/stdout >> all.csv" adds to all.csv, as "-o -" and no -o do.
TEST_F(CliProcessTest, OutputToStandardOutputByNameAppendsWhereTheShellAppends) {
    const fs::path all = dir_ / "all.csv";
    const fs::path alone = dir_ / "alone.csv";
    for (const std::string output : {"/dev/stdout", "-"}) {
        std::ofstream(all, std::ios::binary) << "precious\n";
        const int append = ::open(all.c_str(), O_WRONLY | O_APPEND);
        EXPECT_EQ(RunProgram({"export", "stallions", "--snapshot", snapshot_, "-o", output}, append,
                             dir_ / "errors"),
                  0)
            << output << ReadWholeFile(dir_ / "errors");
        ::close(append);
        const int fresh = ::open(alone.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_EQ(
            RunProgram({"export", "stallions", "--snapshot", snapshot_}, fresh, dir_ / "errors"),
            0);
        ::close(fresh);
        EXPECT_GT(ReadWholeFile(alone).size(), 100u);
        EXPECT_TRUE(ReadWholeFile(all) == "precious\n" + ReadWholeFile(alone)) << output;
    }
}

// A reader that has gone makes a failed write: the message and status 1, not a silent signal.
TEST_F(CliProcessTest, APipeWhoseReaderHasGoneFailsTheCommandWithItsMessage) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"export", "broodmares", "--snapshot", snapshot_},
             {"check", "--snapshot", snapshot_},
         }) {
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        ::close(pipe[0]);
        const int status = RunProgram(args, pipe[1], dir_ / "errors");
        ::close(pipe[1]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << args[0] << " " << status;
        EXPECT_NE(ReadWholeFile(dir_ / "errors").find("zelkor: "), std::string::npos) << args[0];
    }
}

}  // namespace

#endif
