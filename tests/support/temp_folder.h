#pragma once
// A fresh folder under the Windows temporary folder, removed with everything
// in it when the owner goes away. Paths are UTF-16 like the program's.

#include <string>

#include "tests/support/utf8.h"

namespace lirvo::testing {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder, without a trailing backslash.
    const std::wstring& Path() const { return path_; }
    // A path inside the folder.
    std::wstring operator/(const std::wstring& name) const { return path_ + L"\\" + name; }

private:
    std::wstring path_;
};

// Removes a file or a folder tree; read-only files included.
void RemoveTree(const std::wstring& path);

}  // namespace lirvo::testing
