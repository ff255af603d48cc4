// The Windows half of the game link: finding the game's process, reading the address file and
// reading the process's memory.
#include <windows.h>
// tlhelp32.h needs windows.h first.
#include <tlhelp32.h>

#include <string>
#include <vector>

#include "gamelink/address_file.h"
#include "gamelink/game_link.h"
#include "gamelink/game_lookup.h"
#include "gamelink/memory_map.h"

namespace {

class ProcessMemory : public GameMemory {
public:
    void Attach(HANDLE process) { process_ = process; }

    bool Read(std::uint32_t address, void* buffer, std::size_t size) override {
        // A read counts only when every byte came: a short copy would leave the rest of the
        // buffer as it was, and that must not pass for the game's data.
        SIZE_T copied = 0;
        return process_ != nullptr &&
               ReadProcessMemory(process_,
                                 reinterpret_cast<LPCVOID>(static_cast<std::uintptr_t>(address)),
                                 buffer, size, &copied) != FALSE &&
               copied == size;
    }

    void Close() override {
        if (process_ != nullptr) CloseHandle(process_);
        process_ = nullptr;
    }

private:
    HANDLE process_ = nullptr;
};

ProcessMemory processMemory;

class SnapshotHandle {
public:
    explicit SnapshotHandle(HANDLE h) : h_(h) {}
    ~SnapshotHandle() {
        if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    }
    SnapshotHandle(const SnapshotHandle&) = delete;
    SnapshotHandle& operator=(const SnapshotHandle&) = delete;
    HANDLE get() const { return h_; }
    bool valid() const { return h_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE h_;
};

// The system's processes through the tool-help snapshots.
class ToolHelpProcesses : public ProcessSource {
public:
    bool ListProcesses(std::vector<ProcessEntry>& processes) override {
        SnapshotHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
        if (!snapshot.valid()) return false;
        PROCESSENTRY32 entry{};
        entry.dwSize = sizeof entry;
        if (!Process32First(snapshot.get(), &entry)) return false;
        do {
            processes.push_back({entry.th32ProcessID, entry.szExeFile});
            entry.dwSize = sizeof entry;
        } while (Process32Next(snapshot.get(), &entry));
        return true;
    }

