/*
 * Stores text as UTF-16 code units held as raw bytes, two per unit, without a terminator. Text
 * enters and leaves through the program-text converters, through raw bytes, or through a window or
 * the clipboard. Every position and count is clamped to the stored units through ClampUnits, so
 * out-of-range arguments shorten or empty the result instead of failing. Insert, RemoveRange and
 * slice offsets are zero-based units, while RemoveAt, Mid and CharAt count from 1. Byte getters
 * append one zero unit unless asked for bare bytes. Bytes from callers pass through CallerUnits,
 * which drops an odd last byte and one trailing zero unit. Conversions to wide strings stop at the
 * first zero unit, while the other operations see every unit.
 */
#include "skin/core/wide_text.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/clipboard.h"
#include "platform/program_text.h"

namespace lirvo {
namespace {

// With this default, SetBuffer makes 257 units, which is 514 bytes.
constexpr std::int32_t kDefaultBufferLength = 256;


// Each wchar_t is taken as two bytes, the Windows width, and copied in memory order.
ByteArray UnitsFromWide(const wchar_t* text, std::size_t count) {
    ByteArray bytes(count * 2);
    if (count) std::memcpy(bytes.data(), text, bytes.size());
    return bytes;
}

ByteArray AnsiToUnits(std::string_view ansi) {
    const std::wstring wide = WideFromProgramText(ansi);
    return UnitsFromWide(wide.data(), wide.size());
}

// Units are copied out before use: the byte array need not be aligned for wchar_t.
std::wstring WideUpToZero(const ByteArray& bytes, std::size_t firstUnit, std::size_t unitCount) {
    // The zero-filled string is cut at the first zero unit; for example, units 'A', 0, 'B' give
    // "A".
    std::wstring wide(unitCount, L'\0');
    if (unitCount) std::memcpy(wide.data(), bytes.data() + firstUnit * 2, unitCount * 2);
    wide.resize(std::wcslen(wide.c_str()));
    return wide;
}

// Bytes handed in by a caller are whole units; one trailing terminator is not text.
ByteArray CallerUnits(const ByteArray& bytes) {
    // An odd byte count is rounded down, so 5 bytes keep 4. Only one trailing zero unit is
    // dropped: {0x41,0,0,0} becomes {0x41,0}.
    ByteArray units(bytes.begin(), bytes.begin() + (bytes.size() & ~std::size_t{1}));
    if (units.size() >= 2 && units[units.size() - 1] == 0 && units[units.size() - 2] == 0) units.resize(units.size() - 2);
    return units;
}

void AppendTerminatorUnlessBare(ByteArray& bytes, bool bare) {
    if (!bare) bytes.insert(bytes.end(), {0, 0});
}

}  // namespace

std::unique_ptr<WideText> WideText::Clone() const { return std::make_unique<WideText>(*this); }

void WideText::SetAnsi(std::string_view ansi) { bytes_ = AnsiToUnits(ansi); }

void WideText::SetBytes(const ByteArray& bytes) { bytes_ = bytes; }

// A missing length means 256, and a negative length means 0. One extra zero unit is always added
// for a terminator, so a length of 10 gives 22 zero bytes.
void WideText::SetBuffer(std::optional<std::int32_t> length) {
    const std::int32_t units = std::max<std::int32_t>(length.value_or(kDefaultBufferLength), 0);
    bytes_.assign((static_cast<std::size_t>(units) + 1) * 2, 0);
}

// The buffer holds length+1 units, which is what GetWindowTextW needs for its terminator. Resizing
// to the units actually copied drops the terminator, and leaves the text empty when the copy
// returns 0.
void WideText::SetFromWindow(HWND window) {
    const int length = ::GetWindowTextLengthW(window);
    SetBuffer(length);
    const int copied = ::GetWindowTextW(window, reinterpret_cast<wchar_t*>(bytes_.data()), length + 1);
    bytes_.resize(static_cast<std::size_t>(std::max(copied, 0)) * 2);
}

void WideText::Clear() { bytes_.clear(); }

// Works in 64 bits so that int32 sums such as first+count cannot overflow before clamping. For
// example, -5 gives 0, and 99 on a three-unit text gives 3.
std::size_t WideText::ClampUnits(std::int64_t units) const {
    return static_cast<std::size_t>(std::clamp<std::int64_t>(units, 0, UnitCount()));
}

// A position past the end clamps to the end, so it appends.
void WideText::InsertUnits(std::int32_t position, const ByteArray& units) {
    const std::size_t at = ClampUnits(position) * 2;
    bytes_.insert(bytes_.begin() + at, units.begin(), units.end());
}

void WideText::InsertAnsi(std::int32_t position, std::string_view ansi) { InsertUnits(position, AnsiToUnits(ansi)); }

void WideText::InsertBytes(std::int32_t position, const ByteArray& units) {
    InsertUnits(position, CallerUnits(units));
}

// A code of zero inserts nothing here. Any other code becomes one unit with that value, from 1 to
// 255.
void WideText::InsertChar(std::int32_t position, std::uint8_t code) {
    if (code != 0) InsertUnits(position, ByteArray{code, 0});
}

// Bare bytes are used, so no terminator ends up inside this text.
void WideText::InsertWide(std::int32_t position, const WideText& text) {
    InsertUnits(position, text.GetBytes(true));
}

void WideText::AppendAnsi(std::string_view ansi) { InsertUnits(UnitCount(), AnsiToUnits(ansi)); }

void WideText::AppendBytes(const ByteArray& units) { InsertUnits(UnitCount(), CallerUnits(units)); }

void WideText::AppendChar(std::uint8_t code) { InsertUnits(UnitCount(), ByteArray{code, 0}); }

void WideText::AppendWide(const WideText& text) { InsertUnits(UnitCount(), text.GetBytes(true)); }

void WideText::DropLeft(std::int32_t count) { RemoveRange(0, count); }

// Dropping more units than exist empties the text: with 5 units, a count of 7 clamps to 5, which
// keeps 0.
void WideText::DropRight(std::int32_t count) {
    const std::size_t keep = static_cast<std::size_t>(UnitCount()) - ClampUnits(count);
    bytes_.resize(keep * 2);
}

// Counts from 1; a position outside 1 to UnitCount changes nothing.
void WideText::RemoveAt(std::int32_t position) {
    if (position >= 1 && position <= UnitCount()) RemoveRange(position - 1, 1);
}

// `after` is the number of units kept in front. On "abcdef", RemoveRange(2, 3) removes c, d and e,
// which leaves "abf".
void WideText::RemoveRange(std::int32_t after, std::int32_t count) {
    const std::size_t first = ClampUnits(after);
    const std::size_t last = ClampUnits(static_cast<std::int64_t>(first) + std::max(count, 0));
    bytes_.erase(bytes_.begin() + first * 2, bytes_.begin() + last * 2);
}

std::string WideText::ToAnsi() const { return ProgramTextFromWide(ToWString()); }


// Both ends are clamped. On four units, a first unit of 3 and a count of 5 yield units 3 to 4,
// which is one unit.
ByteArray WideText::SliceBytes(std::int64_t firstUnit, std::int64_t count, bool bare) const {
    const std::size_t first = ClampUnits(firstUnit);
    const std::size_t last = ClampUnits(static_cast<std::int64_t>(first) + std::max<std::int64_t>(count, 0));
    ByteArray slice(bytes_.begin() + first * 2, bytes_.begin() + last * 2);
    AppendTerminatorUnlessBare(slice, bare);
    return slice;
}

ByteArray WideText::GetBytes(bool bare) const {
    ByteArray bytes = bytes_;
    AppendTerminatorUnlessBare(bytes, bare);
    return bytes;
}

ByteArray WideText::LeftBytes(std::int32_t count, bool bare) const { return SliceBytes(0, count, bare); }

std::string WideText::LeftAnsi(std::int32_t count) const { return WideFromBytes(LeftBytes(count, true)).ToAnsi(); }

WideText WideText::LeftWide(std::int32_t count) const { return WideFromBytes(LeftBytes(count, true)); }

// The count is clamped first, so the start unit is never negative.
ByteArray WideText::RightBytes(std::int32_t count, bool bare) const {
    const std::int64_t take = ClampUnits(count);
    return SliceBytes(UnitCount() - take, take, bare);
}

std::string WideText::RightAnsi(std::int32_t count) const { return WideFromBytes(RightBytes(count, true)).ToAnsi(); }

WideText WideText::RightWide(std::int32_t count) const { return WideFromBytes(RightBytes(count, true)); }

// A start below 1 is treated as 1. On "abcdef", MidBytes(2, 3) yields "bcd".
ByteArray WideText::MidBytes(std::int32_t start, std::int32_t count, bool bare) const {
    const std::int64_t first = std::max(start, 1) - 1;
    return SliceBytes(first, count, bare);
}

std::string WideText::MidAnsi(std::int32_t start, std::int32_t count) const {
    return WideFromBytes(MidBytes(start, count, true)).ToAnsi();
}

WideText WideText::MidWide(std::int32_t start, std::int32_t count) const {
    return WideFromBytes(MidBytes(start, count, true));
}

// Positions below 1 read the first unit, and positions past the end give 0. The bytes are read low
// byte first. The result is signed, so units above 0x7FFF come back negative; for example, 0xFFFD
// becomes -3.
std::int16_t WideText::CharAt(std::int32_t position) const {
    const std::int32_t index = std::max(position, 1) - 1;
    if (index >= UnitCount()) return 0;
    return static_cast<std::int16_t>(bytes_[index * 2] | bytes_[index * 2 + 1] << 8);
}

// Scans one unit at a time, so matches start only at even byte offsets. After a match, scanning
// resumes behind it, so the matches do not overlap and the substitute is never rescanned; for
// example, on "aaa", replacing "aa" with "b" gives "ba". startByte counts bytes from 1, so 1 and 2
// both start at unit 0, and 3 starts at unit 1. A maxCount of 0 replaces nothing.
void WideText::ReplaceBytes(const ByteArray& find, const ByteArray& replacement, std::int32_t startByte,
                            std::optional<std::int32_t> maxCount) {
    const ByteArray pattern = CallerUnits(find);
    const ByteArray substitute = CallerUnits(replacement);
    if (pattern.empty()) return;
    std::int64_t remaining = maxCount ? std::max(*maxCount, 0) : INT64_MAX;

    // The search starts at the unit that holds the start byte.
    std::size_t at = ClampUnits((static_cast<std::int64_t>(std::max(startByte, 1)) - 1) / 2) * 2;
    // Bytes in front of the start unit are kept unchanged.
    ByteArray result(bytes_.begin(), bytes_.begin() + at);
    while (remaining > 0 && at + pattern.size() <= bytes_.size()) {
        if (std::equal(pattern.begin(), pattern.end(), bytes_.begin() + at)) {
            result.insert(result.end(), substitute.begin(), substitute.end());
            at += pattern.size();
            --remaining;
        } else {
            result.insert(result.end(), bytes_.begin() + at, bytes_.begin() + at + 2);
            at += 2;
        }
    }
    // Whatever follows where the scan stopped is copied unchanged; the scan stops when the count
    // runs out or too few bytes remain for the pattern.
    result.insert(result.end(), bytes_.begin() + std::min(at, bytes_.size()), bytes_.end());
    bytes_ = std::move(result);
}

void WideText::ReplaceAnsi(std::string_view find, std::string_view replacement, std::int32_t startByte,
                           std::optional<std::int32_t> maxCount) {
    ReplaceBytes(AnsiToUnits(find), AnsiToUnits(replacement), startByte, maxCount);
}

void WideText::ReplaceWide(const WideText& find, const WideText& replacement, std::int32_t startByte,
                           std::optional<std::int32_t> maxCount) {
    ReplaceBytes(find.GetBytes(true), replacement.GetBytes(true), startByte, maxCount);
}

void WideText::Assign(const WideText& other) { bytes_ = other.bytes_; }

void WideText::CopyTo(WideText& other) const { other.SetBytes(bytes_); }

// Counts stored bytes, so, unlike Length, a text whose first unit is zero is not empty.
bool WideText::IsEmpty() const { return bytes_.size() < 2; }

// A byte-for-byte comparison, so units after a zero unit still matter.
bool WideText::Equals(const WideText& other) const { return bytes_ == other.bytes_; }

// Counts the units before the first zero unit.
std::int32_t WideText::Length() const { return static_cast<std::int32_t>(ToWString().size()); }

void WideText::DebugOutput() const { ::OutputDebugStringW(ToWString().c_str()); }

bool WideText::ToClipboard() const {
    ClipboardSession clipboard;
    if (!clipboard.IsOpen() || !::EmptyClipboard()) return false;
    const std::size_t units = static_cast<std::size_t>(UnitCount());
    // The block holds one unit more than the text, as room for the terminator that CF_UNICODETEXT
    // text carries.
    GlobalBlock block((units + 1) * 2);
    if (!block.Get()) return false;
    if (void* target = ::GlobalLock(block.Get())) {
        std::memcpy(target, bytes_.data(), units * 2);
        ::GlobalUnlock(block.Get());
    } else {
        return false;
    }
    if (!::SetClipboardData(CF_UNICODETEXT, block.Get())) return false;
    block.Release();  // the clipboard owns it now
    return true;
}

// Stops at the first zero unit.
std::wstring WideText::ToWString() const { return WideUpToZero(bytes_, 0, static_cast<std::size_t>(UnitCount())); }

WideText MakeWideText(std::string_view ansi) {
    WideText text;
    text.SetAnsi(ansi);
    return text;
}

WideText MakeWideText(std::wstring_view units) {
    WideText text;
    text.SetBytes(UnitsFromWide(units.data(), units.size()));
    return text;
}

// The bytes are taken as given, without CallerUnits, so an odd byte or a trailing zero unit stays.
WideText WideFromBytes(const ByteArray& bytes) {
    WideText text;
    text.SetBytes(bytes);
    return text;
}

}  // namespace lirvo
