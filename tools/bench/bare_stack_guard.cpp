// The stack protector's canary and its failure for the start-up floor. The
// compiler's own runtime defines them too, with a constructor that asks the
// system's cryptographic provider for the canary: advapi32 and the
// provider's libraries are then loaded before WinMain, which a floor of the
// setup window's start must not pay for. Defined here, they keep that
// runtime out of the program; the canary is seeded from what kernel32 tells
// of this process and this moment, before any function that checks it runs.
// The code compiled with the protector stays protected: the canary only has
// to be unknown to whatever overruns a buffer.

#include <windows.h>

#include <cstdint>

namespace {

// The status Windows gives a process ended for a smashed stack.
constexpr UINT kStackBufferOverrun = 0xC0000409;

}  // namespace

extern "C" {

// A value of its own until the constructor below seeds it.
std::uintptr_t __stack_chk_guard = static_cast<std::uintptr_t>(0x2F6B9A4E57C31D85ull);

// Called by a protected function that found its canary overwritten: the
// process ends at once, without unwinding through the damaged frames.
[[noreturn]] void __stack_chk_fail() {
    ::TerminateProcess(::GetCurrentProcess(), kStackBufferOverrun);
    __builtin_unreachable();
}

}  // extern "C"

namespace {

// Runs among the constructors, from the C runtime's start-up code, which
// checks no canary: no frame that stored the old value is live when it
// changes. It must not check one itself.
__attribute__((constructor, no_stack_protector)) void SeedStackGuard() {
    LARGE_INTEGER counter{};
    ::QueryPerformanceCounter(&counter);
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    std::uint64_t seed = static_cast<std::uint64_t>(counter.QuadPart);
    seed ^= (static_cast<std::uint64_t>(now.dwHighDateTime) << 32 | now.dwLowDateTime) * 0x9E3779B97F4A7C15ull;
    seed ^= static_cast<std::uint64_t>(::GetCurrentProcessId()) << 32 | ::GetCurrentThreadId();
    seed ^= reinterpret_cast<std::uintptr_t>(&counter);  // where the stack lies, which ASLR moves
    seed ^= seed >> 29;
    seed *= 0xBF58476D1CE4E5B9ull;
    seed ^= seed >> 32;
    if (seed == 0) seed = 0x2F6B9A4E57C31D85ull;
    __stack_chk_guard = static_cast<std::uintptr_t>(seed);
}

}  // namespace
