#pragma once
// What an extraction should leave, or left, in a folder, and the floor of
// extraction: each file's path below the folder (with forward slashes, as
// the archive names them), its size, its CRC-32 and its last write time.

#include <cstdint>
#include <map>
#include <string>

namespace lirvo::bench {

struct FileRecord {
    std::uint64_t size = 0;
    unsigned long crc = 0;
    std::uint64_t writeTime = 0;  // FILETIME, universal
    bool operator==(const FileRecord&) const = default;
};
using FileRecords = std::map<std::string, FileRecord>;

// The files the archive's directory lists (folders' own entries left out),
// with the time each entry carries as the file system keeps it.
FileRecords ArchiveRecords(const std::string& archive);

// Fails the benchmark unless the folder holds exactly the archive's files,
// each with its size, CRC and write time: an extraction that gave up early,
// skipped a file, wrote damaged data or left the times must not be timed as
// if it had done the work. An installation may add files of its own beside
// them (`othersAllowed`).
void CheckExtracted(const char* who, const FileRecords& expected, const std::string& folder,
                    bool othersAllowed = false);

// The floor of extraction: every entry inflated into a buffer that is not
// cleared first, written with one write, and given the entry's time on the
// open handle. It stops at the first failure, saying which; empty when all
// went well.
std::string InflateAndWrite(const std::string& archive, const std::string& folder);

}  // namespace lirvo::bench
