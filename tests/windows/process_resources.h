// What this test program holds of the system right now: handles, private memory, GDI and USER
// objects and windows, read the same way before and after a run of work so that a leak shows
// as growth. Wine answers some of these questions with 0; each function says what it does there.
#pragma once

#include <windows.h>
// psapi.h needs windows.h first.
#include <psapi.h>

#include <cstdint>
#include <vector>

namespace process_resources {

// One entry of the system's handle list (SystemExtendedHandleInformation), as ntdll lays it out.
struct SystemHandleEntry {
    void* object;
    ULONG_PTR processId;
    ULONG_PTR handleValue;
    ULONG grantedAccess;
    USHORT creatorBackTraceIndex;
    USHORT objectTypeIndex;
    ULONG handleAttributes;
    ULONG reserved;
};

struct SystemHandleList {
    ULONG_PTR count;
    ULONG_PTR reserved;
    SystemHandleEntry entries[1];
};

constexpr ULONG kSystemExtendedHandleInformation = 64;
constexpr LONG kStatusInfoLengthMismatch = static_cast<LONG>(0xC0000004L);
constexpr std::size_t kFirstHandleListBytes = std::size_t{1} << 20;
constexpr std::size_t kMostHandleListBytes = std::size_t{64} << 20;

// This process's entries in the system's handle list; -1 when the list cannot be had.
inline long CountHandlesInSystemList() {
    using QuerySystemInformation = LONG(WINAPI*)(ULONG, void*, ULONG, ULONG*);
    const auto query = reinterpret_cast<QuerySystemInformation>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    if (query == nullptr) return -1;
    std::vector<ULONG_PTR> buffer(kFirstHandleListBytes / sizeof(ULONG_PTR));
    for (;;) {
        ULONG needed = 0;
        const ULONG bytes = static_cast<ULONG>(buffer.size() * sizeof(ULONG_PTR));
        const LONG status = query(kSystemExtendedHandleInformation, buffer.data(), bytes, &needed);
        if (status == kStatusInfoLengthMismatch && bytes < kMostHandleListBytes) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (status != 0) return -1;
        break;
    }
    const auto* list = reinterpret_cast<const SystemHandleList*>(buffer.data());
    long own = 0;
    for (ULONG_PTR n = 0; n < list->count; ++n)
        if (list->entries[n].processId == GetCurrentProcessId()) ++own;
    return own;
}

// The handles this process holds. Wine (8.0) answers GetProcessHandleCount with success and 0,
// which no live Windows process can hold; there the system's handle list is counted instead.
inline long HandleCount() {
    DWORD count = 0;
    if (GetProcessHandleCount(GetCurrentProcess(), &count) && count > 0)
        return static_cast<long>(count);
    return CountHandlesInSystemList();
}

// The private memory this process has committed, in bytes. Windows reports it as PrivateUsage
// and as PagefileUsage alike; Wine leaves PrivateUsage 0 and fills PagefileUsage, so that is read.
inline std::uint64_t PrivateBytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return counters.PagefileUsage;
}

// The physical memory this process uses, in bytes (Wine: the resident set of its Unix process).
inline std::uint64_t WorkingSetBytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return counters.WorkingSetSize;
}

// GDI and USER objects of this process. Wine (8.0) does not count them and always answers 0;
// the numbers mean something on Windows only.
inline DWORD GdiObjects() {
    return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
}
inline DWORD UserObjects() {
    return GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
}

// Adds one to the count at `context` for each window enumerated (a CALLBACK, as the enumeration
// functions expect; a lambda has the wrong calling convention in a 32-bit build).
inline BOOL CALLBACK CountWindow(HWND, LPARAM context) {
    ++*reinterpret_cast<long*>(context);
    return TRUE;
}

inline BOOL CALLBACK CountWindowAndChildren(HWND top, LPARAM context) {
    CountWindow(top, context);
    EnumChildWindows(top, &CountWindow, context);
    return TRUE;
}

// The windows of this thread, top-level and child: a window left behind shows here under Wine
// as well, where the USER object count is 0.
inline long ThreadWindowCount() {
    long count = 0;
    EnumThreadWindows(GetCurrentThreadId(), &CountWindowAndChildren,
                      reinterpret_cast<LPARAM>(&count));
    return count;
}

// Everything above at one moment.
struct Snapshot {
    long handles = 0;
    std::uint64_t privateBytes = 0;
    std::uint64_t workingSetBytes = 0;
    DWORD gdiObjects = 0;
    DWORD userObjects = 0;
    long windows = 0;
};

inline Snapshot Take() {
    return {HandleCount(), PrivateBytes(), WorkingSetBytes(),
            GdiObjects(),  UserObjects(),  ThreadWindowCount()};
}

}  // namespace process_resources
