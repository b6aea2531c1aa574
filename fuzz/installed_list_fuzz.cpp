// The installation's list of what it wrote, as the uninstaller reads it: no
// entry it accepts can lead out of the folder, and a list it writes reads
// back to the same entries.

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "payload/installed_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lirvo::payload;
    const std::vector<std::uint8_t> bytes(data, data + size);
    const auto paths = ParseInstalledList(bytes);
    if (!paths) return 0;
    for (const std::wstring& path : *paths) {
        if (!IsPathInsideFolder(path)) std::abort();
        if (path.find(L"..") == 0 || path.find(L":") != std::wstring::npos || path.front() == L'\\') std::abort();
    }
    const auto again = ParseInstalledList(FormatInstalledList(*paths));
    if (!again) std::abort();
    for (const std::wstring& path : *paths)
        if (std::find(again->begin(), again->end(), path) == again->end()) std::abort();
    const InstalledEntries entries = SplitInstalledEntries(*again);
    if (entries.files.size() + entries.folders.size() != again->size()) std::abort();
    return 0;
}
