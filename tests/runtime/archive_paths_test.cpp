/*
 * Table tests for three checks. IsArchiveHeaderAccepted judges the first bytes of a file.
 * FolderLevels lists every folder of a path from the top down, and EntryPathInsideTarget turns an
 * entry name into a relative Windows path or refuses it. Failures print the input of the row.
 */
#include "runtime/archive_paths.h"

#include <gtest/gtest.h>

namespace lirvo::runtime {
namespace {

// Builds a zero-filled header of the given size and sets the listed bytes; offsets at or past the
// size are dropped, so one list can also describe a shortened header.
std::vector<std::uint8_t> Header(std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes,
                                 std::size_t size = 32) {
    std::vector<std::uint8_t> header(size, 0);
    for (auto [offset, value] : bytes)
        if (offset < size) header[offset] = value;
    return header;
}

// The cases fit bytes 24 to 27 being read as one little-endian signed 32-bit value that must be
// above zero. {26, 8} gives 8 << 16 = 524288 and {24, 1} gives 1, and both are accepted. {27,
// 0x80} sets the sign bit and all zeros gives 0, and both are refused. The signature P K 3 4 and
// at least 32 bytes are required too.
TEST(ArchiveHeaderTest, AcceptsOnlyALocalHeaderOfAtLeast32BytesWithANamedEntry) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool accepted;
    };
    const Case cases[] = {
        {"name length 8", Header({{0, 'P'}, {1, 'K'}, {2, 3}, {3, 4}, {26, 8}}), true},
        {"only the size's high half set", Header({{0, 'P'}, {1, 'K'}, {2, 3}, {3, 4}, {24, 1}}), true},
        {"more than 32 bytes", Header({{0, 'P'}, {1, 'K'}, {2, 3}, {3, 4}, {26, 1}}, 64), true},
        {"31 bytes", Header({{0, 'P'}, {1, 'K'}, {2, 3}, {3, 4}, {26, 8}}, 31), false},
        {"empty", {}, false},
        {"empty name", Header({{0, 'P'}, {1, 'K'}, {2, 3}, {3, 4}}), false},
        {"bytes 24..27 negative", Header({{0, 'P'}, {1, 'K'}, {2, 3}, {3, 4}, {26, 8}, {27, 0x80}}), false},
        {"central directory signature", Header({{0, 'P'}, {1, 'K'}, {2, 1}, {3, 2}, {26, 8}}), false},
        {"not an archive", Header({{0, 'M'}, {1, 'Z'}, {26, 8}}), false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsArchiveHeaderAccepted(c.bytes), c.accepted) << c.what;
}

// A trailing separator adds no empty level and a drive root yields none. For a UNC path the server
// and share together form the root, so only the folders below them are listed. Rooted and relative
// paths list their first name as a level.
TEST(FolderLevelsTest, ListsEveryLevelBelowTheRoot) {
    using Levels = std::vector<std::wstring>;
    struct Case {
        std::wstring path;
        Levels expected;
    };
    const Case cases[] = {
        {L"D:\\A\\B\\C", {L"D:\\A", L"D:\\A\\B", L"D:\\A\\B\\C"}},
        {L"D:\\A\\B\\", {L"D:\\A", L"D:\\A\\B"}},
        {L"C:\\Program Files\\LirvoPDF阅读器\\", {L"C:\\Program Files", L"C:\\Program Files\\LirvoPDF阅读器"}},
        {L"D:\\", {}},
        {L"\\\\server\\share\\A", {L"\\\\server\\share\\A"}},
        {L"\\A\\B", {L"\\A", L"\\A\\B"}},
        {L"A\\B", {L"A", L"A\\B"}},
        // 乗 ends in byte 0x5C in GBK and ソ in Shift-JIS; as UTF-16 they are
        // characters like any other: one level, not two.
        {L"D:\\乗x\\\u30BD", {L"D:\\乗x", L"D:\\乗x\\\u30BD"}},
        {L"D:\\\uD55C\uAD6D\\Zo\u00EB", {L"D:\\\uD55C\uAD6D", L"D:\\\uD55C\uAD6D\\Zo\u00EB"}},
    };
    for (const Case& c : cases) EXPECT_EQ(FolderLevels(c.path), c.expected) << c.path;
}

// Accepted names come back with '/' turned into '\' and everything else unchanged, a trailing
// separator included.
TEST(EntryPathTest, KeepsEntriesInsideTheTarget) {
    struct Case {
        std::wstring name;
        std::optional<std::wstring> expected;
    };
    // Refused are empty names, anything rooted or with a drive (drive-relative and device paths
    // among them), '.' and '..' components and the look-alikes '...' and '.. '. So are ':' stream
    // names, reserved device names in any case or with an extension, control and wildcard
    // characters, and lone surrogate halves. Dots inside a name, as in a..b, and longer names such
    // as console.txt pass.
    const Case cases[] = {
        {L"LirvoPDF阅读器.exe", L"LirvoPDF阅读器.exe"},
        {L"卸载.exe", L"卸载.exe"},
        {L"docs/readme.txt", L"docs\\readme.txt"},
        {L"docs/", L"docs\\"},
        {L"a..b/c.d", L"a..b\\c.d"},
        {L"乗/亅.txt", L"乗\\亅.txt"},
        {L"Zo\u00EB/\uD55C.txt", L"Zo\u00EB\\\uD55C.txt"},
        {L"\U0001F4C4.pdf", L"\U0001F4C4.pdf"},
        // Look-alikes of separators are names, not separators.
        {L"a\uFF0F..\uFF0Fx", L"a\uFF0F..\uFF0Fx"},
        {L"console.txt", L"console.txt"},
        {L"", std::nullopt},
        {L"/etc/passwd", std::nullopt},
        {L"\\Windows\\x.dll", std::nullopt},
        {L"C:\\x.exe", std::nullopt},
        {L"C:x.exe", std::nullopt},
        {L"\\\\?\\C:\\x", std::nullopt},
        {L"//server/share/x", std::nullopt},
        {L"../x.exe", std::nullopt},
        {L"..\\x.exe", std::nullopt},
        {L"a/../../x.exe", std::nullopt},
        {L"a/..", std::nullopt},
        {L"a/.../x", std::nullopt},
        {L"a/.. /x", std::nullopt},
        {L"./x", std::nullopt},
        {L"x.exe:stream", std::nullopt},
        {L"CON", std::nullopt},
        {L"a/nul.txt", std::nullopt},
        {L"Com1.log", std::nullopt},
        {L"lpt9", std::nullopt},
        {L"a\tb", std::nullopt},
        {L"a*b", std::nullopt},
        {L"what?", std::nullopt},
        {L"a|b", std::nullopt},
        // Half a surrogate pair is no character.
        {std::wstring(L"a") + wchar_t(0xD800) + L".txt", std::nullopt},
        {std::wstring(L"a") + wchar_t(0xDC00), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(EntryPathInsideTarget(c.name), c.expected) << c.name;
}

}  // namespace
}  // namespace lirvo::runtime
