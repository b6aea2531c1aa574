/*
 * Tests ExtractArchive and ArchiveComponent on real files in temporary folders. Each test writes a
 * zip with WriteZipFixture, extracts it and inspects the result through the system. NamesIn lists
 * a folder, FileName gives the name an entry should get, and ExpectExtracted compares a file's
 * bytes, attributes and both times with its entry. The result is 1 on success, a cancel included,
 * and 0 for a refused archive or a failed entry. It is -1 when the archive is missing or the
 * target empty. A failure records a path and a system error code, and nothing after a failing
 * entry is written.
 */
#include "runtime/extract_archive.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <set>

#include "platform/program_text.h"
#include "platform/unique_handle.h"
#include "runtime/archive_component.h"
#include "runtime/files.h"
#include "skin/core/file_io.h"
#include "tests/support/temp_folder.h"
#include "tests/support/zip_fixture.h"

namespace lirvo::runtime {
namespace {

using testing::SampleData;
using testing::TempFolder;
using testing::WriteZipFixture;
using testing::ZipFixtureEntry;

// Shaped like the payload: seven entries in the root, deflated, archive bit,
// 14 July 2015; sizes cross the 16 KB write pieces, one is empty.
std::vector<ZipFixtureEntry> PayloadLikeEntries() {
    // 16384 bytes fill one write piece exactly and 16385 need a second piece of one byte; the
    // 3-byte and empty entries test the smallest sizes.
    const std::pair<const char*, std::size_t> files[] = {
        {"engine.dll", 171032}, {"LirvoPDF阅读器.exe", 97792}, {"卸载.exe", 16384}, {"menu.dll", 16385},
        {"skin.dll", 50000},    {"empty.dat", 0},              {"core.dll", 3},
    };
    std::vector<ZipFixtureEntry> entries;
    std::uint32_t seed = 1;
    // Braced initializers are evaluated in order, so seed++ runs before .dosDateTime reads seed:
    // the first entry gets data seed 1 and time 0x46EE5A8F + 2, and every entry a different data
    // seed and time.
    for (const auto& [name, size] : files)
        entries.push_back({.name = name, .data = SampleData(size, seed++), .dosDateTime = 0x46EE5A8F + seed});
    // A read-only entry: its file still ends up normal.
    entries.back().attributes = 0x21;
    // The last entry's 0x21 is the DOS archive bit 0x20 plus read-only 0x01; ExpectExtracted fails
    // if that read-only bit reaches the file.
    return entries;
}

using Names = std::set<std::wstring>;

// The names the system holds in the folder, as it holds them.
Names NamesIn(const std::wstring& folder) {
    // A folder that does not exist gives an empty set, which the rejection tests rely on for
    // targets never created.
    Names names;
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names.insert(name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
}

// The file name an entry should get: its stored name read as the archive
// says, with "/" as the system's separator.
std::wstring FileName(const ZipFixtureEntry& entry) {
    // Slashes become backslashes so the name can be appended to a folder path; a name
    // DecodeArchiveName refuses must not reach this helper.
    std::wstring name = *DecodeArchiveName(entry.name, entry.utf8Name);
    for (wchar_t& c : name)
        if (c == L'/') c = L'\\';
    return name;
}

// The file's last-write and creation times as local MS-DOS date and time.
std::pair<std::uint32_t, std::uint32_t> DosTimes(const std::wstring& path) {
    // Opened for reading with read sharing; UniqueHandle closes the handle when it goes out of
    // scope.
    UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    FILETIME created{}, accessed{}, written{};
    ::GetFileTime(file.Get(), &created, &accessed, &written);
    // UTC file time is moved to local time first, since DOS stamps carry no zone; the date goes in
    // the high 16 bits and the time in the low ones, the same layout as dosDateTime.
    const auto toDos = [](const FILETIME& universal) {
        FILETIME local{};
        WORD date = 0, time = 0;
        ::FileTimeToLocalFileTime(&universal, &local);
        ::FileTimeToDosDateTime(&local, &date, &time);
        return (static_cast<std::uint32_t>(date) << 16) | time;
    };
    return {toDos(written), toDos(created)};
}

void ExpectExtracted(const std::wstring& folder, const ZipFixtureEntry& entry) {
    SCOPED_TRACE(testing::Utf8(FileName(entry)));
    const std::wstring path = folder + L"\\" + FileName(entry);
    EXPECT_EQ(ReadWholeFile(path), entry.data);
    // Wine shows a normal file as FILE_ATTRIBUTE_ARCHIVE; what matters is that
    // nothing of the entry's or the old file's attributes is left.
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    // Any bit besides NORMAL and ARCHIVE fails, so a read-only 0x01 or hidden 0x02 left from the
    // entry or from an older file shows here.
    EXPECT_EQ(attributes & ~DWORD{FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_ARCHIVE}, 0u) << attributes;
    const auto [written, created] = DosTimes(path);
    // Both the last-write and the creation time must equal the entry's stamp.
    EXPECT_EQ(written, entry.dosDateTime);
    EXPECT_EQ(created, entry.dosDateTime);
}

TEST(ExtractArchiveTest, PayloadIntoAnEmptyFolderGivesEveryEntryAsStored) {
    TempFolder temp;
    const std::wstring target = temp / L"LirvoPDF阅读器";
    ASSERT_TRUE(CreateFolder(target));
    const std::wstring archive = target + L"\\ins.zip";
    const std::vector<ZipFixtureEntry> entries = PayloadLikeEntries();
    ASSERT_TRUE(WriteZipFixture(archive, entries));

    // The target is passed with a trailing backslash, and the archive lies inside the folder it
    // extracts into.
    EXPECT_EQ(ExtractArchive(archive, target + L"\\"), 1);
    Names expected = {L"ins.zip"};
    for (const ZipFixtureEntry& entry : entries) {
        ExpectExtracted(target, entry);
        expected.insert(FileName(entry));
    }
    EXPECT_EQ(NamesIn(target), expected) << "exactly the entries, and the archive left in place";
}

TEST(ExtractArchiveTest, ExtractingAgainReplacesReadOnlyAndHiddenFiles) {
    TempFolder temp;
    const std::wstring archive = temp / L"ins.zip";
    const std::wstring target = temp / L"install";
    const std::vector<ZipFixtureEntry> entries = PayloadLikeEntries();
    ASSERT_TRUE(WriteZipFixture(archive, entries));
    // The first run creates the target; the second must overwrite files whose content was replaced
    // by three bytes and which are marked read-only and hidden.
    ASSERT_EQ(ExtractArchive(archive, target), 1);

    for (const ZipFixtureEntry& entry : entries) {
        const std::wstring path = target + L"\\" + FileName(entry);
        ASSERT_TRUE(WriteFile(path, ByteArray{'o', 'l', 'd'}));
        ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    }
    EXPECT_EQ(ExtractArchive(archive, target), 1);
    for (const ZipFixtureEntry& entry : entries) ExpectExtracted(target, entry);
}

TEST(ExtractArchiveTest, MissingTargetLevelsAreCreatedFromTheTop) {
    TempFolder temp;
    const std::wstring archive = temp / L"ins.zip";
    const std::vector<ZipFixtureEntry> entries = {{.name = "core.dll", .data = SampleData(100, 9)}};
    ASSERT_TRUE(WriteZipFixture(archive, entries));
    ASSERT_TRUE(CreateFolder(temp / L"A"));
    // Only A exists, so B and then C must be created before core.dll can be written.
    const std::wstring target = temp / L"A\\B\\C";
    EXPECT_EQ(ExtractArchive(archive, target), 1);
    ExpectExtracted(target, entries[0]);
}

TEST(ExtractArchiveTest, FolderEntriesAreCreatedAndFilesNeedTheirFolder) {
    TempFolder temp;
    const std::wstring archive = temp / L"ins.zip";
    // The stored docs/ entry with directory attribute 0x10 creates the folder before its file
    // arrives. later/file.txt has no such entry, so its write fails and extraction stops there,
    // and after.txt is never written.
    const std::vector<ZipFixtureEntry> entries = {
        {.name = "docs/", .attributes = 0x10, .deflate = false},
        {.name = "docs/说明.txt", .data = SampleData(5000, 3)},
        {.name = "later/file.txt", .data = SampleData(10, 4)},
        {.name = "after.txt", .data = SampleData(10, 5)},
    };
    ASSERT_TRUE(WriteZipFixture(archive, entries));
    const std::wstring target = temp / L"install";
    EXPECT_EQ(ExtractArchive(archive, target), 0) << "later/ has no folder entry";
    EXPECT_TRUE(::GetFileAttributesW((target + L"\\docs").c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(ReadWholeFile(target + L"\\docs\\说明.txt"), entries[1].data);
    EXPECT_EQ(NamesIn(target), (Names{L"docs"})) << "nothing after the failing entry";
}

TEST(ExtractArchiveTest, ProgressFollowsEachEntryAndTheEnd) {
    TempFolder temp;
    const std::wstring archive = temp / L"ins.zip";
    const std::wstring target = temp / L"install";
    const std::vector<ZipFixtureEntry> entries = PayloadLikeEntries();
    ASSERT_TRUE(WriteZipFixture(archive, entries));

    ArchiveComponent component;
    std::vector<std::pair<std::int32_t, std::wstring>> events;
    // Returning false lets extraction go on; each call gets the percent done so far and the full
    // path of the file about to be written.
    component.onProgress = [&](std::int32_t percent, const std::wstring& path) {
        events.emplace_back(percent, path);
        return false;
    };
    EXPECT_EQ(ExtractArchive(component, archive, target), 1);
    const std::wstring last = target + L"\\" + FileName(entries.back());
    // Percents are the entry index times 100 over seven, rounded down, e.g. 3 * 100 / 7 = 42 for
    // menu.dll. The last entry gets 85, and the end is reported as 100 with the last path again.
    const std::vector<std::pair<std::int32_t, std::wstring>> expected = {
        {0, target + L"\\engine.dll"}, {14, target + L"\\LirvoPDF阅读器.exe"}, {28, target + L"\\卸载.exe"},
        {42, target + L"\\menu.dll"},  {57, target + L"\\skin.dll"},           {71, target + L"\\empty.dat"},
        {85, last},                   {100, last},
    };
    EXPECT_EQ(events, expected);

    // Without a handler nothing is asked and everything is written.
    ArchiveComponent silent;
    EXPECT_EQ(ExtractArchive(silent, archive, temp / L"silent"), 1);
    EXPECT_EQ(NamesIn(temp / L"silent").size(), entries.size());
}

TEST(ExtractArchiveTest, CancelStopsAfterTheCurrentEntryWithSuccess) {
    TempFolder temp;
    const std::wstring archive = temp / L"ins.zip";
    const std::wstring target = temp / L"install";
    ASSERT_TRUE(WriteZipFixture(archive, PayloadLikeEntries()));
    ArchiveComponent component;
    int calls = 0;
    // Returning true on the second call cancels. The second entry is still written, nothing after
    // it is, and no further call comes, not even the final 100, yet the result is 1.
    component.onProgress = [&](std::int32_t, const std::wstring&) { return ++calls == 2; };
    EXPECT_EQ(component.Extract(archive, target), 1);
    EXPECT_EQ(calls, 2) << "no notification after the cancel";
    EXPECT_EQ(NamesIn(target), (Names{L"engine.dll", L"LirvoPDF阅读器.exe"}));
}

TEST(ExtractArchiveTest, RejectedInputsGiveTheirResultAndWriteNothing) {
    TempFolder temp;
    // Bytes of a valid one-entry archive, from which the broken variants below are cut or changed.
    const ByteArray valid = [&] {
        const std::wstring path = temp / L"valid.zip";
        EXPECT_TRUE(WriteZipFixture(path, {{.name = "core.dll", .data = SampleData(100, 1)}}));
        return *ReadWholeFile(path);
    }();
    // The local signature padded to 31 bytes, one short of the 32 the header check needs.
    ByteArray shortWithSignature = {'P', 'K', 3, 4};
    shortWithSignature.resize(31, 1);
    // The first 40 bytes keep the local header and the rest is 0x77, so no central directory can
    // be found.
    ByteArray headerThenGarbage(valid.begin(), valid.begin() + 40);
    headerThenGarbage.resize(400, 0x77);
    ByteArray noSignature = valid;
    noSignature[0] = 'Q';

    struct Case {
        const char* what;
        std::optional<ByteArray> archiveBytes;  // nothing: the file does not exist
        bool emptyTarget;
        std::int32_t result;
        bool targetCreated;
    };
    // A bad archive gives 0 after the target has been created; a missing archive or an empty
    // target gives -1 before any target is made.
    const Case cases[] = {
        {"31 bytes with the signature", shortWithSignature, false, 0, true},
        {"no signature", noSignature, false, 0, true},
        {"empty file", ByteArray{}, false, 0, true},
        {"header but no central directory", headerThenGarbage, false, 0, true},
        {"missing archive", std::nullopt, false, -1, false},
        {"empty target", valid, true, -1, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring archive = temp / (L"case" + std::to_wstring(++index) + L".zip");
        const std::wstring target = temp / (L"target" + std::to_wstring(index));
        if (c.archiveBytes) {
            ASSERT_TRUE(WriteFile(archive, *c.archiveBytes));
        }
        int notifications = 0;
        // Only counts calls; the state passed to the notification is not inspected.
        const ProgressNotification count = [&](ExtractionState&) { ++notifications; };
        ExtractionFailure failure;
        EXPECT_EQ(ExtractArchive(archive, c.emptyTarget ? std::wstring() : target, count, &failure), c.result);
        EXPECT_EQ(notifications, 1) << "the end is always announced";
        // Every refusal has a reason the user can be told, a vanished archive too.
        EXPECT_NE(failure.systemError, 0u);
        if (!c.emptyTarget) {
            // The failure names the archive itself, not a file in the target.
            EXPECT_EQ(failure.path, archive);
        }
        if (!c.archiveBytes) {
            EXPECT_EQ(failure.systemError, static_cast<std::uint32_t>(ERROR_FILE_NOT_FOUND));
        }
        EXPECT_EQ(PathExists(target), c.targetCreated);
        EXPECT_TRUE(NamesIn(target).empty());
        if (c.archiveBytes) {
            // Deletion succeeding shows that no handle opened by the extraction still blocks the
            // file.
            EXPECT_TRUE(DeleteFile(archive)) << "the rejected archive is not left open";
        }
    }
    // An empty archive path gives -1 even though the target exists.
    EXPECT_EQ(ExtractArchive(L"", temp.Path()), -1);
}

TEST(ExtractArchiveTest, DamagedOrShortEntryFailsAfterTheEntriesBeforeIt) {
    TempFolder temp;
    const ByteArray good = SampleData(3000, 1);
    const ByteArray content = SampleData(40000, 2);
    // Raw deflate of 40000 bytes. The cases store it with a wrong CRC, with one bit flipped, or
    // with a stated size 100 bytes too large or too small.
    const ByteArray deflated = testing::DeflateRaw(content);
    ByteArray flipped = deflated;
    // XOR with 0x10 flips one bit halfway through the compressed stream.
    flipped[flipped.size() / 2] ^= 0x10;

    struct Case {
        const char* what;
        ZipFixtureEntry damaged;
    };
    const Case cases[] = {
        {"wrong CRC", {.name = "bad.dll", .data = deflated, .statedSize = content.size(), .statedCrc = 0xDEADBEEF}},
        {"damaged deflate data",
         {.name = "bad.dll", .data = flipped, .statedSize = content.size(), .statedCrc = testing::Crc32(content)}},
        {"data ends early",
         {.name = "bad.dll", .data = deflated, .statedSize = content.size() + 100, .statedCrc = testing::Crc32(content)}},
        {"data longer than stated",
         {.name = "bad.dll", .data = deflated, .statedSize = content.size() - 100, .statedCrc = testing::Crc32(content)}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring archive = temp / (L"case" + std::to_wstring(++index) + L".zip");
        const std::wstring target = temp / (L"target" + std::to_wstring(index));
        ASSERT_TRUE(WriteZipFixture(archive, {{.name = "first.dll", .data = good},
                                              c.damaged,
                                              {.name = "after.dll", .data = good}}));
        ExtractionFailure failure;
        // All four damages fail alike: the entry before is kept, the one after is never written,
        // and the failure names the damaged entry with ERROR_CRC.
        EXPECT_EQ(ExtractArchive(archive, target, {}, &failure), 0);
        EXPECT_EQ(ReadWholeFile(target + L"\\first.dll"), good);
        EXPECT_FALSE(PathExists(target + L"\\after.dll"));
        EXPECT_EQ(failure.path, target + L"\\bad.dll") << "the entry that failed";
        EXPECT_EQ(failure.systemError, static_cast<std::uint32_t>(ERROR_CRC));
    }
}

TEST(ExtractArchiveTest, AFileThatCannotBeWrittenIsNamedWithTheSystemsReason) {
    TempFolder temp;
    const std::wstring archive = temp / L"payload.zip";
    ASSERT_TRUE(WriteZipFixture(archive, PayloadLikeEntries()));
    const std::wstring target = temp / L"target";
    ASSERT_EQ(ExtractArchive(archive, target), 1);

    // A running reader holds one of its libraries.
    UniqueHandle held(::CreateFileW((target + L"\\menu.dll").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    ArchiveComponent component;
    // The handle shares nothing, so writing menu.dll fails with a sharing violation, extraction
    // returns 0 and the component records that file.
    EXPECT_EQ(ExtractArchive(component, archive, target), 0);
    EXPECT_EQ(component.LastFailure().path, target + L"\\menu.dll");
    EXPECT_EQ(component.LastFailure().systemError, static_cast<std::uint32_t>(ERROR_SHARING_VIOLATION));

    // Closing the handle frees the file, so the same component now succeeds and its failure record
    // is cleared.
    held.Reset();
    EXPECT_EQ(ExtractArchive(component, archive, target), 1);
    EXPECT_TRUE(component.LastFailure().path.empty()) << "a later success leaves no failure behind";
}

TEST(ExtractArchiveTest, EntriesEscapingTheTargetAreNeverWritten) {
    TempFolder temp;
    const std::wstring outside = temp / L"outside";
    ASSERT_TRUE(CreateFolder(outside));
    const std::wstring absolute = outside + L"\\absolute.txt";
    // Each name tries to leave the target: parent steps with either separator, a full path
    // elsewhere, the same path without its drive, a rooted name, a drive-relative name and a
    // device name.
    const std::string cases[] = {
        "../escape.txt",
        "..\\escape.txt",
        "sub/../../escape.txt",
        ProgramTextFromWide(absolute),
        ProgramTextFromWide(absolute.substr(2)),  // "\users\...": absolute on the current drive
        "/escape.txt",
        "C:escape.txt",
        "CON",
    };
    int index = 0;
    for (const std::string& name : cases) {
        SCOPED_TRACE(name);
        const std::wstring folder = temp / (L"case" + std::to_wstring(++index));
        ASSERT_TRUE(CreateFolder(folder));
        const std::wstring archive = folder + L"\\ins.zip";
        const std::wstring target = folder + L"\\target";
        // first.dll is written and sub created, then the bad name stops extraction, so after.dll
        // never appears.
        ASSERT_TRUE(WriteZipFixture(archive, {{.name = "first.dll", .data = SampleData(10, 1)},
                                              {.name = "sub/", .attributes = 0x10, .deflate = false},
                                              {.name = name, .data = SampleData(10, 2)},
                                              {.name = "after.dll", .data = SampleData(10, 3)}}));
        EXPECT_EQ(ExtractArchive(archive, target), 0);
        EXPECT_EQ(NamesIn(target), (Names{L"first.dll", L"sub"}));
        // Nothing may land beside the target, in outside, or in the parent of the temporary
        // folder.
        EXPECT_EQ(NamesIn(folder), (Names{L"ins.zip", L"target"}));
        EXPECT_TRUE(NamesIn(outside).empty());
        EXPECT_TRUE(NamesIn(temp / L"..").count(L"escape.txt") == 0);
    }
}

// The payload's names are GBK bytes: the files carry their real names on
// every system, and the uninstaller finds them by those names. Through the
// system's code page (CreateFileA) code page 1252 had written the reader as
// "LirvoPDFÔÄ¶ÁÆ÷.exe". The suite runs this in prefixes of 1252, 950 and 932.
TEST(ExtractArchiveTest, NamesAreReadInTheirOwnEncodingWhateverTheSystemsCodePage) {
    TempFolder temp;
    const std::wstring archive = temp / L"ins.zip";
    const std::vector<ZipFixtureEntry> entries = {
        {.name = "LirvoPDF\xD4\xC4\xB6\xC1\xC6\xF7.exe", .data = SampleData(100, 1)},
        {.name = "\xD0\xB6\xD4\xD8.exe", .data = SampleData(100, 2)},
        {.name = "\xE6\x96\x87\xE6\xA1\xA3/", .attributes = 0x10, .deflate = false, .utf8Name = true},
        {.name = "\xE6\x96\x87\xE6\xA1\xA3/Zo\xC3\xAB \xED\x95\x9C.txt", .data = SampleData(100, 3), .utf8Name = true},
    };
    ASSERT_TRUE(WriteZipFixture(archive, entries));
    // The target's own name is not ASCII, so the folder path too must go through wide calls.
    const std::wstring target = temp / L"\u8F6F\u4EF6";
    ArchiveComponent component;
    std::vector<std::wstring> reported;
    component.onProgress = [&](std::int32_t, const std::wstring& path) {
        reported.push_back(path);
        return false;
    };
    ASSERT_EQ(ExtractArchive(component, archive, target), 1);
    EXPECT_EQ(NamesIn(target),
              (Names{L"LirvoPDF\u9605\u8BFB\u5668.exe", L"\u5378\u8F7D.exe", L"\u6587\u6863"}));
    EXPECT_EQ(NamesIn(target + L"\\\u6587\u6863"), (Names{L"Zo\u00EB \uD55C.txt"}));
    // Folder entries end with '/' and are checked through NamesIn above rather than as files.
    for (const ZipFixtureEntry& entry : entries)
        if (!entry.name.ends_with('/')) ExpectExtracted(target, entry);
    ASSERT_FALSE(reported.empty());
    // The progress path carries the decoded wide name, the same one NamesIn reads back from the
    // folder.
    EXPECT_EQ(reported.front(), target + L"\\LirvoPDF\u9605\u8BFB\u5668.exe") << "the path as the system has it";
}

// A stored name that is not valid in its encoding is refused: repaired, two
// different broken names could become one file, or a name a separator.
TEST(ExtractArchiveTest, NamesBrokenInTheirEncodingAreRefused) {
    const struct {
        const char* what;
        ZipFixtureEntry entry;
    } cases[] = {
        {"a GBK lead byte without its second byte", {.name = "bad\xD4", .data = SampleData(10, 2)}},
        {"Latin-1 flagged as UTF-8", {.name = "Zo\xEB.txt", .data = SampleData(10, 2), .utf8Name = true}},
        {"an overlong UTF-8 slash", {.name = "a\xC0\xAF..\xC0\xAFx", .data = SampleData(10, 2), .utf8Name = true}},
    };
    TempFolder temp;
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring archive = temp / (L"case" + std::to_wstring(++index) + L".zip");
        const std::wstring target = temp / (L"target" + std::to_wstring(index));
        // The broken entry comes second: first.dll shows that extraction ran, and the missing
        // after.dll shows that it stopped there.
        ASSERT_TRUE(WriteZipFixture(archive, {{.name = "first.dll", .data = SampleData(10, 1)}, c.entry,
                                              {.name = "after.dll", .data = SampleData(10, 3)}}));
        ExtractionFailure failure;
        EXPECT_EQ(ExtractArchive(archive, target, {}, &failure), 0);
        // Refused names report ERROR_INVALID_NAME, not ERROR_CRC or a file error.
        EXPECT_EQ(failure.systemError, static_cast<std::uint32_t>(ERROR_INVALID_NAME));
        EXPECT_EQ(NamesIn(target), (Names{L"first.dll"})) << "nothing from the broken entry on";
    }
}

}  // namespace
}  // namespace lirvo::runtime
