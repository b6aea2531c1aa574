#include "setup/reader_files.h"

#include <windows.h>

#include <vector>

#include "platform/declared_function.h"
#include "setup/setup_options.h"

namespace lirvo::setup {
namespace {

// The version library is loaded by the first folder that holds files.
DeclaredFunction<decltype(&::GetFileVersionInfoSizeW)> getFileVersionInfoSize{"version.dll", "GetFileVersionInfoSizeW"};
DeclaredFunction<decltype(&::GetFileVersionInfoW)> getFileVersionInfo{"version.dll", "GetFileVersionInfoW"};
DeclaredFunction<decltype(&::VerQueryValueW)> verQueryValue{"version.dll", "VerQueryValueW"};

// The reader's texts are written in Chinese (PRC), the block of code page 936.
constexpr wchar_t kStringBlock[] = L"\\StringFileInfo\\080403a8\\";

std::wstring_view VersionText(std::vector<char>& info, const wchar_t* name) {
    const std::wstring query = std::wstring(kStringBlock) + name;
    void* value = nullptr;
    UINT length = 0;
    if (!verQueryValue(info.data(), query.c_str(), &value, &length) || !value || length == 0) return {};
    std::wstring_view text(static_cast<const wchar_t*>(value), length);
    // The length may or may not count the terminating zero.
    if (const std::size_t end = text.find(L'\0'); end != std::wstring_view::npos) text = text.substr(0, end);
    return text;
}

}  // namespace

bool IsReaderFile(const std::wstring& path) {
    DWORD handle = 0;
    const DWORD size = getFileVersionInfoSize(path.c_str(), &handle);
    if (size == 0) return false;
    std::vector<char> info(size);
    if (!getFileVersionInfo(path.c_str(), 0, size, info.data())) return false;
    return VersionText(info, L"CompanyName") == kCompanyName && VersionText(info, L"ProductName") == kProductNameW;
}

}  // namespace lirvo::setup