    bool HasGameModule(std::uint32_t processId) override {
        // SNAPMODULE32 as well, so that a 64-bit build sees the modules of the 32-bit game.
        SnapshotHandle modules(
            CreateToolhelp32Snapshot(TH32CS_SNAPMODULE | TH32CS_SNAPMODULE32, processId));
        if (!modules.valid()) return false;
        MODULEENTRY32 module{};
        module.dwSize = sizeof module;
        for (BOOL ok = Module32First(modules.get(), &module); ok;
             ok = Module32Next(modules.get(), &module)) {
            if (lstrcmpiA(module.szModule, kGameModuleName) == 0) return true;
        }
        return false;
    }
};

ToolHelpProcesses toolHelpProcesses;

// The process found by the last lookup, asked first next time.
std::uint32_t lastGameProcessId = 0;

// The path of the Zelkor.dat beside this executable. The wide forms are used so that a folder
// name outside the system code page still works; a path too long for the buffer fails instead of
// being cut.
bool AddressFilePath(wchar_t (&path)[MAX_PATH]) {
    wchar_t exePath[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, exePath, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return false;
    return BuildAddressFilePath(exePath, path, MAX_PATH);
}

// Resets the link and looks for the game; on Success its id is in gameProcessId.
ResultCode LookUpGame() {
    gameLink = GameLink{};
    switch (FindGameProcess()) {
        case GameLookupStatus::Found:
            return ResultCode::Success;
        case GameLookupStatus::NotRunning:
            return ResultCode::ProcessNotFound;
        case GameLookupStatus::NoProcessList:
            break;
    }
    return ResultCode::UnexpectedError;
}

// Finds the game, reads the address file and opens the game's process into processMemory.
ResultCode OpenGameProcess(std::uint32_t (&addresses)[kGameValueCount]) {
    const ResultCode found = LookUpGame();
    if (found != ResultCode::Success) return found;

    if (!ReadAddressFile(addresses)) return ResultCode::UnexpectedError;

    const HANDLE process = OpenProcess(PROCESS_VM_READ, FALSE, gameLink.gameProcessId);
    if (process == nullptr) return ResultCode::UnexpectedError;
    processMemory.Attach(process);
    return ResultCode::Success;
}

}  // namespace

std::wstring AddressFileOfThisProgram() {
    wchar_t path[MAX_PATH];
    return AddressFilePath(path) ? std::wstring(path) : std::wstring();
}

bool AddressFileOfThisProgramExists() {
    const std::wstring path = AddressFileOfThisProgram();
    return !path.empty() && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool ReadAddressFile(std::uint32_t (&addresses)[kGameValueCount]) {
    wchar_t path[MAX_PATH];
    if (!AddressFilePath(path)) return false;
    for (int number = 1; number <= kGameValueCount; ++number) {
        // The keys are ASCII ("DATA01"); copied up to and with their terminator.
        wchar_t key[8] = {};
        const char* narrowKey = AddressKey(number);
        for (int k = 0; k < 7 && narrowKey[k] != 0; ++k)
            key[k] = static_cast<wchar_t>(narrowKey[k]);
        wchar_t wide[kAddressValueChars + 1];
        GetPrivateProfileStringW(L"DATA", key, L"0", wide, kAddressValueChars + 1, path);
        // Hex digits, blanks, signs and the prefix are ASCII; anything else ends the number.
        char text[kAddressValueChars + 1] = {};
        for (std::size_t k = 0; k < kAddressValueChars && wide[k] != 0; ++k) {
            text[k] = wide[k] < 0x80 ? static_cast<char>(wide[k]) : '?';
        }
        addresses[number - 1] = ParseAddressValue(text);
    }
    return true;
}

namespace {

// Page protections that can be read: not PAGE_NOACCESS, and not a guard page, whose first read
// would change it.
bool ReadableProtection(DWORD protect) {
    if ((protect & (PAGE_GUARD | PAGE_NOACCESS)) != 0) return false;
    constexpr DWORD kReadable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY |
                                PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    return (protect & kReadable) != 0;
}

// What the process has committed and can be read, below 4 GiB, in ascending order.
void ReadableMemory(HANDLE process, std::vector<MemoryRange>& ranges) {
    constexpr std::uint64_t kTop = std::uint64_t{1} << 32;
    std::uint64_t at = 0;
    while (at < kTop) {
        MEMORY_BASIC_INFORMATION info{};
        if (VirtualQueryEx(process, reinterpret_cast<LPCVOID>(static_cast<std::uintptr_t>(at)),
                           &info, sizeof info) == 0) {
            break;
        }
        const auto base = reinterpret_cast<std::uintptr_t>(info.BaseAddress);
        const std::uint64_t end = std::uint64_t{base} + info.RegionSize;
        if (end <= at) break;
        if (info.State == MEM_COMMIT && ReadableProtection(info.Protect)) {
            const std::uint64_t stop = end < kTop ? end : kTop;
            AppendReadable(ranges, static_cast<std::uint32_t>(base),
                           static_cast<std::uint32_t>(stop - base));
        }
        at = end;
    }
}

// The pages of the game's program image: the module WP8.EXE.
bool GameImage(std::uint32_t processId, std::vector<ImageRange>& image) {
    SnapshotHandle modules(
        CreateToolhelp32Snapshot(TH32CS_SNAPMODULE | TH32CS_SNAPMODULE32, processId));
    if (!modules.valid()) return false;
    MODULEENTRY32 module{};
    module.dwSize = sizeof module;
    for (BOOL ok = Module32First(modules.get(), &module); ok;
         ok = Module32Next(modules.get(), &module)) {
        if (lstrcmpiA(module.szModule, kGameModuleName) != 0) continue;
        const auto start = reinterpret_cast<std::uintptr_t>(module.modBaseAddr);
        const std::uint64_t end = std::uint64_t{start} + module.modBaseSize;
        if (end > (std::uint64_t{1} << 32) || end <= start) return false;
        image.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end)});
        return true;
    }
    return false;
}

}  // namespace

ResultCode OpenWholeGame(GameMemory** memory, GameMemoryMap& map) {
    if (memory == nullptr) return ResultCode::UnexpectedError;
    const ResultCode found = LookUpGame();
    if (found != ResultCode::Success) return found;
    const std::uint32_t processId = gameLink.gameProcessId;
    gameLink = GameLink{};
    const HANDLE process =
        OpenProcess(PROCESS_VM_READ | PROCESS_QUERY_INFORMATION, FALSE, processId);
    if (process == nullptr) return ResultCode::UnexpectedError;
    map = GameMemoryMap{};
    ReadableMemory(process, map.readable);
    if (!GameImage(processId, map.image)) {
        CloseHandle(process);
        return ResultCode::UnexpectedError;
    }
    processMemory.Attach(process);
    *memory = &processMemory;
    return ResultCode::Success;
}

ProcessSource& SystemProcesses() {
    return toolHelpProcesses;
}

GameLookupStatus FindGameProcess(GameLookup lookup) {
    const GameLookupResult result = FindGame(toolHelpProcesses, lastGameProcessId, lookup);
    gameLink.gameProcessId = result.id;
    if (result.status == GameLookupStatus::Found) lastGameProcessId = result.id;
    return result.status;
}

ResultCode OpenGame() {
    std::uint32_t addresses[kGameValueCount];
    const ResultCode code = OpenGameProcess(addresses);
    if (code != ResultCode::Success) return code;
    return OpenGameOn(processMemory, gameLink.gameProcessId, addresses);
}

ResultCode OpenGameMemory(std::uint32_t (&addresses)[kGameValueCount], GameMemory** memory) {
    if (memory == nullptr) return ResultCode::UnexpectedError;
    const ResultCode code = OpenGameProcess(addresses);
    gameLink = GameLink{};
    if (code != ResultCode::Success) return code;
    // Without the file every address is 0 and a refresh fails reading the first value.
    wchar_t path[MAX_PATH];
    if (!AddressFilePath(path) || GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) {
        processMemory.Close();
        return ResultCode::MemoryReadFailed;
    }
    *memory = &processMemory;
    return ResultCode::Success;
}
