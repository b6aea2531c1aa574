// Registry paths: the split never loses or invents a unit, and the value
// name is always the path's own tail.

#include <cstdlib>
#include <string>

#include "runtime/registry_path.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::wstring text;
    for (std::size_t i = 0; i + 1 < size; i += 2) text += static_cast<wchar_t>(data[i] | data[i + 1] << 8);
    const auto split = lirvo::runtime::SplitRegistryPath(text);
    const std::size_t parts = split.subkey.size() + split.valueName.size();
    if (parts > text.size()) std::abort();
    if (split.valueName.find(L'\\') != std::wstring::npos) std::abort();
    if (!split.valueName.empty() &&
        text.compare(text.size() - split.valueName.size(), std::wstring::npos, split.valueName) != 0)
        std::abort();
    if (parts != text.size() && parts + 1 != text.size()) std::abort();
    return 0;
}
