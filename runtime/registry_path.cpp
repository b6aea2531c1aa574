/*
 * Splits a registry path at its last backslash: "Software\App\Ver" gives subkey "Software\App" and
 * value name "Ver".
 */
#include "runtime/registry_path.h"

namespace lirvo::runtime {

RegistryPath SplitRegistryPath(std::wstring_view path) {
    const std::size_t last = path.find_last_of(L'\\');
    if (last == std::wstring_view::npos) return {{}, std::wstring(path)};
    return {std::wstring(path.substr(0, last)), std::wstring(path.substr(last + 1))};
}

}  // namespace lirvo::runtime
