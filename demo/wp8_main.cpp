// The simulated game: lays the demo world into its own memory at the addresses the world names,
// writes the matching Zelkor.dat into the folder given on its command line, and waits until it
// is told to quit ("WP8.EXE --quit", or the process is ended).
//
//   WP8.EXE FOLDER [--seed N]
//   WP8.EXE --quit
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "demo/world.h"
#include "gamelink/address_file.h"

namespace {

const wchar_t kQuitEventName[] = L"ZelkorSimulatedGameQuit";

// Reserves the whole span at `base` and commits only the regions, so that the gaps between them
// stay unreadable as they are in the image.
bool PlaceWorld(const DemoWorld& world, std::uint32_t base) {
    void* reserved = VirtualAlloc(reinterpret_cast<void*>(static_cast<std::uintptr_t>(base)),
                                  DemoWorldSpan(), MEM_RESERVE, PAGE_READWRITE);
    if (reserved == nullptr) return false;
    for (const ImageMemory::Region& region : world.memory.Regions()) {
        void* at =
            VirtualAlloc(reinterpret_cast<void*>(static_cast<std::uintptr_t>(region.address)),
                         region.bytes.size(), MEM_COMMIT, PAGE_READWRITE);
        if (at == nullptr) {
            VirtualFree(reserved, 0, MEM_RELEASE);
            return false;
        }
        std::memcpy(at, region.bytes.data(), region.bytes.size());
    }
    return true;
}

bool WriteAddressFile(const std::wstring& folder, const DemoWorld& world, std::uint32_t seed,
                      std::uint32_t base) {
    std::string text = "; Written by the simulated WinningPost8 for this run.\r\n[DATA]\r\n";
    char line[64];
    for (int n = 1; n <= kGameValueCount; ++n) {
        std::snprintf(line, sizeof line, "%s=%08X\r\n", AddressKey(n),
                      static_cast<unsigned>(world.addresses[n - 1]));
        text += line;
    }
    std::snprintf(line, sizeof line, "[DEMO]\r\nSeed=%u\r\nBase=%08X\r\n",
                  static_cast<unsigned>(seed), static_cast<unsigned>(base));
    text += line;

    // Written beside the target and moved over it, so a reader never sees half a file.
    const std::wstring target = folder + L"\\Zelkor.dat";
    const std::wstring temporary = target + L".tmp";
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const BOOL ok =
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    if (!ok || written != text.size()) {
        DeleteFileW(temporary.c_str());
        return false;
    }
    return MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

int Quit() {
    HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, kQuitEventName);
    if (event == nullptr) {
        std::fprintf(stderr, "WP8: no simulated game is running.\n");
        return 1;
    }
    SetEvent(event);
    CloseHandle(event);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 2 && std::wcscmp(argv[1], L"--quit") == 0) return Quit();
    if (argc != 2 && !(argc == 4 && std::wcscmp(argv[2], L"--seed") == 0)) {
        std::fprintf(stderr, "usage: WP8.EXE FOLDER [--seed N]\n       WP8.EXE --quit\n");
        return 2;
    }
    const std::uint32_t seed =
        argc == 4 ? static_cast<std::uint32_t>(std::wcstoul(argv[3], nullptr, 10)) : kDemoSeed;

    HANDLE quit = CreateEventW(nullptr, TRUE, FALSE, kQuitEventName);
    if (quit == nullptr) return 1;

    // The game's values are 32-bit addresses: find a free stretch below 2 GiB for the world.
    DemoWorld* world = new DemoWorld;
    std::uint32_t base = 0;
    for (std::uint32_t candidate = kDemoBase; candidate + DemoWorldSpan() < 0x7F000000;
         candidate += 0x01000000) {
        if (BuildDemoWorld(seed, candidate, *world) && PlaceWorld(*world, candidate)) {
            base = candidate;
            break;
        }
    }
    if (base == 0) {
        std::fprintf(stderr, "WP8: no free memory below 2 GiB for the world.\n");
        return 1;
    }
    if (!WriteAddressFile(argv[1], *world, seed, base)) {
        std::fprintf(stderr, "WP8: cannot write Zelkor.dat.\n");
        return 1;
    }
    delete world;
    std::printf("Simulated WinningPost8 running (seed %u, world at 0x%08X).\n",
                static_cast<unsigned>(seed), static_cast<unsigned>(base));
    std::fflush(stdout);
    WaitForSingleObject(quit, INFINITE);
    CloseHandle(quit);
    return 0;
}
