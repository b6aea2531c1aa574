#pragma once
// The user's choices, copied from the check marks and the folder box, and
// the names setup gives what it installs.

#include <cstdint>
#include <string>
#include <string_view>

#include "payload/payload_files.h"

namespace lirvo::setup {

struct SetupOptions {
    bool desktopShortcut = false;   // check mark 1
    bool startMenuGroup = false;    // check mark 2
    bool option3 = false;           // check mark 3: recorded, nothing reads it
    bool launchAfterFinish = false; // check mark 5
    bool option4 = false;           // check mark 4: recorded, nothing reads it
    std::wstring installFolder;     // always ends with a backslash
};

// The product's name as program text (GBK), for the window's title and the
// toolkit's texts.
inline constexpr char kProductName[] = "LirvoPDF阅读器";

// Names in the file system and the registry stay UTF-16, so that they are
// the same on every system whatever its code page.
inline constexpr std::wstring_view kProductNameW = payload::kProductName;
inline constexpr std::wstring_view kReaderFileName = payload::kReader.wideName;
inline constexpr std::wstring_view kUninstallerFileName = payload::kUninstaller.wideName;
inline constexpr std::wstring_view kArchiveFileName = L"ins.zip";
inline constexpr std::wstring_view kDefaultInstallFolder = L"C:\\Program Files\\LirvoPDF阅读器\\";
// The caption of setup's message boxes.
inline constexpr std::wstring_view kSetupTitle = L"LirvoPDF阅读器 安装";

}  // namespace lirvo::setup
