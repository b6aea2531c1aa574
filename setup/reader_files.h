#pragma once
// Which files of a folder belong to this reader. Every program and library
// the reader ships, and setup itself, carries a version resource naming the
// company "Lirvo" and the product "LirvoPDF阅读器"; a file that does not is
// somebody else's, however it is named. That is how setup tells an earlier
// installation of the reader (replaced without a question) from a folder of
// the user's (where nothing is replaced without the user's word).

#include <string>
#include <string_view>

namespace lirvo::setup {

inline constexpr std::wstring_view kCompanyName = L"Lirvo";

// True when `path` is a file whose version resource names this reader's
// company and product. Version resources hold UTF-16 texts: read as such,
// the names compare the same on every system, whatever its code page.
bool IsReaderFile(const std::wstring& path);

}  // namespace lirvo::setup
