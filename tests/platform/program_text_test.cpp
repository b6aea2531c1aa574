#include "platform/program_text.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace lirvo {
namespace {

// The same texts come out whatever code page the system runs; the suite
// runs these tests in prefixes of 936, 1252, 950 and 932.
TEST(ProgramText, DecodesAsGbkWhateverTheSystemsCodePage) {
    struct Case {
        const char* text;
        const wchar_t* wide;
    };
    const Case cases[] = {
        {"宋体", L"宋体"},
        {"LirvoPDF阅读器.exe", L"LirvoPDF阅读器.exe"},
        {"卸载.exe", L"卸载.exe"},
        {"C:\\Program Files\\LirvoPDF阅读器\\", L"C:\\Program Files\\LirvoPDF阅读器\\"},
        {"无法找到指定DLL库文件", L"无法找到指定DLL库文件"},
        {"", L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WideFromProgramText(c.text), c.wide) << c.text;
        EXPECT_EQ(ProgramTextFromWide(c.wide), c.text);
        EXPECT_EQ(ExactProgramText(c.wide), std::optional<std::string>(c.text));
    }
    // The bytes themselves, so that a source or compiler setting cannot
    // make both sides wrong together.
    EXPECT_EQ(WideFromProgramText("\xCB\xCE\xCC\xE5"), L"\u5B8B\u4F53");
    EXPECT_EQ(WideFromProgramText(std::string("ab\0cd", 5)), L"ab");
}

TEST(ProgramText, WhatGbkCannotHoldEndsTheTextOrIsRefused) {
    // An emoji is not in GBK; "Zoë"'s ë and Korean are not either. The lossy
    // conversion stops there, the exact one refuses the whole text.
    EXPECT_EQ(ProgramTextFromWide(L"安装\U0001F600后"), "安装");
    EXPECT_EQ(ExactProgramText(L"安装\U0001F600后"), std::nullopt);
    EXPECT_EQ(ExactProgramText(L"D:\\\uD55C\uAD6D\uC5B4"), std::nullopt);
    EXPECT_EQ(ExactProgramText(std::wstring(L"a\0b", 3)), std::nullopt);
    // No look-alike stands in for a character the code page lacks: the
    // yen sign would otherwise become a backslash in code page 932's habit.
    EXPECT_EQ(ExactProgramText(L"D:\\\u00A5\\"), std::nullopt);
}

TEST(ProgramText, ArchiveNamesDecodeAsGbkOrAsFlaggedUtf8) {
    EXPECT_EQ(DecodeArchiveName("LirvoPDF\xD4\xC4\xB6\xC1\xC6\xF7.exe", false), L"LirvoPDF阅读器.exe");
    EXPECT_EQ(DecodeArchiveName("\xD0\xB6\xD4\xD8.exe", false), L"卸载.exe");
    EXPECT_EQ(DecodeArchiveName("docs/\xE8\xAF\xB4\xE6\x98\x8E.txt", true), L"docs/说明.txt");
    EXPECT_EQ(DecodeArchiveName("Zo\xC3\xAB.txt", true), L"Zo\u00EB.txt");
    EXPECT_EQ(DecodeArchiveName("plain.dll", false), L"plain.dll");
    EXPECT_EQ(DecodeArchiveName("plain.dll", true), L"plain.dll");
    // Broken names are refused, never repaired into some other file's name.
    EXPECT_EQ(DecodeArchiveName("", false), std::nullopt);
    EXPECT_EQ(DecodeArchiveName("name\xD4", false), std::nullopt) << "a lead byte without its second byte";
    EXPECT_EQ(DecodeArchiveName("Zo\xEB.txt", true), std::nullopt) << "Latin-1 bytes are no UTF-8";
    EXPECT_EQ(DecodeArchiveName("\xC0\xAF.txt", true), std::nullopt) << "an overlong '/'";
    EXPECT_EQ(DecodeArchiveName(std::string("a\0b", 3), false), std::nullopt);
}

// The prefixes made for other code pages say which one they run; a prefix
// that silently fell back to another would prove nothing.
TEST(SystemCodePage, IsTheOneThePrefixWasMadeFor) {
    const char* expected = std::getenv("LIRVO_EXPECTED_ACP");
    if (!expected) GTEST_SKIP() << "the prefix names no code page";
    EXPECT_EQ(::GetACP(), static_cast<UINT>(std::strtoul(expected, nullptr, 10)));
}

}  // namespace
}  // namespace lirvo
