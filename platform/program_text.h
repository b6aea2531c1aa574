#pragma once
// The program's own code page. Every text the programs carry (messages,
// names, the skin database's names, the words of the pictures) is GBK, code
// page 936, whatever code page the system runs: English Windows runs 1252,
// Taiwan's 950, Japan's 932, and Chinese Windows with its UTF-8 option 65001.
// So a program text is decoded as 936 wherever it meets the system, never
// through the system's ANSI code page; paths never pass through 936 at all
// but stay UTF-16 from the system back to the system.
//
// The interface is free of <windows.h>; the conversions are the system's.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lirvo {

inline constexpr unsigned kProgramCodePage = 936;

// GBK lead bytes are 0x81..0xFE; the byte after one is part of the same character.
constexpr bool IsProgramLeadByte(std::uint8_t byte) { return byte >= 0x81 && byte <= 0xFE; }

// The UTF-16 form of a program text up to its first zero byte.
std::wstring WideFromProgramText(std::string_view text);

// The program-text form of a wide text up to its first zero unit, as the
// toolkit's texts are converted: the system's best fit may stand in for a
// character 936 lacks, and the text ends at the first unit it cannot place.
// Never for paths.
std::string ProgramTextFromWide(std::wstring_view text);

// The program-text form of the whole wide text, or nothing when a unit has no
// exact place in code page 936 (no look-alike is taken) or is a zero.
std::optional<std::string> ExactProgramText(std::wstring_view text);

// An archive entry's stored name as UTF-16: UTF-8 where the entry says so
// (general-purpose flag bit 11), otherwise the program's code page, which
// is what the payload is written in. Nothing for an empty name or bytes that
// are not valid in their encoding.
std::optional<std::wstring> DecodeArchiveName(std::string_view stored, bool utf8);

}  // namespace lirvo
