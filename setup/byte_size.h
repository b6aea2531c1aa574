#pragma once
// Free-space texts: a byte count as B, KB, MB or GB the way the selection
// page shows it, as program text for the page's label.

#include <string>
#include <string_view>

namespace lirvo::setup {

std::string FormatByteSize(double bytes);
// The free space of the drive that holds `path`; "未知" (unknown) when the
// drive cannot be asked.
std::string FreeSpaceText(std::wstring_view path);

}  // namespace lirvo::setup
