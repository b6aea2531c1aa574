/*
 * Quotes the program path of a command line so that CreateProcessW cannot take a space-cut prefix
 * of it as the program. A line that starts with a quote or holds no space passes through
 * unchanged. A line that the file test names as a whole is quoted entire. Otherwise the text up to
 * the first ".exe" that ends a word is quoted and the rest is appended as it is.
 */
#include "runtime/command_line.h"


namespace lirvo::runtime {
namespace {

constexpr std::wstring_view kProgramExtension = L".exe";

wchar_t AsciiLower(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

// Offset just past the first ".exe" (any case) that is followed by a space or
// the end, or npos.
std::size_t EndOfProgramPath(std::wstring_view commandLine) {
    // The bound is written as an addition, so a line shorter than ".exe" never enters the loop
    // instead of underflowing.
    for (std::size_t offset = 0; offset + kProgramExtension.size() <= commandLine.size(); ++offset) {
        bool matches = true;
        for (std::size_t index = 0; index < kProgramExtension.size() && matches; ++index)
            matches = AsciiLower(commandLine[offset + index]) == kProgramExtension[index];
        const std::size_t end = offset + kProgramExtension.size();
        // "a.exe.bak x" is passed over at its first ".exe" because a '.' follows it; "a.EXE" at
        // the very end matches and returns 5.
        if (matches && (end == commandLine.size() || commandLine[end] == L' ')) return end;
    }
    return std::wstring_view::npos;
}

std::wstring Quoted(std::wstring_view path) { return L"\"" + std::wstring(path) + L"\""; }

}  // namespace

std::wstring QuoteProgramPath(std::wstring_view commandLine, const FileExistsTest& fileExists) {
    if (commandLine.starts_with(L'"') || commandLine.find(L' ') == std::wstring_view::npos)
        return std::wstring(commandLine);
    // An empty test skips this step. A whole-line match quotes paths with spaces and no ".exe",
    // such as an existing "C:\My Tools\run".
    if (fileExists && fileExists(commandLine)) return Quoted(commandLine);

    const std::size_t end = EndOfProgramPath(commandLine);
    if (end == std::wstring_view::npos) return std::wstring(commandLine);
    const std::wstring_view program = commandLine.substr(0, end);
    // "prog.exe C:\some dir" is left alone because only the program part is checked for spaces.
    if (program.find(L' ') == std::wstring_view::npos) return std::wstring(commandLine);
    // "C:\Program Files\x.exe /s" becomes "\"C:\Program Files\x.exe\" /s".
    return Quoted(program) + std::wstring(commandLine.substr(end));
}

}  // namespace lirvo::runtime
