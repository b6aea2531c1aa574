/*
 * Tests the runtime's file helpers against direct Win32 calls. The helpers covered are free space
 * in KB, the nearest existing ancestor folder and long form of a path, creating one or many folder
 * levels, writing files from byte pieces, and deleting. Free space is compared with
 * GetDiskFreeSpaceExW readings taken moments earlier, within a tolerance. The other tests build
 * their files under a TempFolder, so only that scratch tree is touched.
 */
#include "runtime/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwctype>
#include <limits>

#include "skin/core/file_io.h"
#include "platform/unique_handle.h"
#include "tests/support/temp_folder.h"

namespace lirvo::runtime {
namespace {

using testing::TempFolder;

// Expected value: the bytes available to the caller, shifted right by 10 into KB and capped at the
// int32 maximum, or -1 when the root cannot be queried. For example, 5 GiB available gives 5242880
// KB, while 3 TiB would be clamped to 2147483647.
std::int64_t ReferenceFreeKB(const std::wstring& root) {
    ULARGE_INTEGER available{}, total{}, free{};
    if (!::GetDiskFreeSpaceExW(root.c_str(), &available, &total, &free)) return -1;
    return std::min<std::int64_t>(available.QuadPart >> 10, std::numeric_limits<std::int32_t>::max());
}

// A drive letter that the prefix does not map.
std::wstring UnmappedDriveRoot() {
    // Bit n of GetLogicalDrives is set when letter 'A'+n is in use, so with Q and R mapped this
    // returns S:\. It returns an empty string when all of Q to Y are taken, which
    // DiskFreeSpaceTest asserts against.
    const DWORD drives = ::GetLogicalDrives();
    for (wchar_t letter = L'Q'; letter <= L'Y'; ++letter)
        if (!(drives & (1u << (letter - L'A')))) return std::wstring(1, letter) + L":\\";
    return {};
}

TEST(DiskFreeSpaceTest, MeasuresTheDriveOfThePathOrTheCurrentDrive) {
    wchar_t current[MAX_PATH];
    ASSERT_GT(::GetCurrentDirectoryW(MAX_PATH, current), 0u);
    // current[0] is taken as the drive letter of the working directory, which holds for a
    // drive-letter path such as C:\work.
    const std::wstring currentRoot = std::wstring(1, current[0]) + L":\\";
    const std::wstring lowerCurrent = std::wstring(1, static_cast<wchar_t>(std::towlower(current[0]))) + L":\\folder";
    // Other programs write to the same disks meanwhile: allow 64 MB of drift.
    constexpr std::int64_t kDrift = 64 * 1024;
    struct Case {
        std::wstring path;
        std::wstring root;
    };
    // Each path is paired with the root it should be measured on. An empty path, the invalid drive
    // "1:", and a rooted path without a letter all fall back to the current drive. A lower-case
    // letter maps to the upper-case root, and "c:" without a backslash still means C:\.
    const Case cases[] = {
        {L"", currentRoot},
        {L"1:\\x", currentRoot},
        {L"\\relative", currentRoot},
        {lowerCurrent, currentRoot},
        {L"C:\\Program Files\\LirvoPDF阅读器\\", L"C:\\"},
        {L"c:", L"C:\\"},
    };
    for (const Case& c : cases) {
        const std::int64_t expected = ReferenceFreeKB(c.root);
        ASSERT_GT(expected, 0) << c.root;
        // The reference is read just before the helper, so only changes made by other programs in
        // between can separate the two values.
        EXPECT_NEAR(DiskFreeSpaceKB(c.path), expected, kDrift) << "path \"" << c.path << "\"";
    }
    const std::wstring unmapped = UnmappedDriveRoot();
    ASSERT_FALSE(unmapped.empty());
    // A letter with no drive behind it yields -1 rather than falling back to the current drive.
    EXPECT_EQ(DiskFreeSpaceKB(unmapped + L"LirvoPDF阅读器"), -1);
}

// A folder's free space is its volume's, and a volume may be mounted in a
// folder of another: Wine's Z: drive is the host's root, with its tmpfs
// mounted at \\dev\\shm. A folder yet to be made there is measured there.
TEST(DiskFreeSpaceTest, MeasuresTheVolumeOfTheNearestExistingLevel) {
    const std::wstring mounted = L"Z:\\dev\\shm\\";
    const std::int64_t there = ReferenceFreeKB(mounted);
    const std::int64_t root = ReferenceFreeKB(L"Z:\\");
    // The check is only meaningful when the two readings differ by at least 1024*1024 KB (1 GB);
    // otherwise measuring the wrong volume could not be told apart from measuring the right one.
    if (there <= 0 || root <= 0 || std::llabs(there - root) < 1024 * 1024)
        GTEST_SKIP() << "no second volume of another size mounted at " << mounted;
    EXPECT_NEAR(DiskFreeSpaceKB(mounted + L"LirvoNew\\LirvoPDF阅读器\\"), there, 16 * 1024);
    EXPECT_EQ(NearestExistingFolder(mounted + L"LirvoNew\\LirvoPDF阅读器\\"), mounted);
}

TEST(FolderPathTest, NearestExistingLevelAndLongForm) {
    TempFolder temp;
    const std::wstring longFolder = temp / L"Long Folder Name";
    ASSERT_TRUE(::CreateDirectoryW(longFolder.c_str(), nullptr));
    wchar_t shortForm[MAX_PATH] = {};
    // GetShortPathNameW gives the 8.3 alias. The ASSERT_NE makes sure the volume actually has one;
    // otherwise the short-form cases would repeat the long ones.
    ASSERT_GT(::GetShortPathNameW(longFolder.c_str(), shortForm, MAX_PATH), 0u);
    const std::wstring shortFolder = shortForm;
    ASSERT_NE(shortFolder, longFolder);
    // NearestExistingFolder keeps the caller's spelling, short stays short, and keeps the trailing
    // backslash. LongFolderPath expands only the existing prefix and appends the missing tail
    // unchanged. On an unmapped drive nothing exists, so the nearest folder is empty and the path
    // comes back as given.
    const struct {
        std::wstring path, nearest, longForm;
    } cases[] = {
        {longFolder + L"\\", longFolder + L"\\", longFolder + L"\\"},
        {shortFolder + L"\\new\\LirvoPDF阅读器\\", shortFolder + L"\\", longFolder + L"\\new\\LirvoPDF阅读器\\"},
        {shortFolder + L"\\", shortFolder + L"\\", longFolder + L"\\"},
        {L"C:\\LirvoNoSuchFolder\\x\\", L"C:\\", L"C:\\LirvoNoSuchFolder\\x\\"},
        {UnmappedDriveRoot() + L"x\\", L"", UnmappedDriveRoot() + L"x\\"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NearestExistingFolder(c.path), c.nearest) << c.path;
        EXPECT_EQ(LongFolderPath(c.path), c.longForm) << c.path;
    }
}

TEST(CreateFolderTest, CreatesOneLevelOnly) {
    TempFolder temp;
    const std::wstring folder = temp / L"LirvoPDF阅读器";
    EXPECT_TRUE(CreateFolder(folder));
    EXPECT_EQ(::GetFileAttributesW(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY, DWORD{FILE_ATTRIBUTE_DIRECTORY});
    EXPECT_FALSE(CreateFolder(folder)) << "exists already";
    // Only the last level is made: a missing parent fails the call and leaves no partial folder
    // behind.
    EXPECT_FALSE(CreateFolder(temp / L"missing\\child")) << "parent missing";
    EXPECT_FALSE(PathExists(temp / L"missing"));
    EXPECT_FALSE(CreateFolder(L""));
}

TEST(CreateFolderTest, LevelsAreCreatedFromTheRootDown) {
    TempFolder temp;
    // A trailing backslash is accepted, and all three levels are made in one call.
    EXPECT_TRUE(CreateFolderLevels(temp / L"A\\B\\C\\"));
    EXPECT_TRUE(PathExists(temp / L"A\\B\\C"));
    EXPECT_TRUE(CreateFolderLevels(temp / L"A\\B")) << "existing levels are fine";
    // An empty span still creates a zero-length file, which is then used as an obstacle.
    ASSERT_TRUE(WriteFile(temp / L"file", std::span<const std::uint8_t>()));
    EXPECT_FALSE(CreateFolderLevels(temp / L"file\\below")) << "a file stands in the way";
}

// Folders and files of any language, whatever the system's code page: the
// suite also runs this in prefixes of code pages 1252, 950 and 932, where
// none of these names but the ASCII one could pass through an ANSI call.
TEST(PathsTest, NamesOfEveryLanguageArriveAsTheyAre) {
    TempFolder temp;
    const struct {
        std::wstring name;
        const char* what;
    } cases[] = {
        {L"LirvoPDF\u9605\u8BFB\u5668", "Simplified Chinese"},
        {L"\u95B1\u8B80\u5668", "Traditional Chinese"},
        {L"Zo\u00EB", "Latin with a diaeresis"},
        {L"\uD55C\uAD6D\uC5B4", "Korean"},
        {L"\u00A5 yen", "the yen sign code page 932 reads as a backslash"},
        {L"\U0001F4C4 files", "a character outside the basic plane"},
        {L"plain", "ASCII"},
    };
    for (const auto& c : cases) {
        // Each name is used for two nested levels and then for the file, so every path component
        // carries the non-ASCII text.
        const std::wstring folder = temp / c.name + L"\\" + c.name + L"\\";
        ASSERT_TRUE(CreateFolderLevels(folder)) << c.what;
        const std::wstring file = folder + c.name + L".exe";
        ASSERT_TRUE(WriteFile(file, ByteArray{'M', 'Z'})) << c.what;
        // Found again by the system under exactly that name, and by no other.
        WIN32_FIND_DATAW found{};
        // The wide search returns the name as stored on disk. Comparing it with c.name shows that
        // no code-page conversion replaced a character.
        const HANDLE search = ::FindFirstFileW((folder + L"*.exe").c_str(), &found);
        ASSERT_NE(search, INVALID_HANDLE_VALUE) << c.what;
        ::FindClose(search);
        EXPECT_EQ(std::wstring(found.cFileName), c.name + L".exe") << c.what;
        EXPECT_TRUE(IsFile(file)) << c.what;
        EXPECT_FALSE(IsFile(folder)) << c.what;
        // With a missing last level, the nearest folder is the created one and the long form
        // appends "new\" unchanged.
        EXPECT_EQ(NearestExistingFolder(folder + L"new\\"), folder) << c.what;
        EXPECT_EQ(LongFolderPath(folder + L"new\\"), folder + L"new\\") << c.what;
        EXPECT_GT(DiskFreeSpaceKB(folder), 0) << c.what;
        EXPECT_TRUE(DeleteFile(file)) << c.what;
        EXPECT_FALSE(PathExists(file)) << c.what;
    }
}

TEST(WriteFileTest, WritesThePiecesInOrderReplacingTheFile) {
    TempFolder temp;
    const std::wstring name = temp / L"ins.zip";
    // The file is pre-filled with 1000 bytes, so the shorter seven-byte result can only pass if
    // the write truncates.
    ASSERT_TRUE(WriteFile(name, ByteArray(1000, 0xEE)));
    const ByteArray first = {'P', 'K', 3, 4};
    const ByteArray empty;
    const ByteArray second = {9, 8, 7};
    // The pieces are written back to back in the order given, and the empty middle piece
    // contributes nothing.
    EXPECT_TRUE(WriteFile(name, {first, empty, second}));
    EXPECT_EQ(ReadWholeFile(name), (ByteArray{'P', 'K', 3, 4, 9, 8, 7})) << "old content truncated";

    const ByteArray large(2288805, 0x5A);
    // A single large buffer must also round-trip unchanged through ReadWholeFile.
    EXPECT_TRUE(WriteFile(name, large));
    EXPECT_EQ(ReadWholeFile(name), large);
}

TEST(WriteFileTest, FailuresLeaveNoHandleOpen) {
    TempFolder temp;
    const ByteArray bytes = {1, 2, 3};
    EXPECT_FALSE(WriteFile(L"", bytes));
    // The TempFolder's own path is a folder, so opening it as a file for writing fails.
    EXPECT_FALSE(WriteFile(temp.Path(), bytes)) << "a folder";
    EXPECT_FALSE(WriteFile(temp / L"missing\\file.bin", bytes));

    const std::wstring name = temp / L"busy.bin";
    {
        // Share mode 0 keeps any other open from succeeding while holder lives.
        UniqueHandle holder(::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        ASSERT_TRUE(holder);
        EXPECT_FALSE(WriteFile(name, bytes)) << "opened elsewhere without sharing";
    }
    // holder was closed at the end of the block, so the same write now succeeds.
    EXPECT_TRUE(WriteFile(name, bytes));
    // The handle of the write is closed: the file can be opened exclusively.
    UniqueHandle exclusive(::CreateFileW(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_TRUE(exclusive);
}

TEST(DeleteFileTest, DeletesAnExistingFileOnly) {
    TempFolder temp;
    const std::wstring name = temp / L"auxs.zip";
    ASSERT_TRUE(WriteFile(name, ByteArray{1}));
    EXPECT_TRUE(DeleteFile(name));
    EXPECT_FALSE(PathExists(name));
    // Deleting a file that is already gone reports failure, as does an empty path.
    EXPECT_FALSE(DeleteFile(name));
    EXPECT_FALSE(DeleteFile(L""));
}

}  // namespace
}  // namespace lirvo::runtime
