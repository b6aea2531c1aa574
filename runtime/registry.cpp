/*
 * Writes text, number and byte values to the registry under a root given by number. Each RegWrite
 * overload passes its value type, data and byte size to SetValue, which splits the path into
 * subkey and value name, opens the subkey for writing or creates it, and stores the value.
 */
#include "runtime/registry.h"

#include <windows.h>

#include <string>

#include "platform/registry_key.h"
#include "runtime/registry_path.h"

namespace lirvo::runtime {
namespace {

HKEY RootKey(std::int32_t root) {
    switch (root) {
        case 1: return HKEY_CLASSES_ROOT;
        case 2: return HKEY_CURRENT_CONFIG;
        case 4: return HKEY_LOCAL_MACHINE;
        case 5: return HKEY_USERS;
        default: return HKEY_CURRENT_USER;
    }
}

// Opens the path's subkey for writing, creating it when it cannot be opened.
RegistryKey OpenForWriting(std::int32_t root, const std::wstring& subkey) {
    RegistryKey key;
    if (::RegOpenKeyExW(RootKey(root), subkey.c_str(), 0, KEY_WRITE, key.Put()) == ERROR_SUCCESS) return key;
    if (::RegCreateKeyExW(RootKey(root), subkey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, key.Put(), nullptr) ==
        ERROR_SUCCESS)
        return key;
    // Both the open and the create failed: the empty key makes SetValue return false.
    return RegistryKey();
}

bool SetValue(std::int32_t root, std::wstring_view path, DWORD type, const void* data, std::size_t size) {
    // RegSetValueExW takes the size as a DWORD, so a larger size would be cut short by the cast
    // below and is refused instead.
    if (size > MAXDWORD) return false;
    const RegistryPath parts = SplitRegistryPath(path);
    const RegistryKey key = OpenForWriting(root, parts.subkey);
    if (!key) return false;
    return ::RegSetValueExW(key.Get(), parts.valueName.c_str(), 0, type, static_cast<const BYTE*>(data),
                            static_cast<DWORD>(size)) == ERROR_SUCCESS;
}

}  // namespace

bool RegWrite(std::int32_t root, std::wstring_view path, std::wstring_view text) {
    const std::wstring terminated(text);
    // The copy into a std::wstring supplies the terminating zero that a string_view lacks, and the
    // size counts it: "ab" gives (2 + 1) * 2 = 6 bytes.
    return SetValue(root, path, REG_SZ, terminated.c_str(), (terminated.size() + 1) * sizeof(wchar_t));
}

bool RegWrite(std::int32_t root, std::wstring_view path, std::int32_t number) {
    // The bits are kept as they are, so -1 is stored as 0xFFFFFFFF.
    const DWORD value = static_cast<DWORD>(number);
    return SetValue(root, path, REG_DWORD, &value, sizeof value);
}

bool RegWrite(std::int32_t root, std::wstring_view path, std::span<const std::uint8_t> bytes) {
    return SetValue(root, path, REG_BINARY, bytes.data(), bytes.size());
}

}  // namespace lirvo::runtime
