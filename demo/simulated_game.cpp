// Starts the simulated game for a test or benchmark, waits for its Zelkor.dat and ends it.
#include "demo/simulated_game.h"

#include <algorithm>
#include <cwchar>
#include <memory>

#include "demo/demo_process.h"

namespace {

// The job is made once, on the first call, and shared by every game this program starts. No code
// here closes the handle, so it closes when the program's process ends, however that happens, and
// the limit flag then ends the games still in the job.
HANDLE KillOnCloseJob() {
    static HANDLE job = [] {
        HANDLE j = CreateJobObjectW(nullptr, nullptr);
        if (j != nullptr) {
            JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
            limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
            SetInformationJobObject(j, JobObjectExtendedLimitInformation, &limits, sizeof limits);
        }
        return j;
    }();
    return job;
}

// Parses the value as hexadecimal. Text that holds no number gives 0, which the constructor takes
// as not written yet.
std::uint32_t ReadDemoAddress(const std::wstring& file, const wchar_t* key) {
    wchar_t text[32] = {};
    GetPrivateProfileStringW(L"DEMO", key, L"", text, 32, file.c_str());
    return static_cast<std::uint32_t>(std::wcstoul(text, nullptr, 16));
}

}  // namespace

std::wstring TestProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    // The + 1 keeps the separator: C:\demo\tests.exe gives C:\demo\. Without a separator, npos + 1
    // wraps to 0 and the result is empty.
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

// Failures don't throw: they set error_ and leave base_ at 0, so Running() stays false.
SimulatedGame::SimulatedGame(const std::wstring& exeName, std::uint32_t seed,
                             const std::wstring& addressFolder, std::uint32_t fillerMegabytes)
    : seed_(seed) {
    std::wstring exe = TestProgramFolder() + L"WP8.EXE";
    if (exeName != L"WP8.EXE") {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        // Set before the copy is tried, so the destructor removes the folder even when copying
        // fails.
        copyFolder_ = std::wstring(temp) + L"zelkor-game-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(copyFolder_.c_str(), nullptr);
        const std::wstring copy = copyFolder_ + L"\\" + exeName;
        if (!CopyFileW(exe.c_str(), copy.c_str(), FALSE)) {
            error_ = L"cannot copy the game to " + copy;
            return;
        }
        exe = copy;
    }
    std::wstring folder = addressFolder;
    if (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
    const std::wstring addressFile = folder + L"\\Zelkor.dat";
    // A file left by an earlier game would pass the first poll below and yield that game's
    // addresses.
    DeleteFileW(addressFile.c_str());

    // The command line names no folder: the game starts in the folder it writes to and is
    // told ".". Its command line lies in its memory, and a search of that memory must not find
    // other things depending on where the tests happen to be.
    std::wstring commandLine = L"\"" + exeName + L"\" . --seed " + std::to_wstring(seed) +
                               L" --filler-mb " + std::to_wstring(fillerMegabytes);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // CreateProcessW may write to the command line, hence the mutable buffer. The game starts
    // suspended so that it is in the job before it runs any code of its own.
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                        CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr, folder.c_str(), &startup,
                        &info)) {
        error_ = L"cannot start " + exe;
        return;
    }
    AssignProcessToJobObject(KillOnCloseJob(), info.hProcess);
    ResumeThread(info.hThread);
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    processId_ = info.dwProcessId;

    // The game writes Zelkor.dat once its world is in place.
    for (int waited = 0; waited < 60000; waited += 50) {
        // The wait is also the pause between polls: 60000 / 50 gives 1200 rounds, about a minute.
        if (WaitForSingleObject(process_, 50) == WAIT_OBJECT_0) {
            error_ = L"the game ended before it was ready";
            return;
        }
        base_ = ReadDemoAddress(addressFile, L"Base");
        if (base_ != 0) {
            statics_ = ReadDemoAddress(addressFile, L"Statics");
            bss_ = ReadDemoAddress(addressFile, L"Bss");
            return;
        }
    }
    // After a timeout the process may still be running; process_ keeps it until Stop.
    error_ = L"the game did not write " + addressFile;
}

SimulatedGame::~SimulatedGame() {
    // The game must be gone first, as Windows won't delete the file of a running program.
    Stop();
    if (!copyFolder_.empty()) {
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((copyFolder_ + L"\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                DeleteFileW((copyFolder_ + L"\\" + found.cFileName).c_str());
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
        RemoveDirectoryW(copyFolder_.c_str());
    }
}

// Still works after End, which leaves process_ and base_ set, but not after Stop.
bool SimulatedGame::BuildWorld(DemoWorld& world) const {
    return Running() && BuildWorldOf(seed_, base_, statics_, bss_, world);
}

// Rebuilds the world from the seed and addresses without reading the game's memory.
bool SimulatedGame::BuildWorldOf(std::uint32_t seed, std::uint32_t base, std::uint32_t statics,
                                 std::uint32_t bss, DemoWorld& world) {
    DemoProcessOptions options;
    options.seed = seed;
    options.tableBase = base;
    options.staticAddress = statics;
    options.bssAddress = bss;
    auto process = std::make_unique<DemoProcess>();
    if (statics == 0 || !BuildDemoProcess(options, *process)) return false;
    // From here on the caller's world is replaced, even if a mapping below fails and the result is
    // false.
    world = std::move(process->world);
    // With the static data, so that the fifteen words read there as in the game.
    std::uint8_t* data = world.memory.Map(process->staticAddress,
                                          static_cast<std::uint32_t>(process->statics.size()));
    std::uint8_t* zeros =
        world.memory.Map(process->bssAddress, static_cast<std::uint32_t>(process->bss.size()));
    if (data == nullptr || zeros == nullptr) return false;
    std::copy(process->statics.begin(), process->statics.end(), data);
    std::copy(process->bss.begin(), process->bss.end(), zeros);
    return true;
}

void SimulatedGame::End() {
    if (process_ == nullptr) return;
    TerminateProcess(process_, 0);
    // TerminateProcess returns before the process is gone, so this waits, for ten seconds at most.
    WaitForSingleObject(process_, 10000);
}

void SimulatedGame::Stop() {
    if (process_ == nullptr) return;
    End();
    CloseHandle(process_);
    // Makes a second Stop, such as the destructor's, do nothing.
    process_ = nullptr;
}
