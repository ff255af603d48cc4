// The simulated game, built as the game is: linked at a fixed image base with no relocation, it
// keeps the fifteen words in its own static data (.data and .bss) among other static words, lays
// the world's heap with its tables and the traps into memory it allocates at addresses of the seed,
// commits filler memory when asked, writes the matching Zelkor.dat into the folder given on its
// command line, and waits until it is told to quit ("WP8.EXE --quit", or the process is ended).
//
//   WP8.EXE FOLDER [--seed N] [--filler-mb N]
//   WP8.EXE --quit
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "demo/demo_process.h"
#include "demo/world.h"
#include "gamelink/address_file.h"

// The game's static data, in this program's own: an initialised array, which lies in the image's
// .data, and a zero-initialised one, in its .bss, as a game's globals lie (not local to this
// file, so that the stores into them stay).
alignas(16) std::uint32_t wp8StaticData[kDemoMaxDataBytes / 4] = {1};
alignas(16) std::uint32_t wp8StaticBss[kDemoMaxBssBytes / 4];

namespace {

const wchar_t kQuitEventName[] = L"ZelkorSimulatedGameQuit";

constexpr std::uint64_t kReservation = 0x10000;  // the granularity of VirtualAlloc's reservations

std::uint64_t RoundDown(std::uint64_t n) {
    return n / kReservation * kReservation;
}
std::uint64_t RoundUp(std::uint64_t n) {
    return (n + kReservation - 1) / kReservation * kReservation;
}

void* At(std::uint64_t address) {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(address));
}

// Reserves the stretch the allocated regions span and commits only the regions, so that the
// gaps between them stay unreadable as they are in the image.
bool PlaceRegions(const ImageMemory& memory) {
    const auto& regions = memory.Regions();
    if (regions.empty()) return true;
    const std::uint64_t start = RoundDown(regions.front().address);
    const std::uint64_t end =
        RoundUp(std::uint64_t{regions.back().address} + regions.back().bytes.size());
    void* reserved =
        VirtualAlloc(At(start), static_cast<SIZE_T>(end - start), MEM_RESERVE, PAGE_READWRITE);
    if (reserved == nullptr) return false;
    for (const ImageMemory::Region& region : regions) {
        void* at =
            VirtualAlloc(At(region.address), region.bytes.size(), MEM_COMMIT, PAGE_READWRITE);
        if (at == nullptr) {
            VirtualFree(reserved, 0, MEM_RELEASE);
            return false;
        }
        std::memcpy(at, region.bytes.data(), region.bytes.size());
    }
    return true;
}

// Commits the filler and fills it in place.
bool PlaceFiller(const DemoProcess& process) {
    if (process.filler.length == 0) return true;
    void* at = VirtualAlloc(At(process.filler.address), process.filler.length,
                            MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (at == nullptr) return false;
    FillDemoFiller(process.seed, process.filler.address, static_cast<std::uint8_t*>(at),
                   process.filler.length);
    return true;
}

bool WriteAddressFile(const std::wstring& folder, const DemoWorld& world, std::uint32_t seed,
                      std::uint32_t base, std::uint32_t statics, std::uint32_t bss) {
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
    std::snprintf(line, sizeof line, "Statics=%08X\r\nBss=%08X\r\n", static_cast<unsigned>(statics),
                  static_cast<unsigned>(bss));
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

// Reads --seed and --filler-mb from the command line; false for anything else.
bool ReadOptions(int argc, wchar_t** argv, std::uint32_t& seed, std::uint32_t& fillerMegabytes) {
    for (int i = 2; i < argc; i += 2) {
        if (i + 1 >= argc) return false;
        const auto value = static_cast<std::uint32_t>(std::wcstoul(argv[i + 1], nullptr, 10));
        if (std::wcscmp(argv[i], L"--seed") == 0) {
            seed = value;
        } else if (std::wcscmp(argv[i], L"--filler-mb") == 0) {
            fillerMegabytes = value;
        } else {
            return false;
        }
    }
    return true;
}

const char kUsage[] =
    "usage: WP8.EXE FOLDER [--seed N] [--filler-mb N]\n"
    "       WP8.EXE --quit\n"
    "The simulated WinningPost8: lays the horse world of seed N (default 8) into its memory,\n"
    "with N MB of filler memory (default 0), writes the matching Zelkor.dat into FOLDER and\n"
    "runs until WP8.EXE --quit is run.\n";

int wmain(int argc, wchar_t** argv) {
    if (argc == 2 && std::wcscmp(argv[1], L"--quit") == 0) return Quit();
    if (argc == 2 && (std::wcscmp(argv[1], L"--help") == 0 || std::wcscmp(argv[1], L"-h") == 0 ||
                      std::wcscmp(argv[1], L"/?") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    std::uint32_t seed = kDemoSeed, fillerMegabytes = 0;
    // A folder that starts like an option is a mistyped option, not a folder.
    if (argc < 2 || argv[1][0] == L'-' || !ReadOptions(argc, argv, seed, fillerMegabytes)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const auto staticAddress = reinterpret_cast<std::uintptr_t>(wp8StaticData);
    const auto bssAddress = reinterpret_cast<std::uintptr_t>(wp8StaticBss);
    if (staticAddress > 0xFFFFFFFCu || bssAddress > 0xFFFFFFFCu) {
        std::fprintf(stderr, "WP8: the program was not loaded below 4 GiB.\n");
        return 1;
    }

    HANDLE quit = CreateEventW(nullptr, TRUE, FALSE, kQuitEventName);
    if (quit == nullptr) return 1;

    // The game's values are 32-bit addresses: find a free stretch below 2 GiB for the tables,
    // from the address of the seed on.
    DemoProcess* process = new DemoProcess;
    DemoProcessOptions options;
    options.seed = seed;
    options.staticAddress = static_cast<std::uint32_t>(staticAddress);
    options.bssAddress = static_cast<std::uint32_t>(bssAddress);
    options.fillerMegabytes = fillerMegabytes;
    bool placed = false;
    for (std::uint32_t base = DemoTableBase(seed); !placed && base < 0x70000000;
         base += 0x01000000) {
        options.tableBase = base;
        placed = BuildDemoProcess(options, *process) && PlaceRegions(process->world.memory);
    }
    if (!placed || !PlaceFiller(*process)) {
        std::fprintf(stderr, "WP8: no free memory below 2 GiB for the world.\n");
        return 1;
    }
    if (process->statics.size() > sizeof wp8StaticData ||
        process->bss.size() > sizeof wp8StaticBss) {
        std::fprintf(stderr, "WP8: the static data does not fit.\n");
        return 1;
    }
    std::memcpy(wp8StaticData, process->statics.data(), process->statics.size());
    std::memcpy(wp8StaticBss, process->bss.data(), process->bss.size());
    const std::uint32_t base = options.tableBase;
    if (!WriteAddressFile(argv[1], process->world, seed, base, options.staticAddress,
                          options.bssAddress)) {
        std::fprintf(stderr, "WP8: cannot write Zelkor.dat.\n");
        return 1;
    }
    delete process;
    std::printf("Simulated WinningPost8 running (seed %u, world at 0x%08X).\n",
                static_cast<unsigned>(seed), static_cast<unsigned>(base));
    std::fflush(stdout);
    WaitForSingleObject(quit, INFINITE);
    CloseHandle(quit);
    return 0;
}
