#include "setup/installation.h"

#include <gtest/gtest.h>

#include <map>

#include "payload/installed_files.h"
#include "payload/association_record.h"
#include "platform/com_apartment.h"
#include "platform/program_text.h"
#include "runtime/files.h"
#include "runtime/process.h"
#include "resources/setup_data.h"
#include "runtime/shell.h"
#include "setup/byte_size.h"
#include "skin/core/file_io.h"
#include "platform/unique_handle.h"
#include "tests/setup/registry_reading.h"
#include "tests/support/temp_folder.h"
#include "tests/support/zip_fixture.h"

namespace lirvo::setup {
namespace {

using lirvo::testing::TempFolder;
using lirvo::testing::Utf8;

// The user's answer to the question about files that are not the reader's.
const ReplaceQuestion kAgree = [](const std::vector<std::wstring>&) { return true; };

// The names as strings: a wstring_view does not join a path with + before C++26.
const std::wstring kReader(kReaderFileName);
const std::wstring kUninstaller(kUninstallerFileName);

TEST(ByteSize, UnitsAndRounding) {
    const struct {
        double bytes;
        const char* text;
    } cases[] = {
        {0, "0B"},           {1023, "1023B"},          {1024, "1KB"},           {1048576, "1024KB"},
        {1049600, "1.0MB"},  {1572864 + 1024 * 1024 * 100, "101.5MB"}, {1074790400, "1.0GB"},
        {-1024, "-1024B"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatByteSize(c.bytes), c.text) << c.bytes;
    EXPECT_EQ(FreeSpaceText(L"Q:\\nowhere\\"), "未知") << "a drive that does not exist has no size, least of all -1024B";
    const std::string free = FreeSpaceText(L"C:\\Program Files\\LirvoPDF阅读器\\");
    EXPECT_TRUE(free.ends_with("GB") || free.ends_with("MB") || free.ends_with("KB")) << free;
}

// A payload of the reader's shape: its files in the archive's root. With a
// damaged third entry, the extraction fails after writing the first two.
ByteArray MakePayload(const TempFolder& scratch, bool damagedThirdEntry = false) {
    const std::wstring path = scratch / L"payload.zip";
    using lirvo::testing::SampleData;
    lirvo::testing::ZipFixtureEntry third{"support.dll", SampleData(900, 3)};
    if (damagedThirdEntry) {
        third.data = lirvo::testing::DeflateRaw(SampleData(900, 3));
        third.deflate = true;
        third.statedSize = 900;
        third.statedCrc = lirvo::testing::Crc32(SampleData(900, 3)) ^ 1u;
    }
    // Stored in the program's code page, as the real payload's names are.
    EXPECT_TRUE(lirvo::testing::WriteZipFixture(path, {
                                                          {ProgramTextFromWide(kReaderFileName), SampleData(5000, 1)},
                                                          {ProgramTextFromWide(kUninstallerFileName), SampleData(3000, 2)},
                                                          third,
                                                      }));
    return ReadWholeFile(path).value_or(ByteArray{});
}

// The names and contents of the files in a folder tree, for before-and-after comparisons.
std::map<std::wstring, ByteArray> Snapshot(const std::wstring& folder) {
    std::map<std::wstring, ByteArray> files;
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return files;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring path = folder + L"\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            files[name + L"\\"] = {};
            for (auto& [inner, bytes] : Snapshot(path)) files[name + L"\\" + inner] = std::move(bytes);
        } else {
            files[name] = ReadWholeFile(path).value_or(ByteArray{});
        }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return files;
}

TEST(InstallPayload, WritesTheReadersFilesIntoTheFolder) {
    TempFolder scratch, target;
    const std::wstring folder = target / L"LirvoPDF阅读器\\";
    runtime::ArchiveComponent archive;
    const InstallResult result = InstallPayload(folder, MakePayload(scratch), archive);
    ASSERT_TRUE(result.Succeeded()) << Utf8(InstallFailureMessage(folder, result));
    EXPECT_EQ(result.extractionResult, 1);
    EXPECT_TRUE(runtime::PathExists(folder + kReader));
    EXPECT_TRUE(runtime::PathExists(folder + kUninstaller));
    EXPECT_TRUE(runtime::PathExists(folder + L"support.dll"));
    EXPECT_TRUE(runtime::PathExists(folder + L"ins.zip")) << "the archive stays until the finish click";
    EXPECT_EQ(ReaderPath(folder), folder + L"LirvoPDF阅读器.exe");
}

// The installation leaves the list of what it wrote for the uninstaller;
// a reinstall takes over what the earlier list names that is still there,
// so that a file an older version brought is not left behind forever.
TEST(InstallPayload, LeavesTheListOfWhatItWroteForTheUninstaller) {
    TempFolder scratch, target;
    const std::wstring folder = target / L"LirvoPDF阅读器\\";
    runtime::ArchiveComponent archive;
    ASSERT_TRUE(InstallPayload(folder, MakePayload(scratch), archive).Succeeded());
    const std::wstring listFile = folder + std::wstring(payload::kInstalledListName);
    const auto listed = [&] {
        return payload::ParseInstalledList(ReadWholeFile(listFile).value_or(ByteArray{})).value_or(
            std::vector<std::wstring>{L"(no list)"});
    };
    EXPECT_EQ(listed(), (std::vector<std::wstring>{L"LirvoPDF阅读器.exe", L"support.dll", L"卸载.exe"}));

    // An older version's list: one file of it is still there, one is gone.
    ASSERT_TRUE(WriteWholeFile(folder + L"old.dll", ByteArray{'o'}));
    ASSERT_TRUE(WriteWholeFile(listFile, payload::FormatInstalledList({L"old.dll", L"gone.dll", L"卸载.exe"})));
    // The stand-in payload's files carry no version resource: agreed to.
    ASSERT_TRUE(InstallPayload(folder, MakePayload(scratch), archive, kAgree).Succeeded());
    EXPECT_EQ(listed(), (std::vector<std::wstring>{L"LirvoPDF阅读器.exe", L"old.dll", L"support.dll", L"卸载.exe"}));
}

TEST(InstallPayload, CreatesEveryMissingLevelOfANewNestedFolder) {
    TempFolder scratch, target;
    const std::wstring folder = target / L"Apps\\PDF\\LirvoPDF阅读器\\";
    runtime::ArchiveComponent archive;
    const InstallResult result = InstallPayload(folder, MakePayload(scratch), archive);
    ASSERT_TRUE(result.Succeeded()) << Utf8(InstallFailureMessage(folder, result));
    EXPECT_EQ(ReadWholeFile(folder + kReader), lirvo::testing::SampleData(5000, 1));
}

// Any name Windows can hold is a folder to install into, whether or not the
// system's code page (or the program's) could write it: the files land in
// the folder of exactly that name, and the failure, the question, the
// association and the finishing message all name it as it is.
TEST(InstallPayload, AFolderOfAnyLanguageIsInstalledIntoUnderItsOwnName) {
    ComApartment com;
    TempFolder scratch, target;
    // Latin with a diaeresis, Korean, and a character beyond the BMP: none of
    // them is in code page 936.
    const std::wstring named = L"Zo\u00EB \uD55C\uAD6D\uC5B4 \U00020000";
    const std::wstring folder = target / (named + L"\\LirvoPDF阅读器\\");
    runtime::ArchiveComponent archive;

    const InstallResult damaged = InstallPayload(folder, MakePayload(scratch, true), archive);
    EXPECT_EQ(damaged.failure, InstallResult::Failure::ExtractionFailed);
    EXPECT_EQ(damaged.failedPath, folder + L"support.dll") << Utf8(damaged.failedPath);
    const std::wstring failure = InstallFailureMessage(folder, damaged);
    EXPECT_NE(failure.find(L"“" + folder + L"support.dll”"), std::wstring::npos) << Utf8(failure);
    EXPECT_TRUE(Snapshot(target.Path()).empty()) << "undone, down to the levels it created";
    const std::wstring question = ReplaceQuestionText(folder, {kUninstaller});
    EXPECT_NE(question.find(L"“" + folder + L"”"), std::wstring::npos) << Utf8(question);

    const InstallResult result = InstallPayload(folder, MakePayload(scratch), archive);
    ASSERT_TRUE(result.Succeeded()) << Utf8(InstallFailureMessage(folder, result));
    EXPECT_EQ(ReadWholeFile(folder + kReader), lirvo::testing::SampleData(5000, 1));
    const auto files = Snapshot(target.Path());
    EXPECT_TRUE(files.contains(named + L"\\LirvoPDF阅读器\\" + kUninstaller));
    for (const auto& [name, bytes] : files)
        EXPECT_TRUE(name.starts_with(named + L"\\")) << "no folder of another name: " << Utf8(name);

    SetupOptions options;
    options.installFolder = folder;
    FinishInstallation(options, target / L"advertising\\", result);
    EXPECT_EQ(testing::ReadClassesText(L".pdf\\Shell\\Open\\Command"), L"\"" + folder + kReader + L"\" \"%1\"");
    EXPECT_EQ(testing::ReadClassesText(L".pdf\\DefaultIcon"), folder + kReader + L",0");
    EXPECT_FALSE(runtime::PathExists(folder + L"ins.zip")) << "setup's archive goes from this folder too";
    const std::wstring left = ReaderLeftToUserMessage(options);
    EXPECT_NE(left.find(L"“" + folder + kReader + L"”"), std::wstring::npos) << Utf8(left);
    testing::ForgetRecordedAssociation();
}

TEST(InstallPayload, ReplacesAnEarlierInstallationWithoutAQuestionAndKeepsNoCopyOfIt) {
    TempFolder target;
    const std::wstring folder = target.Path() + L"\\";
    runtime::ArchiveComponent archive;
    const InstallResult first = InstallPayload(folder, Payload(), archive);
    ASSERT_TRUE(first.Succeeded()) << Utf8(InstallFailureMessage(folder, first));
    EXPECT_FALSE(first.earlierInstallation);
    ASSERT_TRUE(runtime::DeleteFile(folder + L"ins.zip"));
    ASSERT_TRUE(WriteWholeFile(folder + L"notes.txt", ByteArray{'n'}));
    const auto installed = Snapshot(target.Path());

    int questions = 0;
    const InstallResult again = InstallPayload(folder, Payload(), archive, [&](const std::vector<std::wstring>&) {
        ++questions;
        return false;
    });
    ASSERT_TRUE(again.Succeeded()) << Utf8(InstallFailureMessage(folder, again));
    EXPECT_EQ(questions, 0) << "the reader's own files are replaced without a question";
    EXPECT_TRUE(again.earlierInstallation);
    auto after = Snapshot(target.Path());
    EXPECT_EQ(after[L"notes.txt"], ByteArray{'n'}) << "a file of the user's stays";
    after.erase(L"ins.zip");
    EXPECT_EQ(after, installed) << "the same files, and no moved-aside copy";
}

// A folder of the user's: a program of another maker named like the
// uninstaller, and a file of the user's named like setup's archive.
TEST(InstallPayload, FilesThatAreNotTheReadersAreReplacedOnlyWithTheUsersWord) {
    TempFolder scratch, target;
    const std::wstring folder = target.Path() + L"\\";
    const ByteArray foreignProgram{'M', 'Z', 'o', 't', 'h', 'e', 'r'};
    const ByteArray usersArchive = lirvo::testing::SampleData(3000, 9);
    ASSERT_TRUE(WriteWholeFile(folder + kUninstaller, foreignProgram));
    ASSERT_TRUE(WriteWholeFile(folder + L"ins.zip", usersArchive));
    ASSERT_TRUE(WriteWholeFile(folder + L"notes.txt", ByteArray{'n'}));
    const auto before = Snapshot(target.Path());
    runtime::ArchiveComponent archive;

    std::vector<std::vector<std::wstring>> asked;
    const auto answer = [&](bool yes) {
        return [&asked, yes](const std::vector<std::wstring>& names) {
            asked.push_back(names);
            return yes;
        };
    };
    for (const bool withQuestion : {true, false}) {
        SCOPED_TRACE(withQuestion ? "the user says no" : "nobody to ask");
        asked.clear();
        const InstallResult declined =
            InstallPayload(folder, MakePayload(scratch), archive, withQuestion ? answer(false) : ReplaceQuestion{});
        EXPECT_EQ(declined.failure, InstallResult::Failure::Declined);
        EXPECT_EQ(Snapshot(target.Path()), before) << "nothing is written";
        if (withQuestion) {
            EXPECT_EQ(asked, (std::vector<std::vector<std::wstring>>{{kUninstaller}}))
                << "asked once, naming exactly the file that is not the reader's";
        }
    }
    const std::wstring question = ReplaceQuestionText(folder, {kUninstaller});
    EXPECT_NE(question.find(kUninstaller), std::wstring::npos) << Utf8(question);
    EXPECT_NE(question.find(folder), std::wstring::npos) << Utf8(question);

    asked.clear();
    const InstallResult agreed = InstallPayload(folder, MakePayload(scratch), archive, answer(true));
    ASSERT_TRUE(agreed.Succeeded()) << Utf8(InstallFailureMessage(folder, agreed));
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_FALSE(agreed.earlierInstallation);
    EXPECT_EQ(ReadWholeFile(folder + kUninstaller), lirvo::testing::SampleData(3000, 2)) << "replaced";
    EXPECT_NE(ReadWholeFile(folder + L"ins.zip"), usersArchive) << "setup's archive until the finish";

    ComApartment com;
    SetupOptions options;
    options.installFolder = folder;
    FinishInstallation(options, target / L"advertising\\", agreed);
    auto after = Snapshot(target.Path());
    EXPECT_EQ(after[L"ins.zip"], usersArchive) << "the user's file is back, byte for byte";
    EXPECT_EQ(after[L"notes.txt"], ByteArray{'n'});
    for (const auto& [name, bytes] : after) EXPECT_EQ(name.find(L".lirvo-old"), std::wstring::npos) << Utf8(name);
    testing::ForgetRecordedAssociation();
}

// Each failure is undone: the folder is exactly as it was, and the result
// names the file that failed with the system's reason.
TEST(InstallPayload, AFailureMidwayLeavesTheFolderAsItWas) {
    TempFolder scratch, target;
    const std::wstring folder = target.Path() + L"\\";
    ASSERT_TRUE(WriteWholeFile(folder + kReader, ByteArray{'o', 'l', 'd'}));
    ASSERT_TRUE(WriteWholeFile(folder + L"keep.txt", ByteArray{'k'}));
    const auto before = Snapshot(target.Path());

    runtime::ArchiveComponent archive;
    const InstallResult damaged = InstallPayload(folder, MakePayload(scratch, true), archive, kAgree);
    EXPECT_EQ(damaged.failure, InstallResult::Failure::ExtractionFailed);
    EXPECT_EQ(damaged.failedPath, folder + L"support.dll");
    EXPECT_EQ(damaged.systemError, static_cast<std::uint32_t>(ERROR_CRC));
    EXPECT_EQ(Snapshot(target.Path()), before) << "the two files written before the damaged one are gone, the old reader is back";

    // A file of an earlier installation that a running program holds.
    ASSERT_TRUE(WriteWholeFile(folder + L"support.dll", ByteArray{'h', 'e', 'l', 'd'}));
    const auto beforeHeld = Snapshot(target.Path());
    {
        UniqueHandle held(::CreateFileW((folder + L"support.dll").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(held);
        const InstallResult blocked = InstallPayload(folder, MakePayload(scratch), archive, kAgree);
        EXPECT_EQ(blocked.failure, InstallResult::Failure::FileNotReplaced);
        EXPECT_EQ(blocked.failedPath, folder + L"support.dll");
        EXPECT_EQ(blocked.systemError, static_cast<std::uint32_t>(ERROR_SHARING_VIOLATION));
        const std::wstring message = InstallFailureMessage(folder, blocked);
        EXPECT_NE(message.find(L"support.dll"), std::wstring::npos) << Utf8(message);
        EXPECT_NE(message.find(SystemErrorText(ERROR_SHARING_VIOLATION)), std::wstring::npos) << Utf8(message);
        EXPECT_EQ(message.find(L"错误代码 0"), std::wstring::npos) << Utf8(message);
    }
    EXPECT_EQ(Snapshot(target.Path()), beforeHeld);
}

// An undo that the system does not let finish is not reported as done: the
// message names what stayed and where the user's own file is now.
TEST(InstallPayload, AnUndoThatCannotFinishSaysWhatIsLeftAndWhere) {
    TempFolder scratch, target;
    const std::wstring folder = target.Path() + L"\\";
    const std::wstring reader = folder + kReader;
    ASSERT_TRUE(WriteWholeFile(reader, ByteArray{'o', 'l', 'd'}));
    runtime::ArchiveComponent archive;
    // Another program opens the new reader as soon as it is written, and
    // keeps it open while the installation fails on a later file.
    UniqueHandle held;
    archive.onProgress = [&](std::int32_t, const std::wstring& path) {
        if (path == reader && !held)
            held = UniqueHandle(::CreateFileW(reader.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        return false;
    };
    const InstallResult result = InstallPayload(folder, MakePayload(scratch, true), archive, kAgree);
    ASSERT_TRUE(held) << "the reader was written before the damaged entry";
    EXPECT_EQ(result.failure, InstallResult::Failure::ExtractionFailed);
    ASSERT_EQ(result.leftBehind.size(), 2u);
    EXPECT_EQ(result.leftBehind[0].path, reader) << "the new reader could not be deleted";
    EXPECT_EQ(result.leftBehind[0].systemError, static_cast<std::uint32_t>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(result.leftBehind[1].originalPath, reader) << "the old reader could not go back to its name";
    EXPECT_TRUE(runtime::PathExists(result.leftBehind[1].path));
    const std::wstring message = InstallFailureMessage(folder, result);
    EXPECT_EQ(message.find(L"原有文件保持不变"), std::wstring::npos)
        << "no claim of an undo that did not happen: " << Utf8(message);
    EXPECT_NE(message.find(L"“" + reader + L"”仍然留在原处"), std::wstring::npos) << Utf8(message);
    EXPECT_NE(message.find(L"“" + result.leftBehind[1].path + L"”"), std::wstring::npos) << Utf8(message);
    EXPECT_NE(message.find(SystemErrorText(ERROR_SHARING_VIOLATION)), std::wstring::npos) << Utf8(message);
    held.Reset();
    EXPECT_EQ(ReadWholeFile(result.leftBehind[1].path), (ByteArray{'o', 'l', 'd'})) << "the old reader is whole";
}

// Every failure has its reason: one the system could not give is not shown
// as "error code 0".
TEST(InstallPayload, EveryFailureMessageGivesAReason) {
    for (const auto failure : {InstallResult::Failure::FolderNotCreated, InstallResult::Failure::FileNotReplaced,
                               InstallResult::Failure::ArchiveNotWritten, InstallResult::Failure::ExtractionFailed}) {
        InstallResult result;
        result.failure = failure;
        result.failedPath = L"C:\\x\\ins.zip";
        result.leftBehind.push_back({L"C:\\x\\a.dll", {}, 0});
        const std::wstring message = InstallFailureMessage(L"C:\\x\\", result);
        EXPECT_EQ(message.find(L"错误代码 0"), std::wstring::npos) << Utf8(message);
        EXPECT_NE(message.find(L"原因不明"), std::wstring::npos) << Utf8(message);
    }
}

TEST(InstallPayload, AFolderThatCannotBeCreatedLeavesNoLevelBehind) {
    TempFolder scratch, target;
    ASSERT_TRUE(WriteWholeFile(target / L"a-file", ByteArray{'f'}));
    const auto before = Snapshot(target.Path());
    runtime::ArchiveComponent archive;
    // The first is created level by level until a name too long for any path
    // fails; the second meets a file where a folder should be.
    for (const std::wstring& folder : {target / L"new\\" + std::wstring(300, L'x') + L"\\LirvoPDF阅读器\\",
                                       target / L"a-file\\LirvoPDF阅读器\\"}) {
        SCOPED_TRACE(Utf8(folder));
        const InstallResult result = InstallPayload(folder, MakePayload(scratch), archive);
        EXPECT_EQ(result.failure, InstallResult::Failure::FolderNotCreated);
        EXPECT_NE(InstallFailureMessage(folder, result).find(result.failedPath), std::wstring::npos);
        EXPECT_NE(result.systemError, 0u);
        EXPECT_EQ(Snapshot(target.Path()), before);
    }
}

TEST(InstallPayload, TooLittleSpaceIsToldBeforeAnythingIsWritten) {
    TempFolder target;
    // A directory of 1,000 entries of 4 GB each: more than any test machine's disk.
    ByteArray payload;
    const auto put16 = [&](std::uint32_t v) { payload.push_back(v & 0xFF), payload.push_back((v >> 8) & 0xFF); };
    const auto put32 = [&](std::uint32_t v) { put16(v & 0xFFFF), put16(v >> 16); };
    const std::uint32_t entries = 1000;
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::string name = "file" + std::to_string(i) + ".dll";
        put32(0x02014b50);
        for (int k = 0; k < 6; ++k) put16(0);  // versions, flags, method, time, date
        put32(0);                               // crc
        put32(0x1000);                          // packed size
        put32(0xFFFFFFF0u);                     // unpacked size
        put16(static_cast<std::uint32_t>(name.size()));
        for (int k = 0; k < 4; ++k) put16(0);   // extra, comment, disk, internal attributes
        put32(0);                               // external attributes
        put32(0);                               // local header offset
        payload.insert(payload.end(), name.begin(), name.end());
    }
    const auto directorySize = static_cast<std::uint32_t>(payload.size());
    put32(0x06054b50);
    put16(0), put16(0), put16(entries), put16(entries);
    put32(directorySize), put32(0), put16(0);

    const std::wstring folder = target / L"LirvoPDF阅读器\\";
    runtime::ArchiveComponent archive;
    const InstallResult result = InstallPayload(folder, payload, archive);
    ASSERT_EQ(result.failure, InstallResult::Failure::NotEnoughSpace);
    EXPECT_GT(result.bytesNeeded, result.bytesFree);
    EXPECT_FALSE(runtime::PathExists(folder)) << "nothing is written";
    const std::wstring message = InstallFailureMessage(folder, result);
    const std::wstring needed = WideFromProgramText(FormatByteSize(static_cast<double>(result.bytesNeeded)));
    const std::wstring available = WideFromProgramText(FormatByteSize(static_cast<double>(result.bytesFree)));
    EXPECT_NE(message.find(needed), std::wstring::npos) << Utf8(message);
    EXPECT_NE(message.find(available), std::wstring::npos) << Utf8(message);
}

TEST(AssociateFileType, WritesTheFiveEntries) {
    const std::wstring reader = L"C:\\Program Files\\LirvoPDF阅读器\\LirvoPDF阅读器.exe";
    AssociateFileType(reader, L".pdf");
    EXPECT_EQ(testing::ReadClassesText(L".pdf"), L"");
    EXPECT_EQ(testing::ReadClassesText(L".pdf", L"EditFlags"), L"dword:2");
    EXPECT_EQ(testing::ReadClassesText(L".pdf\\Shell\\Open\\Command"), L"\"" + reader + L"\" \"%1\"");
    EXPECT_EQ(testing::ReadClassesText(L".pdf\\DefaultIcon"), reader + L",0");
    EXPECT_EQ(testing::ReadClassesText(L"..pdf"), L".pdf");
}

std::optional<std::wstring> RecordText(const wchar_t* name) {
    return testing::ReadRegistryText(HKEY_LOCAL_MACHINE, payload::kAssociationRecordKey, name);
}

// .pdf as a new system has it: the class "pdffile" and nothing else, and no
// record of an earlier installation.
void AsANewSystemHasIt() {
    testing::ForgetRecordedAssociation();
    ::RegDeleteTreeW(HKEY_CLASSES_ROOT, L".pdf");
    ::RegDeleteTreeW(HKEY_CLASSES_ROOT, L"..pdf");
    ::RegSetKeyValueW(HKEY_CLASSES_ROOT, L".pdf", nullptr, REG_SZ, L"pdffile", sizeof(L"pdffile"));
}

TEST(FinishInstallation, RecordsTheAssociationItReplacesOnce) {
    ComApartment com;
    TempFolder target;
    AsANewSystemHasIt();

    SetupOptions options;
    options.installFolder = target.Path() + L"\\";
    FinishInstallation(options, target / L"advertising\\");
    EXPECT_EQ(RecordText(L"Class"), L"pdffile");
    EXPECT_EQ(RecordText(L"OpenCommand"), std::nullopt) << "there was none: the uninstaller removes setup's";
    EXPECT_EQ(testing::ReadClassesText(L".pdf"), L"") << "setup's own association is in place";

    // A second installation keeps the first one's record.
    FinishInstallation(options, target / L"advertising\\");
    EXPECT_EQ(RecordText(L"Class"), L"pdffile");
    EXPECT_EQ(RecordText(L"OpenCommand"), std::nullopt);
    testing::ForgetRecordedAssociation();
}

// The record is of what the user chose last before this reader: when
// another program took ".pdf" over since an earlier installation, a new
// installation records that program, not the older choice.
TEST(FinishInstallation, ARecordIsRenewedWhenAnotherProgramTookThePdfFilesOver) {
    ComApartment com;
    TempFolder first, second;
    AsANewSystemHasIt();
    SetupOptions options;
    options.installFolder = first.Path() + L"\\";
    FinishInstallation(options, first / L"advertising\\");
    ASSERT_EQ(RecordText(L"Class"), L"pdffile");

    // Another copy of the reader takes over from the first: the record of
    // what came before the reader stays.
    options.installFolder = second.Path() + L"\\";
    FinishInstallation(options, second / L"advertising\\");
    EXPECT_EQ(RecordText(L"Class"), L"pdffile");

    // Another reader takes .pdf; then the reader is installed again.
    const wchar_t other[] = L"\"C:\\Other\\Viewer.exe\" \"%1\"";
    ::RegSetKeyValueW(HKEY_CLASSES_ROOT, L".pdf", nullptr, REG_SZ, L"OtherViewer.Document",
                      sizeof(L"OtherViewer.Document"));
    ::RegSetKeyValueW(HKEY_CLASSES_ROOT, L".pdf\\Shell\\Open\\Command", nullptr, REG_SZ, other, sizeof(other));
    const wchar_t otherIcon[] = L"C:\\Other\\Viewer.exe,1";
    ::RegSetKeyValueW(HKEY_CLASSES_ROOT, L".pdf\\DefaultIcon", nullptr, REG_SZ, otherIcon, sizeof(otherIcon));
    FinishInstallation(options, second / L"advertising\\");
    EXPECT_EQ(RecordText(L"Class"), L"OtherViewer.Document");
    EXPECT_EQ(RecordText(L"OpenCommand"), L"\"C:\\Other\\Viewer.exe\" \"%1\"");
    EXPECT_EQ(RecordText(L"DefaultIcon"), L"C:\\Other\\Viewer.exe,1");
    testing::ForgetRecordedAssociation();
}

TEST(FinishInstallation, ShortcutsForTheChosenOptionsAndCleanUp) {
    ComApartment com;
    TempFolder target;
    const std::wstring folder = target.Path() + L"\\";
    ASSERT_TRUE(WriteWholeFile(folder + L"ins.zip", ByteArray{1}));
    ASSERT_TRUE(::CreateDirectoryW((folder + L"auxs").c_str(), nullptr));
    ASSERT_TRUE(WriteWholeFile(folder + L"auxs\\auxs.zip", ByteArray{2}));
    const std::wstring desktopLink = CurrentInstallPlaces().desktop + L"LirvoPDF阅读器.lnk";
    const std::wstring group = CurrentInstallPlaces().programs + L"LirvoPDF阅读器";

    SetupOptions options;
    options.installFolder = folder;
    options.desktopShortcut = true;
    options.startMenuGroup = true;
    InstallResult earlier;
    earlier.earlierInstallation = true;
    FinishInstallation(options, target / L"advertising\\", earlier);
    EXPECT_TRUE(runtime::PathExists(desktopLink));
    EXPECT_TRUE(runtime::PathExists(group + L"\\LirvoPDF阅读器.lnk"));
    EXPECT_TRUE(runtime::PathExists(group + L"\\卸载.lnk"));
    EXPECT_FALSE(runtime::PathExists(folder + L"ins.zip"));
    EXPECT_FALSE(runtime::PathExists(folder + L"auxs\\auxs.zip"));
    EXPECT_EQ(testing::ReadClassesText(L".pdf\\DefaultIcon"), folder + L"LirvoPDF阅读器.exe,0");

    lirvo::testing::RemoveTree(desktopLink);
    lirvo::testing::RemoveTree(group);
    SetupOptions none;
    none.installFolder = folder;
    FinishInstallation(none, target / L"advertising\\");
    EXPECT_FALSE(runtime::PathExists(desktopLink)) << "no option, no shortcut";
    EXPECT_FALSE(runtime::PathExists(group));

    // In a folder that held no earlier installation, the auxs leftover is
    // the user's file: it stays.
    ASSERT_TRUE(WriteWholeFile(folder + L"auxs\\auxs.zip", ByteArray{2}));
    FinishInstallation(none, target / L"advertising\\");
    EXPECT_TRUE(runtime::PathExists(folder + L"auxs\\auxs.zip"));
    testing::ForgetRecordedAssociation();
}

// Stand-ins for the accounts of an elevated setup: the user at the desktop,
// an administrator whose credentials elevate it over the user's shoulder,
// and the folders every user shares. Wine runs every program with full
// rights and one account, so the choice is fed the facts Windows would give.
struct StandInAccount {
    const wchar_t* name;
    std::wstring desktop, programs;
};
const StandInAccount kDesktopUser{L"anna", L"C:\\Users\\anna\\Desktop\\",
                                  L"C:\\Users\\anna\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\"};
const StandInAccount kAdministrator{L"admin", L"C:\\Users\\admin\\Desktop\\",
                                    L"C:\\Users\\admin\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\"};
const std::wstring kCommonDesktop = L"C:\\Users\\Public\\Desktop\\";
const std::wstring kCommonPrograms = L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\";

// What an account sees: its own folders and every user's.
bool SeenBy(const StandInAccount& account, const InstallPlaces& places) {
    const auto seen = [&](const std::wstring& folder, const std::wstring& own, const std::wstring& common) {
        return folder == own || folder == common;
    };
    return seen(places.desktop, account.desktop, kCommonDesktop) &&
           seen(places.programs, account.programs, kCommonPrograms);
}

TEST(InstallPlaces, TheShortcutsReachTheUserAtTheDesktop) {
    const struct {
        const char* what;
        bool administrator;                // the rights the process runs with
        const StandInAccount* process;     // whose profile the process has
        bool commonFolders;                // the system has every user's folders
        InstallScope expected;
    } cases[] = {
        {"the user's own administrator account, elevated", true, &kDesktopUser, true, InstallScope::AllUsers},
        {"a standard user elevated over the shoulder", true, &kAdministrator, true, InstallScope::AllUsers},
        {"without administrator rights (UAC off, standard user)", false, &kDesktopUser, true,
         InstallScope::CurrentUser},
        {"a system without every user's folders", true, &kDesktopUser, false, InstallScope::CurrentUser},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlaceFacts facts;
        facts.administrator = c.administrator;
        facts.userDesktop = c.process->desktop;
        facts.userPrograms = c.process->programs;
        if (c.commonFolders) facts.commonDesktop = kCommonDesktop, facts.commonPrograms = kCommonPrograms;
        const InstallPlaces places = ChooseInstallPlaces(facts);
        EXPECT_EQ(places.scope, c.expected);
        EXPECT_TRUE(SeenBy(kDesktopUser, places)) << Utf8(places.desktop) << " " << Utf8(places.programs);
        EXPECT_EQ(ScopeHive(places.scope), c.expected == InstallScope::AllUsers ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER);
        EXPECT_NE(places.programs.find(L"\\Start Menu\\Programs\\"), std::wstring::npos)
            << "the group goes under Programs, which the start menu lists: " << Utf8(places.programs);
    }
    // Over the shoulder, nothing goes to the administrator's own profile.
    PlaceFacts overTheShoulder{true, kAdministrator.desktop, kAdministrator.programs, kCommonDesktop, kCommonPrograms};
    const InstallPlaces places = ChooseInstallPlaces(overTheShoulder);
    EXPECT_NE(places.desktop, kAdministrator.desktop);
    EXPECT_NE(places.programs, kAdministrator.programs);
}

// This process, as Wine runs it, has administrator rights: the machine's
// places, which are not its own profile's.
TEST(InstallPlaces, AnAdministratorInstallsForEveryUser) {
    const PlaceFacts facts = ThisProcessPlaceFacts();
    EXPECT_TRUE(facts.administrator);
    const InstallPlaces places = CurrentInstallPlaces();
    EXPECT_EQ(places.scope, InstallScope::AllUsers);
    EXPECT_EQ(places.desktop, facts.commonDesktop);
    EXPECT_EQ(places.programs, facts.commonPrograms);
    EXPECT_NE(places.desktop, facts.userDesktop);
}

// Another PDF reader, as real readers take ".pdf": their ProgID in its
// default value, their verbs under the ProgID, listed in OpenWithProgids;
// with the user's choice of it, or without.
constexpr wchar_t kOtherProgId[] = L"OtherViewer.Document";
constexpr wchar_t kUserChoiceKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.pdf\\UserChoice";

void SetText(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& text) {
    ASSERT_EQ(::RegSetKeyValueW(root, key.c_str(), name, REG_SZ, text.c_str(),
                                static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
}

void OtherReaderTakesPdf(bool userChoice) {
    const std::wstring classes = L"Software\\Classes\\";
    SetText(HKEY_LOCAL_MACHINE, classes + kOtherProgId, nullptr, L"Other PDF");
    SetText(HKEY_LOCAL_MACHINE, classes + kOtherProgId + L"\\DefaultIcon", nullptr, L"C:\\Other\\Viewer.exe,1");
    SetText(HKEY_LOCAL_MACHINE, classes + kOtherProgId + L"\\shell\\open\\command", nullptr,
            L"\"C:\\Other\\Viewer.exe\" \"%1\"");
    SetText(HKEY_LOCAL_MACHINE, classes + L".pdf", nullptr, kOtherProgId);
    ASSERT_EQ(::RegSetKeyValueW(HKEY_LOCAL_MACHINE, (classes + L".pdf\\OpenWithProgids").c_str(), kOtherProgId,
                                REG_NONE, nullptr, 0),
              ERROR_SUCCESS);
    // Set by Windows when the user picks a program; never by a program.
    if (userChoice) {
        SetText(HKEY_CURRENT_USER, kUserChoiceKey, L"ProgId", kOtherProgId);
        SetText(HKEY_CURRENT_USER, kUserChoiceKey, L"Hash", L"kZ3pZ3g0Sx0=");
    }
}

// Every value under a key and its subkeys, as "path\name=type:bytes".
void CollectTree(HKEY root, const std::wstring& key, std::vector<std::wstring>& into) {
    HKEY opened = nullptr;
    if (::RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD nameLength = 256, type = 0, size = 4096;
        BYTE data[4096];
        if (::RegEnumValueW(opened, i, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
        std::wstring line = key + L"\\" + name + L"=" + std::to_wstring(type) + L":";
        if (type == REG_SZ)
            line += std::wstring(reinterpret_cast<const wchar_t*>(data), size / sizeof(wchar_t));
        else
            for (DWORD b = 0; b < size; ++b) line += std::to_wstring(data[b]) + L",";
        into.push_back(line);
    }
    std::vector<std::wstring> subkeys;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD nameLength = 256;
        if (::RegEnumKeyExW(opened, i, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        subkeys.push_back(key + L"\\" + name);
    }
    ::RegCloseKey(opened);
    for (const std::wstring& subkey : subkeys) CollectTree(root, subkey, into);
}

// The other reader's association: all it wrote and the user's choice.
std::vector<std::wstring> OtherReadersAssociation() {
    std::vector<std::wstring> values;
    CollectTree(HKEY_LOCAL_MACHINE, std::wstring(L"Software\\Classes\\") + kOtherProgId, values);
    CollectTree(HKEY_CURRENT_USER, kUserChoiceKey, values);
    values.push_back(L".pdf=" + testing::ReadClassesText(L".pdf").value_or(L"(none)"));
    values.push_back(L"OpenWithProgids=" +
                     testing::ReadClassesText(L".pdf\\OpenWithProgids", kOtherProgId).value_or(L"(none)"));
    return values;
}

bool ClassesKeyExists(HKEY root, const std::wstring& key) {
    HKEY opened = nullptr;
    if (::RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    ::RegCloseKey(opened);
    return true;
}

// The real setup's finish and the real uninstaller of the payload, on the
// test prefix's registry.
class PdfAssociation : public ::testing::Test {
protected:
    void SetUp() override {
        Clean();
        AsANewSystemHasIt();
    }
    void TearDown() override { Clean(); }

    static void Clean() {
        testing::ForgetRecordedAssociation();
        for (const std::wstring key : {L".pdf", L"..pdf", kOtherProgId, payload::kReaderProgId}) {
            ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, (L"Software\\Classes\\" + key).c_str());
            ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, (L"Software\\Classes\\" + key).c_str());
        }
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kUserChoiceKey);
        ::RegDeleteKeyW(HKEY_CURRENT_USER, kUserChoiceKey);
        ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, payload::kCapabilitiesKey);
        ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, payload::kCapabilitiesKey);
        ::RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, payload::kRegisteredApplicationsKey,
                             payload::kRegisteredApplicationName);
    }

    // .pdf as a new system has it: the class "pdffile" and nothing else.
    static void AsANewSystemHasIt() {
        ::RegSetKeyValueW(HKEY_LOCAL_MACHINE, L"Software\\Classes\\.pdf", nullptr, REG_SZ, L"pdffile",
                          sizeof(L"pdffile"));
    }

    void Install() {
        ComApartment com;
        runtime::ArchiveComponent archive;
        const InstallResult installed = InstallPayload(folder_, Payload(), archive);
        ASSERT_TRUE(installed.Succeeded()) << Utf8(InstallFailureMessage(folder_, installed));
        SetupOptions options;
        options.installFolder = folder_;
        FinishInstallation(options, temp_ / L"advertising\\", installed);
    }

    void Uninstall() {
        const std::wstring uninstaller = folder_ + kUninstaller;
        ASSERT_TRUE(runtime::RunProgram(L"\"" + uninstaller + L"\" /S", true));
        for (int attempt = 0; attempt < 150 && runtime::PathExists(uninstaller); ++attempt) ::Sleep(100);
        EXPECT_FALSE(runtime::PathExists(uninstaller)) << "uninstalled";
    }

    // Nothing of the reader's is left in the registry.
    void ExpectNothingOfTheReader() const {
        EXPECT_FALSE(ClassesKeyExists(HKEY_CLASSES_ROOT, L".pdf\\Shell"));
        EXPECT_FALSE(ClassesKeyExists(HKEY_CLASSES_ROOT, L".pdf\\DefaultIcon"));
        EXPECT_EQ(testing::ReadClassesText(L".pdf", L"EditFlags"), std::nullopt);
        EXPECT_FALSE(ClassesKeyExists(HKEY_CLASSES_ROOT, L"..pdf"));
        EXPECT_FALSE(ClassesKeyExists(HKEY_CLASSES_ROOT, payload::kReaderProgId));
        EXPECT_EQ(testing::ReadClassesText(L".pdf\\OpenWithProgids", payload::kReaderProgId), std::nullopt);
        EXPECT_FALSE(ClassesKeyExists(HKEY_LOCAL_MACHINE, payload::kCapabilitiesKey));
        EXPECT_EQ(testing::ReadRegistryText(HKEY_LOCAL_MACHINE, payload::kRegisteredApplicationsKey,
                                            payload::kRegisteredApplicationName),
                  std::nullopt);
        EXPECT_FALSE(ClassesKeyExists(HKEY_LOCAL_MACHINE, payload::kAssociationRecordKey));
    }

    TempFolder temp_;
    const std::wstring folder_ = temp_ / L"LirvoPDF阅读器\\";
};

// Windows offers the reader in "Open with" and Default apps; the uninstaller
// takes back exactly that.
TEST_F(PdfAssociation, TheReaderIsRegisteredAsAPdfHandlerUntilItIsUninstalled) {
    Install();
    const std::wstring reader = folder_ + kReader;
    const std::wstring progId = payload::kReaderProgId;
    EXPECT_EQ(testing::ReadClassesText(progId + L"\\shell\\open\\command"), L"\"" + reader + L"\" \"%1\"");
    EXPECT_EQ(testing::ReadClassesText(progId + L"\\DefaultIcon"), reader + L",0");
    EXPECT_EQ(testing::ReadClassesText(L".pdf\\OpenWithProgids", payload::kReaderProgId), L"");
    EXPECT_EQ(testing::ReadRegistryText(HKEY_LOCAL_MACHINE, std::wstring(payload::kCapabilitiesKey) + L"\\FileAssociations",
                                        L".pdf"),
              progId);
    EXPECT_EQ(testing::ReadRegistryText(HKEY_LOCAL_MACHINE, payload::kCapabilitiesKey, L"ApplicationName"),
              L"LirvoPDF阅读器");
    EXPECT_EQ(testing::ReadRegistryText(HKEY_LOCAL_MACHINE, payload::kRegisteredApplicationsKey,
                                        payload::kRegisteredApplicationName),
              payload::kCapabilitiesKey);
    EXPECT_EQ(testing::ReadRegistryText(HKEY_CURRENT_USER, kUserChoiceKey, L"ProgId"), std::nullopt)
        << "the user's choice is not setup's to make";
    // The writes of every earlier version stay.
    EXPECT_EQ(testing::ReadClassesText(L".pdf"), L"");
    EXPECT_EQ(testing::ReadClassesText(L".pdf\\Shell\\Open\\Command"), L"\"" + reader + L"\" \"%1\"");
    EXPECT_EQ(testing::ReadClassesText(L"..pdf"), L".pdf");

    Uninstall();
    ExpectNothingOfTheReader();
    EXPECT_EQ(testing::ReadClassesText(L".pdf"), L"pdffile");
}

// Another reader takes .pdf after the installation, the way real readers
// do; whether the reader is installed again before it is uninstalled or
// not, and whether the user chose the other reader or not, the other
// reader's association is exactly as it was, and nothing of the reader's
// is left.
TEST_F(PdfAssociation, AnotherReadersAssociationOutlivesTheReader) {
    for (const bool userChoice : {false, true})
        for (const bool reinstall : {false, true}) {
            SCOPED_TRACE(std::string(userChoice ? "with" : "without") + " the user's choice, " +
                         (reinstall ? "installed again" : "not installed again"));
            Clean();
            AsANewSystemHasIt();
            Install();
            OtherReaderTakesPdf(userChoice);
            const std::vector<std::wstring> others = OtherReadersAssociation();
            if (reinstall) {
                Install();
                EXPECT_EQ(testing::ReadRegistryText(HKEY_LOCAL_MACHINE, payload::kAssociationRecordKey, L"Class"),
                          kOtherProgId)
                    << "the other reader's ProgID, which setup replaces, is recorded";
            }
            Uninstall();
            EXPECT_EQ(OtherReadersAssociation(), others);
            ExpectNothingOfTheReader();
        }
}

// Setup left the reader for the user to start: one sentence, naming where
// the user will find it.
TEST(FinishInstallation, TheUserIsToldWhereToFindAReaderSetupDidNotStart) {
    const struct {
        bool desktop, startMenu;
        std::vector<std::wstring> named;
    } cases[] = {
        {true, true, {L"桌面", L"“开始”菜单"}},
        {true, false, {L"桌面"}},
        {false, true, {L"“开始”菜单"}},
        {false, false, {L"D:\\Tools\\LirvoPDF阅读器.exe"}},
    };
    for (const auto& c : cases) {
        SetupOptions options;
        options.installFolder = L"D:\\Tools\\";
        options.desktopShortcut = c.desktop;
        options.startMenuGroup = c.startMenu;
        const std::wstring message = ReaderLeftToUserMessage(options);
        for (const std::wstring& place : c.named)
            EXPECT_NE(message.find(place), std::wstring::npos) << Utf8(message);
        EXPECT_EQ(message.find(L"。"), message.size() - std::wstring(L"。").size()) << "one sentence: " << Utf8(message);
    }
}

}  // namespace
}  // namespace lirvo::setup
