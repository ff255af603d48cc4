// Edge coverage for AFL++ from GCC's own instrumentation. The engine build compiles every file
// with -fsanitize-coverage=trace-pc,trace-cmp: GCC then calls __sanitizer_cov_trace_pc at the
// start of every basic block, and the comparison hooks that AFL++'s runtime already provides.
// Here each block becomes a number from its place in the program, and each pair of blocks run
// one after the other an entry of AFL++'s coverage map, as AFL++'s own instrumentation counts
// edges. (The AFL++ GCC plugin of the distribution cannot be used: it refuses any compiler
// build other than the one it was made against.)
#include <cstddef>
#include <cstdint>

extern "C" {
// AFL++'s runtime: the shared coverage map (a dummy before the engine connects).
extern std::uint8_t* __afl_area_ptr;
// The linker's mark of the program's first byte, so that block numbers do not depend on where
// the program is loaded.
extern char __executable_start;
}

namespace {

// The map size of AFL++'s runtime when nothing tells it another.
constexpr std::uintptr_t kMapMask = (1u << 16) - 1;

thread_local std::uintptr_t previousBlock = 0;

}  // namespace

extern "C" __attribute__((no_sanitize_coverage, no_sanitize_address, no_sanitize("undefined"))) void
__sanitizer_cov_trace_pc() {
    std::uintptr_t at = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)) -
                        reinterpret_cast<std::uintptr_t>(&__executable_start);
    // Mix the offset so that nearby blocks land far apart in the map.
    at = (at ^ (at >> 15)) * 0x2C1B3C6Du;
    const std::uintptr_t block = (at ^ (at >> 12)) & kMapMask;
    ++__afl_area_ptr[block ^ previousBlock];
    previousBlock = block >> 1;
}
