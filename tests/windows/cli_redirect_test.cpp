// zelkor-cli.exe with its standard output redirected to a file, as "zelkor-cli ... > report.txt"
// does: the text comes out in the console's code page with CR LF, as the system's own tools
// write it, so that `type` and older shells show it.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "cli/cli.h"
#include "tests/support/whole_file.h"
#include "tests/windows/cli_child.h"

namespace fs = std::filesystem;

namespace {

TEST(CliRedirect, TextForAFileFollowsTheConsolesCodePageWithCrLf) {
    const fs::path output = fs::temp_directory_path() /
                            ("zelkor-redirect-" + std::to_string(GetCurrentProcessId()) + ".txt");
    ASSERT_EQ(RunCli(L"--help", output).exitCode, 0u);
    const std::string text = ReadWholeFile(output);
    // The child has no console of its own, so its code page may differ from this program's:
    // what matters is that the text is not UTF-8 (a Japanese system shows code page 932 there)
    // and that every line ends in CR LF.
    const std::string usage = CliUsage();
    if (GetACP() != CP_UTF8) {
        EXPECT_EQ(text.find("\xE6\x97\xA5"), std::string::npos) << "UTF-8 日";
    }
    std::size_t lines = 0;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << "a line end without CR at byte " << at;
        ++lines;
    }
    EXPECT_EQ(lines, static_cast<std::size_t>(std::count(usage.begin(), usage.end(), '\n')));
    // The console host that Wine starts for the child can hold the file a moment after the child
    // has ended; on a busy machine the removal waits for it (a file left behind is no failure).
    std::error_code error;
    for (int tries = 0; tries < 50 && !fs::remove(output, error) && error; ++tries) Sleep(100);
}

}  // namespace
