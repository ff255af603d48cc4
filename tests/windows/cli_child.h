// Runs zelkor-cli.exe, built beside the test program, as a child with its standard output and
// standard error into a file, as a shell redirection does; one that has not ended in time is
// ended, so that a test fails with what it printed instead of waiting.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

#include "tests/support/whole_file.h"

// The folder of this test program, where zelkor-cli.exe is built too.
inline std::filesystem::path ProgramFolder() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::filesystem::path(path).parent_path();
}

struct CliRun {
    DWORD exitCode = 0xFFFFFFFF;
    bool ended = false;
    std::string output;  // standard output and standard error together, as written
};

inline CliRun RunCli(const std::wstring& arguments, const std::filesystem::path& outputFile,
                     DWORD patienceMs = 20000) {
    CliRun run;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE file = CreateFileW(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    const std::wstring exe = (ProgramFolder() / L"zelkor-cli.exe").wstring();
    std::wstring commandLine = L"\"" + exe + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = file;
    startup.hStdError = file;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION info{};
    if (CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                       nullptr, nullptr, &startup, &info)) {
        run.ended = WaitForSingleObject(info.hProcess, patienceMs) == WAIT_OBJECT_0;
        if (!run.ended) {
            TerminateProcess(info.hProcess, 1);
            WaitForSingleObject(info.hProcess, 5000);
        }
        GetExitCodeProcess(info.hProcess, &run.exitCode);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }
    CloseHandle(file);
    run.output = ReadWholeFile(outputFile);
    return run;
}
