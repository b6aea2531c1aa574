#include "payload/installed_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/utf8.h"

namespace lirvo::payload {
namespace {

using lirvo::testing::Utf8;

// Which list entries the uninstaller may act on: only paths that stay in
// the installation's folder, whatever a damaged or altered list says.
TEST(InstalledFiles, OnlyPathsInsideTheFolderAreTaken) {
    const struct {
        const wchar_t* path;
        bool inside;
    } cases[] = {
        {L"LirvoPDF阅读器.exe", true},
        {L"plugins\\", true},
        {L"plugins\\说明.txt", true},
        {L"a\\b\\c.dll", true},
        {L"", false},
        {L"\\", false},
        {L"\\Windows\\notepad.exe", false},
        {L"C:\\Windows\\notepad.exe", false},
        {L"..\\other.exe", false},
        {L"plugins\\..\\..\\x", false},
        {L".\\x", false},
        {L"a\\\\b", false},
        {L"a/b", false},
        {L"trailing.", false},
        {L"trailing \\x", false},
        {L"a\\b\\\\", false},
        {L"name:stream", false},
        {L"wild*card", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsPathInsideFolder(c.path), c.inside) << Utf8(c.path);
}

// A list read back is the list written: each folder a path lies in listed
// once before the files, a path given twice once; removal order is files,
// then folders deepest first.
TEST(InstalledFiles, AListReadsBackAsWrittenAndFoldersGoDeepestFirst) {
    const std::vector<std::wstring> written = {
        L"卸载.exe", L"plugins\\viewer\\view.dll", L"LirvoPDF阅读器.exe", L"plugins\\说明.txt", L"卸载.exe",
        L"..\\outside.exe",
    };
    const auto read = ParseInstalledList(FormatInstalledList(written));
    ASSERT_TRUE(read);
    const std::vector<std::wstring> expected = {
        L"plugins\\", L"plugins\\viewer\\", L"LirvoPDF阅读器.exe", L"plugins\\viewer\\view.dll",
        L"plugins\\说明.txt", L"卸载.exe",
    };
    EXPECT_EQ(*read, expected);
    const InstalledEntries entries = SplitInstalledEntries(*read);
    EXPECT_EQ(entries.folders, (std::vector<std::wstring>{L"plugins\\viewer\\", L"plugins\\"}));
    EXPECT_EQ(entries.files.size(), 4u);
}

// What is not a whole list of this format is no list at all (the
// uninstaller then falls back to the fixed set of files), and a list's
// entries that would leave the folder are dropped.
TEST(InstalledFiles, WhatIsNotAWholeListIsRefused) {
    const std::vector<std::uint8_t> good = FormatInstalledList({L"a.exe", L"b\\c.dll"});
    std::vector<std::uint8_t> noMark(good.begin() + 2, good.end());
    std::vector<std::uint8_t> cutShort(good.begin(), good.end() - 2);
    std::vector<std::uint8_t> oddLength = good;
    oddLength.push_back(0);
    std::vector<std::uint8_t> otherHeader = good;
    otherHeader[4] ^= 1;
    for (const auto* bytes : {&noMark, &cutShort, &oddLength, &otherHeader})
        EXPECT_FALSE(ParseInstalledList(*bytes));
    EXPECT_FALSE(ParseInstalledList({}));

    std::wstring altered = std::wstring(kInstalledListHeader) + L"\r\na.exe\r\nC:\\Windows\\win.ini\r\n..\\x\r\n";
    std::vector<std::uint8_t> bytes = {0xFF, 0xFE};
    for (const wchar_t c : altered) {
        bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(c) >> 8));
    }
    const auto read = ParseInstalledList(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, (std::vector<std::wstring>{L"a.exe"}));
}

}  // namespace
}  // namespace lirvo::payload
