#pragma once
// Reading back what setup wrote to the registry, for the setup tests: text
// values as they stand, DWORD values as "dword:N"; nothing when absent. Read
// through the W functions, as the registry keeps them, so that a key or a
// text of any language reads the same whatever the system's code page.

#include <windows.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "payload/association_record.h"

namespace lirvo::testing {

inline std::optional<std::wstring> ReadRegistryText(HKEY root, const std::wstring& key,
                                                    const wchar_t* value = nullptr) {
    DWORD type = 0;
    DWORD size = 0;
    if (::RegGetValueW(root, key.c_str(), value, RRF_RT_ANY, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    // Room for a terminator the stored text may lack; a path deep in the
    // temporary folder is longer than any fixed buffer would want to guess.
    std::vector<wchar_t> data(size / sizeof(wchar_t) + 2, L'\0');
    size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    if (::RegGetValueW(root, key.c_str(), value, RRF_RT_ANY, &type, data.data(), &size) != ERROR_SUCCESS)
        return std::nullopt;
    if (type == REG_DWORD) {
        DWORD number = 0;
        std::memcpy(&number, data.data(), sizeof number);
        return L"dword:" + std::to_wstring(number);
    }
    return std::wstring(data.data());
}

inline std::optional<std::wstring> ReadClassesText(const std::wstring& key, const wchar_t* value = nullptr) {
    return ReadRegistryText(HKEY_CLASSES_ROOT, key, value);
}

// Removes the record of the association setup replaced, so that the next
// installation makes a new one.
inline void ForgetRecordedAssociation() {
    ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, payload::kAssociationRecordKey);
    ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, payload::kAssociationRecordKey);
}

}  // namespace lirvo::testing
