#pragma once
// UTF-8 of a wide text, for what tests and their helper programs print or
// record: readable whatever code page the prefix runs.

#include <windows.h>

#include <string>
#include <string_view>

namespace lirvo::testing {

inline std::string Utf8(std::wstring_view text) {
    if (text.empty()) return {};
    const int units = static_cast<int>(text.size());
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), units, nullptr, 0, nullptr, nullptr);
    std::string utf8(size > 0 ? static_cast<std::size_t>(size) : 0u, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), units, utf8.data(), size, nullptr, nullptr);
    return utf8;
}

}  // namespace lirvo::testing
