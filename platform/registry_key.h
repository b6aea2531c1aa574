#pragma once
// Owner of one open registry key: closes it exactly once, and reads the
// values the programs look at. Predefined roots are never owned.

#include <windows.h>

#include <optional>
#include <string>
#include <utility>

namespace lirvo {

class RegistryKey {
public:
    RegistryKey() = default;
    explicit RegistryKey(HKEY key) : key_(key) {}
    // Opens an existing key; empty when it cannot be opened with `access`.
    RegistryKey(HKEY root, const std::wstring& path, REGSAM access) {
        if (::RegOpenKeyExW(root, path.c_str(), 0, access, &key_) != ERROR_SUCCESS) key_ = nullptr;
    }
    RegistryKey(RegistryKey&& other) noexcept : key_(std::exchange(other.key_, nullptr)) {}
    RegistryKey& operator=(RegistryKey&& other) noexcept {
        if (this != &other) Reset(std::exchange(other.key_, nullptr));
        return *this;
    }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    ~RegistryKey() { Reset(); }

    HKEY Get() const { return key_; }
    explicit operator bool() const { return key_ != nullptr; }
    // For functions that hand out a new key through an out-parameter.
    HKEY* Put() {
        Reset();
        return &key_;
    }
    void Reset(HKEY key = nullptr) {
        if (key_) ::RegCloseKey(key_);
        key_ = key;
    }

    // A REG_SZ or REG_EXPAND_SZ value as stored (not expanded); nothing for
    // any other type or a missing value. `name` nullptr or "" is the default value.
    std::optional<std::wstring> ReadString(const wchar_t* name) const {
        DWORD type = 0, size = 0;
        if (!key_ || ::RegQueryValueExW(key_, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
            (type != REG_SZ && type != REG_EXPAND_SZ))
            return std::nullopt;
        // The stored data need not end with a zero, nor be a whole number of units.
        std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
        DWORD room = static_cast<DWORD>(value.size() * sizeof(wchar_t));
        if (::RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &room) !=
                ERROR_SUCCESS ||
            (type != REG_SZ && type != REG_EXPAND_SZ))
            return std::nullopt;
        value.resize(wcsnlen(value.c_str(), value.size()));
        return value;
    }

    std::optional<DWORD> ReadDword(const wchar_t* name) const {
        DWORD type = 0, value = 0, size = sizeof(value);
        if (!key_ ||
            ::RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
            type != REG_DWORD)
            return std::nullopt;
        return value;
    }

    // True for an open key with neither subkeys nor values.
    bool IsEmpty() const {
        DWORD subkeys = 0, values = 0;
        return key_ &&
               ::RegQueryInfoKeyW(key_, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                                  nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
               subkeys == 0 && values == 0;
    }

private:
    HKEY key_ = nullptr;
};

}  // namespace lirvo
