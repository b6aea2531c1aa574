/*
 * Builds and compares FileRecords maps keyed by the archive's forward-slash paths. ArchiveRecords
 * reads a zip's directory through minizip, taking each entry's size and stored CRC, and turns its
 * DOS time into universal FILETIME ticks. CheckExtracted walks a folder on disk, reads every file
 * back to compute its CRC-32 with zlib, and compares the two maps. InflateAndWrite is the
 * reference extraction that the program is timed against: one buffer per entry, one write, and the
 * entry's time set on the open handle.
 */
#include "tools/bench/extracted_files.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include <unzip.h>

#include "platform/unique_handle.h"
#include "tools/bench/harness.h"

namespace lirvo::bench {
namespace {

// Eight upper-case hex digits, zero-padded, so 0x1A2B prints as 00001A2B.
std::string FormatCrc(unsigned long crc) {
    char text[16];
    std::snprintf(text, sizeof(text), "%08lX", crc);
    return text;
}

// An entry's MS-DOS time as the file system keeps it: universal time.
FILETIME EntryTime(unsigned long dosDate) {
    // minizip packs the DOS date in the high word and the time in the low word. The value is read
    // as local time and shifted to universal time. If either conversion fails, the result is a
    // zero FILETIME, which Value turns into 0.
    FILETIME local{}, universal{};
    if (!::DosDateTimeToFileTime(HIWORD(dosDate), LOWORD(dosDate), &local) ||
        !::LocalFileTimeToFileTime(&local, &universal))
        return {};
    return universal;
}

// Joins the two halves into the single 100-ns tick count that FileRecord::writeTime holds.
std::uint64_t Value(const FILETIME& time) {
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// The files found below a folder, each read back whole for its CRC.
void RecordFiles(const std::string& folder, const std::string& below, FileRecords& records) {
    WIN32_FIND_DATAA entry;
    // The pattern is built by plain concatenation, so folder must end in a backslash and below is
    // empty or ends in one. A folder that cannot be searched leaves records untouched.
    HANDLE search = ::FindFirstFileA((folder + below + "*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = entry.cFileName;
        if (name == "." || name == "..") continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            RecordFiles(folder, below + name + "\\", records);
            continue;
        }
        std::string path = below + name;
        // The file is opened by its native path, before its separators are changed for the key.
        std::ifstream file(folder + path, std::ios::binary);
        const std::vector<char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // Backslashes become slashes so the key matches the archive's entry name, e.g. sub\a.txt
        // becomes sub/a.txt.
        std::replace(path.begin(), path.end(), '\\', '/');
        // crc32(0, nullptr, 0) yields zlib's starting value. The write time comes straight from
        // the find data, which is already universal.
        records[path] = {data.size(),
                         crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(data.data()),
                               static_cast<uInt>(data.size())),
                         Value(entry.ftLastWriteTime)};
    } while (::FindNextFileA(search, &entry));
    ::FindClose(search);
}

}  // namespace

FileRecords ArchiveRecords(const std::string& archive) {
    FileRecords records;
    unzFile zip = unzOpen(archive.c_str());
    if (!zip) Fail("extraction: the archive " + archive + " cannot be opened to list its files");
    // Walks entries in directory order until unzGoToNextFile stops returning UNZ_OK.
    for (int found = unzGoToFirstFile(zip); found == UNZ_OK; found = unzGoToNextFile(zip)) {
        char name[512];
        unz_file_info info;
        if (unzGetCurrentFileInfo(zip, &info, name, sizeof(name), nullptr, 0, nullptr, 0) != UNZ_OK)
            Fail("extraction: the archive's directory cannot be read");
        const std::string path = name;
        // A name ending in '/' is a folder's own entry and is left out, as are empty names.
        if (!path.empty() && path.back() != '/')
            records[path] = {info.uncompressed_size, info.crc, Value(EntryTime(info.dosDate))};
    }
    unzClose(zip);
    if (records.empty()) Fail("extraction: the archive lists no files");
    return records;
}

void CheckExtracted(const char* who, const FileRecords& expected, const std::string& folder, bool othersAllowed) {
    FileRecords found;
    RecordFiles(folder, "", found);
    std::string wrong;
    for (const auto& [path, record] : expected) {
        const auto match = found.find(path);
        // The defaulted == requires size, CRC and write time to all match exactly. Every mismatch
        // is gathered first, so one failure message lists every bad file.
        if (match == found.end()) wrong += "\n  " + path + ": missing";
        else if (!(match->second == record))
            wrong += "\n  " + path + ": " + std::to_string(match->second.size) + " bytes, CRC " +
                     FormatCrc(match->second.crc) + ", written at " + std::to_string(match->second.writeTime) +
                     "; the archive says " + std::to_string(record.size) + " bytes, CRC " + FormatCrc(record.crc) +
                     ", at " + std::to_string(record.writeTime);
    }
    // Files on disk but not in the archive count only when othersAllowed is false.
    for (const auto& [path, record] : found)
        if (!othersAllowed && !expected.count(path)) wrong += "\n  " + path + ": not in the archive";
    if (!wrong.empty())
        Fail(std::string("extraction: ") + who + " did not write the archive's files into " + folder + ":" + wrong);
}

std::string InflateAndWrite(const std::string& archive, const std::string& folder) {
    ::CreateDirectoryA(folder.c_str(), nullptr);
    unzFile zip = unzOpen(archive.c_str());
    if (!zip) return "cannot open the archive";
    std::string failure;
    // The loop also ends as soon as failure is set, including by a write error at the end of the
    // previous iteration.
    for (int found = unzGoToFirstFile(zip); found == UNZ_OK && failure.empty(); found = unzGoToNextFile(zip)) {
        char name[512];
        unz_file_info info;
        unzGetCurrentFileInfo(zip, &info, name, sizeof(name), nullptr, 0, nullptr, 0);
        const std::string path = name;
        // Folder entries only create their subfolder. Files are created at folder + path as named.
        if (!path.empty() && path.back() == '/') {
            ::CreateDirectoryA((folder + path).c_str(), nullptr);
            continue;
        }
        // Left as it comes from the allocator: inflating writes every byte.
        const std::unique_ptr<char[]> data(new char[info.uncompressed_size + 1]);
        int read = unzOpenCurrentFile(zip);
        // unzReadCurrentFile returns the byte count read, or a negative minizip error.
        if (read == UNZ_OK) read = unzReadCurrentFile(zip, data.get(), static_cast<unsigned>(info.uncompressed_size));
        // Closing is where minizip compares the CRC of what it inflated.
        const int closed = unzCloseCurrentFile(zip);
        if (read != static_cast<int>(info.uncompressed_size) || closed != UNZ_OK) {
            // A negative read reports the read's code. Otherwise the code comes from closing, e.g.
            // a CRC mismatch found by unzCloseCurrentFile after a full-size read.
            failure = path + ": unzip error " + std::to_string(read < 0 ? read : closed);
            break;
        }
        UniqueHandle file(::CreateFileA((folder + path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        // The same time is given as creation, access and write time.
        const FILETIME time = EntryTime(info.dosDate);
        if (!file || !::WriteFile(file.Get(), data.get(), static_cast<DWORD>(info.uncompressed_size), &written, nullptr) ||
            written != info.uncompressed_size || !::SetFileTime(file.Get(), &time, &time, &time))
            failure = path + ": system error " + std::to_string(::GetLastError());
    }
    unzClose(zip);
    return failure;
}

}  // namespace lirvo::bench
