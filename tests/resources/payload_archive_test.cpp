/*
 * Checks the payload archive that Payload() returns, in two ways. First it walks the raw bytes:
 * one local header per kPayloadFiles item in that order, each followed by its name and compressed
 * data, then the central directory and a 22-byte end record. It then writes the same bytes to a
 * temporary file and reads them back with minizip. Each entry's attributes, time, CRC and data are
 * compared with the program file this build produced. Read16 and Read32 decode little-endian
 * fields, and BuiltFile maps an entry name to its built file.
 */
#include <gtest/gtest.h>
#include <unzip.h>
#include <zlib.h>

#include <cstring>
#include <string>

#include "payload/payload_files.h"
#include "platform/program_text.h"
#include "resources/setup_data.h"
#include "skin/core/file_io.h"
#include "tests/support/temp_folder.h"

namespace lirvo {
namespace {

using payload::kPayloadFiles;

// Little-endian: bytes 0x50 0x4B at at give 0x4B50; span's operator[] checks nothing, so callers
// keep at + 1 inside the bytes.
std::uint32_t Read16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8;
}
std::uint32_t Read32(std::span<const std::uint8_t> bytes, std::size_t at) {
    // Two 16-bit halves with the low one first, so the local header signature bytes P K 3 4 read
    // as 0x04034B50.
    return Read16(bytes, at) | Read16(bytes, at + 2) << 16;
}

// 14 July 2015, 10:00:00 in the archive's DOS form.
constexpr std::uint32_t kDosDate = ((2015 - 1980) << 9) | (7 << 5) | 14;
// DOS time keeps hours in bits 11 to 15, minutes in bits 5 to 10 and halved seconds in bits 0 to
// 4, so 10:00:00 is 10 << 11 = 20480.
constexpr std::uint32_t kDosTime = 10 << 11;

// The file of this build each entry was packed from.
std::string BuiltFile(std::string_view entry) {
    std::string file(entry);
    // Two entries have names that differ from their built files and are mapped to them; every
    // other entry name is used as the file name, under the folder LIRVO_PAYLOAD_BIN names.
    if (entry == payload::kReader.ansiName) file = "lirvo_reader.exe";
    if (entry == payload::kUninstaller.ansiName) file = "lirvo_uninstaller.exe";
    return std::string(LIRVO_PAYLOAD_BIN) + "\\" + file;
}

TEST(Payload, LocalHeadersAndTheEndRecordAreExact) {
    const auto archive = Payload();
    // 22 bytes is the end record alone, so an archive of that size or less holds no entry.
    ASSERT_GT(archive.size(), 22u);
    std::size_t at = 0;
    for (const auto& file : kPayloadFiles) {
        SCOPED_TRACE(std::string(file.ansiName));
        ASSERT_LT(at + 30, archive.size());
        EXPECT_EQ(Read32(archive, at), 0x04034B50u) << "local file header";
        EXPECT_EQ(Read16(archive, at + 4), 20u) << "version needed";
        EXPECT_EQ(Read16(archive, at + 6), 0u) << "flags: no UTF-8 bit, no data descriptor";
        EXPECT_EQ(Read16(archive, at + 8), 8u) << "deflated";
        EXPECT_EQ(Read16(archive, at + 10), kDosTime);
        EXPECT_EQ(Read16(archive, at + 12), kDosDate);
        // Fixed local header layout: compressed size at offset 18, name length at 26, extra length
        // at 28, and the name right after the 30 fixed bytes.
        const std::size_t nameLength = Read16(archive, at + 26);
        EXPECT_EQ(Read16(archive, at + 28), 0u) << "no extra field";
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&archive[at + 30]), nameLength), file.ansiName);
        // Skipping the header, name and compressed data lands on the next header only because flag
        // 0 rules out a data descriptor and the extra field is empty.
        at += 30 + nameLength + Read32(archive, at + 18);
    }
    EXPECT_EQ(Read32(archive, at), 0x02014B50u) << "the central directory follows the last entry";
    const std::size_t end = archive.size() - 22;
    EXPECT_EQ(Read32(archive, end), 0x06054B50u) << "the archive ends with its 22-byte end record";
    // The entry counts on this disk and in total, both seven, one per kPayloadFiles item.
    EXPECT_EQ(Read16(archive, end + 8), 7u);
    EXPECT_EQ(Read16(archive, end + 10), 7u);
    // The directory must start exactly where the walk over the local entries stopped, so no bytes
    // lie between them.
    EXPECT_EQ(Read32(archive, end + 16), at) << "central directory offset";
    EXPECT_EQ(Read16(archive, end + 20), 0u) << "no archive comment";
}

