// Archive entry names: a name that is accepted never leaves the target
// folder, whatever UTF-16 units it is made of (the bytes are taken two at a
// time, as a decoded name reaches the rule).

#include <cstdlib>
#include <string>

#include "runtime/archive_paths.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::wstring name;
    for (std::size_t i = 0; i + 1 < size; i += 2) name += static_cast<wchar_t>(data[i] | data[i + 1] << 8);
    const auto path = lirvo::runtime::EntryPathInsideTarget(name);
    if (!path) return 0;
    const std::wstring& p = *path;
    if (p.empty() || p.front() == L'\\' || p.find(L':') != std::wstring::npos || p.find(L'/') != std::wstring::npos)
        std::abort();
    // No level may climb.
    std::size_t start = 0;
    for (std::size_t i = 0; i <= p.size(); ++i) {
        if (i == p.size() || p[i] == L'\\') {
            const std::wstring level = p.substr(start, i - start);
            if (!level.empty() && level.find_first_not_of(L". ") == std::wstring::npos) std::abort();
            start = i + 1;
        }
    }
    return 0;
}
