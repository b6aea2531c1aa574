/*
 * Tests QuoteProgramPath, which quotes the program part of a command line when its path holds
 * spaces, asking a callback whether a candidate path exists.
 */
#include "runtime/command_line.h"

#include <gtest/gtest.h>

#include <set>

namespace lirvo::runtime {
namespace {

TEST(QuoteProgramPathTest, QuotesAProgramPathWithSpacesOnly) {
    // std::less<> makes the set transparent, so contains can take the callback's wstring_view
    // without building a wstring.
    const std::set<std::wstring, std::less<>> existing = {
        L"C:\\Program Files\\LirvoPDF阅读器\\LirvoPDF阅读器.exe",
        L"C:\\My Tools\\run",
    };
    const FileExistsTest exists = [&](std::wstring_view path) { return existing.contains(path); };
    struct Case {
        std::wstring commandLine;
        std::wstring expected;
    };
    // A path ending in .exe, in any case, is quoted up to that ending whether or not it exists;
    // C:\My Tools\run has no such ending and is quoted only because the callback finds it. Already
    // quoted text, a first word without spaces, and C:\a b\x.exe.bak c, where no prefix ends in
    // .exe or exists, stay as they are.
    const Case cases[] = {
        {L"C:\\Program Files\\LirvoPDF阅读器\\LirvoPDF阅读器.exe",
         L"\"C:\\Program Files\\LirvoPDF阅读器\\LirvoPDF阅读器.exe\""},
        // Missing programs are quoted too: unquoted, C:\Program.exe would be tried.
        {L"C:\\Program Files\\missing.exe", L"\"C:\\Program Files\\missing.exe\""},
        {L"C:\\Program Files\\x.EXE /s file.pdf", L"\"C:\\Program Files\\x.EXE\" /s file.pdf"},
        {L"C:\\My Tools\\run", L"\"C:\\My Tools\\run\""},
        {L"\"C:\\Program Files\\x.exe\" a", L"\"C:\\Program Files\\x.exe\" a"},
        {L"notepad.exe C:\\some file.txt", L"notepad.exe C:\\some file.txt"},
        {L"C:\\reader.exe", L"C:\\reader.exe"},
        {L"cmd /c exit", L"cmd /c exit"},
        {L"C:\\a b\\x.exe.bak c", L"C:\\a b\\x.exe.bak c"},
        {L"", L""},
        // Paths of any language are quoted alike.
        {L"D:\\Zo\u00EB Tools\\\uD55C.exe /x", L"\"D:\\Zo\u00EB Tools\\\uD55C.exe\" /x"},
    };
    for (const Case& c : cases) EXPECT_EQ(QuoteProgramPath(c.commandLine, exists), c.expected) << c.commandLine;
}

}  // namespace
}  // namespace lirvo::runtime
