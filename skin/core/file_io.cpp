/*
 * Reads and writes whole files through Win32 handles; the narrow-path overloads convert the
 * program text to a wide path and defer to the wide ones. A read sizes its buffer from the file's
 * size and then loops until it is full; a write loops until every byte is accepted.
 */
#include "skin/core/file_io.h"

#include <windows.h>

#include <limits>

#include "platform/program_text.h"
#include "platform/unique_handle.h"

namespace lirvo {

std::optional<ByteArray> ReadWholeFile(const std::string& path) { return ReadWholeFile(WideFromProgramText(path)); }

bool WriteWholeFile(const std::string& path, const ByteArray& bytes) {
    return WriteWholeFile(WideFromProgramText(path), bytes);
}

std::optional<ByteArray> ReadWholeFile(const std::wstring& path) {
    UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return std::nullopt;
    LARGE_INTEGER size{};
    // Files larger than a DWORD can count are refused, so each ReadFile length below fits its
    // DWORD parameter.
    if (!::GetFileSizeEx(file.Get(), &size) || size.QuadPart > std::numeric_limits<DWORD>::max()) return std::nullopt;

    ByteArray bytes(static_cast<std::size_t>(size.QuadPart));
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD read = 0;
        if (!::ReadFile(file.Get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &read, nullptr))
            return std::nullopt;
        if (read == 0) break;  // the file shrank while we read it
        done += read;
    }
    // Trims the buffer only when the file shrank; otherwise done already equals the size.
    bytes.resize(done);
    return bytes;
}

bool WriteWholeFile(const std::wstring& path, const ByteArray& bytes) {
    // CREATE_ALWAYS empties an existing file before the first byte is written.
    UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        // A write that accepts no bytes counts as failure, which keeps the loop from spinning
        // forever.
        if (!::WriteFile(file.Get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &written, nullptr) ||
            written == 0)
            return false;
        done += written;
    }
    return true;
}

}  // namespace lirvo