TEST(Payload, MinizipReadsEveryEntryWithItsAttributesTimesAndData) {
    testing::TempFolder folder;
    const auto payload = Payload();
    // The library opens by narrow name: the test's own folder is ASCII.
    const std::string path = ProgramTextFromWide(folder / L"ins.zip");
    ASSERT_TRUE(WriteWholeFile(path, ByteArray(payload.begin(), payload.end())));
    unzFile archive = unzOpen(path.c_str());
    ASSERT_TRUE(archive);
    unz_global_info global{};
    ASSERT_EQ(unzGetGlobalInfo(archive, &global), UNZ_OK);
    EXPECT_EQ(global.number_entry, 7u);
    EXPECT_EQ(global.size_comment, 0u);

    int status = unzGoToFirstFile(archive);
    for (const auto& file : kPayloadFiles) {
        SCOPED_TRACE(std::string(file.ansiName));
        ASSERT_EQ(status, UNZ_OK) << "entry missing";
        char name[260] = {};
        unz_file_info info{};
        ASSERT_EQ(unzGetCurrentFileInfo(archive, &info, name, sizeof(name), nullptr, 0, nullptr, 0), UNZ_OK);
        EXPECT_EQ(std::string(name), file.ansiName) << "in order, in the root, named in GBK";
        EXPECT_EQ(info.version, 31u) << "made by 3.1 on FAT";
        EXPECT_EQ(info.version_needed, 20u);
        EXPECT_EQ(info.flag, 0u);
        EXPECT_EQ(info.compression_method, 8u);
        EXPECT_EQ(info.external_fa, 0x20u) << "archive attribute only";
        EXPECT_EQ(info.size_file_extra, 0u);
        EXPECT_EQ(info.size_file_comment, 0u);
        // minizip gives the raw DOS stamp with the date in the high 16 bits and the time in the
        // low ones, and also decodes it into tmu_date.
        EXPECT_EQ(info.dosDate, kDosDate << 16 | kDosTime);
        EXPECT_EQ(info.tmu_date.tm_year, 2015u);
        EXPECT_EQ(info.tmu_date.tm_mon, 6u) << "July, counted from 0";
        EXPECT_EQ(info.tmu_date.tm_mday, 14u);

        ASSERT_EQ(unzOpenCurrentFile(archive), UNZ_OK);
        ByteArray data(info.uncompressed_size);
        EXPECT_EQ(unzReadCurrentFile(archive, data.data(), static_cast<unsigned>(data.size())),
                  static_cast<int>(data.size()));
        // minizip checks the CRC when a fully read entry is closed, so UNZ_OK here means the
        // stored CRC matched the data.
        EXPECT_EQ(unzCloseCurrentFile(archive), UNZ_OK) << "the stored CRC matches the data";
        // Recomputing with zlib ties the directory's CRC to the bytes themselves, not only to
        // minizip's own check.
        EXPECT_EQ(crc32(0, data.data(), static_cast<uInt>(data.size())), info.crc);
        // A missing built file becomes an empty array, which fails the comparison instead of
        // reaching an empty optional.
        EXPECT_EQ(data, ReadWholeFile(BuiltFile(file.ansiName)).value_or(ByteArray{}))
            << "the entry is the program this build made";
        EXPECT_TRUE(data.size() > 2 && data[0] == 'M' && data[1] == 'Z') << "a Windows program or library";
        status = unzGoToNextFile(archive);
    }
    // After the last listed entry minizip must report the end of the list, so the archive holds
    // nothing beyond kPayloadFiles.
    EXPECT_EQ(status, UNZ_END_OF_LIST_OF_FILE) << "no entry beyond the seven";
    unzClose(archive);
}

}  // namespace
}  // namespace lirvo
