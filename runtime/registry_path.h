#pragma once
// How the runtime reads a registry path: the text before its last backslash
// names the subkey, the text after it the value. A path ending in a backslash
// names the key's default value; a path without one names a value directly
// under the root.

#include <string>
#include <string_view>

namespace lirvo::runtime {

struct RegistryPath {
    std::wstring subkey;
    std::wstring valueName;
};

RegistryPath SplitRegistryPath(std::wstring_view path);

}  // namespace lirvo::runtime
