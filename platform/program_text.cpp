#include "platform/program_text.h"

#include <windows.h>

namespace lirvo {
namespace {

std::string_view UpToZero(std::string_view text) { return text.substr(0, text.find('\0')); }
std::wstring_view UpToZero(std::wstring_view text) { return text.substr(0, text.find(L'\0')); }

std::optional<std::wstring> Decode(std::string_view bytes, UINT codePage, DWORD flags) {
    if (bytes.empty()) return std::wstring();
    const int size = static_cast<int>(bytes.size());
    const int units = ::MultiByteToWideChar(codePage, flags, bytes.data(), size, nullptr, 0);
    if (units <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    if (::MultiByteToWideChar(codePage, flags, bytes.data(), size, wide.data(), units) != units) return std::nullopt;
    return wide;
}

// Code page 936 is a double-byte code page, so the best-fit switch and the
// used-default report are both allowed (they are not for UTF-8). Units the
// code page cannot hold become a zero byte.
std::optional<std::string> Encode(std::wstring_view wide, DWORD flags, bool& lost) {
    lost = false;
    if (wide.empty()) return std::string();
    const int units = static_cast<int>(wide.size());
    const char zero[2] = {0, 0};
    BOOL usedDefault = FALSE;
    const int length =
        ::WideCharToMultiByte(kProgramCodePage, flags, wide.data(), units, nullptr, 0, zero, &usedDefault);
    if (length <= 0) return std::nullopt;
    std::string text(static_cast<std::size_t>(length), '\0');
    if (::WideCharToMultiByte(kProgramCodePage, flags, wide.data(), units, text.data(), length, zero, &usedDefault) !=
        length)
        return std::nullopt;
    lost = usedDefault != FALSE;
    return text;
}

}  // namespace

std::wstring WideFromProgramText(std::string_view text) {
    return Decode(UpToZero(text), kProgramCodePage, 0).value_or(std::wstring());
}

std::string ProgramTextFromWide(std::wstring_view text) {
    bool lost = false;
    std::string converted = Encode(UpToZero(text), 0, lost).value_or(std::string());
    // What the code page could not hold became a zero byte: the text ends there.
    converted.resize(converted.find('\0') == std::string::npos ? converted.size() : converted.find('\0'));
    return converted;
}

std::optional<std::string> ExactProgramText(std::wstring_view text) {
    if (text.find(L'\0') != std::wstring_view::npos) return std::nullopt;
    bool lost = false;
    std::optional<std::string> converted = Encode(text, WC_NO_BEST_FIT_CHARS, lost);
    if (!converted || lost) return std::nullopt;
    return converted;
}

std::optional<std::wstring> DecodeArchiveName(std::string_view stored, bool utf8) {
    if (stored.empty() || stored.find('\0') != std::string_view::npos) return std::nullopt;
    // Invalid bytes are refused rather than replaced: two different broken
    // names must never become the same file.
    return Decode(stored, utf8 ? CP_UTF8 : kProgramCodePage, MB_ERR_INVALID_CHARS);
}

}  // namespace lirvo
