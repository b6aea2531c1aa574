#pragma once
// Where the setup program keeps the ".pdf" association it replaces, so that
// the uninstaller can put it back: a key of the reader's own beside the
// classes it wrote (HKEY_LOCAL_MACHINE for a machine-wide installation),
// holding each of the five values setup overwrites under a name of its own,
// with its original type and data. A value that did not exist is not
// recorded; "Recorded" = 1, written last, marks a record as complete, and a
// record without it is never put back.
//
// Windows decides what opens a ".pdf" file level by level: the user's own
// choice (UserChoice, which no program may set), then the ProgID that
// ".pdf"'s default value names with that ProgID's verbs, then the verbs on
// ".pdf" itself. Setup writes its association at the last level and leaves
// ".pdf"'s default value empty, so each level has one owner: the user's
// choice is the user's; a ProgID in ".pdf"'s default value is another
// program's; the verbs belong to a copy of the reader while their open
// command starts one. So ownership is decided value by value, never from
// the open command alone:
//   - the open command and the icon are the reader's while they name a copy
//     of it;
//   - the empty default value, EditFlags 2 and "..pdf" naming ".pdf" are
//     what any program might hold there, so they count as the reader's only
//     while the open command is a copy's too.
// A new record keeps what another program holds as it is, and for a value
// the reader holds it keeps what the earlier complete record says stood
// there before any copy of the reader; so the record always describes the
// association as it would be without the reader. An uninstaller whose copy
// the open command starts puts back the values it still holds and leaves
// every other value alone.
//
// Nothing here touches the registry: the rules are plain functions of the
// values, read and written by association_store.h.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lirvo::payload {

inline constexpr wchar_t kAssociationRecordKey[] = L"Software\\LirvoPDF阅读器\\PreviousAssociation";
inline constexpr wchar_t kProductKey[] = L"Software\\LirvoPDF阅读器";
inline constexpr wchar_t kRecordedMark[] = L"Recorded";

// The reader's registration as a PDF handler, the way Windows offers
// programs in "Open with" and Default apps: a ProgID of its own, listed in
// ".pdf\OpenWithProgids", and Capabilities named in RegisteredApplications.
inline constexpr wchar_t kReaderProgId[] = L"LirvoPDF.Document";
inline constexpr wchar_t kCapabilitiesKey[] = L"Software\\LirvoPDF阅读器\\Capabilities";
inline constexpr wchar_t kRegisteredApplicationsKey[] = L"Software\\RegisteredApplications";
inline constexpr wchar_t kRegisteredApplicationName[] = L"LirvoPDF阅读器";

struct AssociationValue {
    const wchar_t* key;         // under the classes root
    const wchar_t* name;        // nullptr: the key's default value
    const wchar_t* recordName;  // its name in the record
};

enum AssociationIndex : std::size_t { kClassValue, kEditFlagsValue, kOpenCommandValue, kIconValue, kExtensionClassValue };

inline constexpr std::array<AssociationValue, 5> kAssociationValues = {{
    {L".pdf", nullptr, L"Class"},
    {L".pdf", L"EditFlags", L"EditFlags"},
    {L".pdf\\Shell\\Open\\Command", nullptr, L"OpenCommand"},
    {L".pdf\\DefaultIcon", nullptr, L"DefaultIcon"},
    {L"..pdf", nullptr, L"ExtensionClass"},
}};

// The reader's file name, as the open command names it.
inline constexpr std::wstring_view kReaderProgramName = L"LirvoPDF阅读器.exe";

// Registry type numbers, as winnt.h has them.
inline constexpr std::uint32_t kTypeText = 1;        // REG_SZ
inline constexpr std::uint32_t kTypeExpandText = 2;  // REG_EXPAND_SZ
inline constexpr std::uint32_t kTypeNumber = 4;      // REG_DWORD

// A value's type and bytes, as the registry keeps them.
struct RegistryData {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> bytes;
    bool operator==(const RegistryData&) const = default;
};

// The five values in the order of kAssociationValues; nothing: not there.
using AssociationValues = std::array<std::optional<RegistryData>, kAssociationValues.size()>;

struct AssociationRecord {
    AssociationValues values;
    bool complete = false;  // the mark was there
};

inline RegistryData TextData(std::wstring_view text) {
    RegistryData data{kTypeText, {}};
    for (const wchar_t c : text) {
        data.bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(c) & 0xFF));
        data.bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(c) >> 8));
    }
    data.bytes.push_back(0);
    data.bytes.push_back(0);
    return data;
}

inline RegistryData NumberData(std::uint32_t number) {
    return {kTypeNumber, {static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8),
                          static_cast<std::uint8_t>(number >> 16), static_cast<std::uint8_t>(number >> 24)}};
}

// The text of a string value up to its first zero; nothing for another type.
inline std::optional<std::wstring> TextOf(const std::optional<RegistryData>& value) {
    if (!value || (value->type != kTypeText && value->type != kTypeExpandText)) return std::nullopt;
    std::wstring text;
    for (std::size_t i = 0; i + 1 < value->bytes.size(); i += 2) {
        const auto c = static_cast<wchar_t>(value->bytes[i] | (value->bytes[i + 1] << 8));
        if (c == L'\0') break;
        text.push_back(c);
    }
    return text;
}

namespace detail {
constexpr wchar_t Lower(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }
constexpr bool EndsWithIgnoringCase(std::wstring_view text, std::wstring_view tail) {
    if (text.size() < tail.size()) return false;
    text.remove_prefix(text.size() - tail.size());
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (Lower(text[i]) != Lower(tail[i])) return false;
    return true;
}
}  // namespace detail

// True for an absolute path on a drive whose file name is the reader's.
// Letter case is ignored, as the file system ignores it.
constexpr bool IsReaderProgramPath(std::wstring_view program) {
    if (program.find(L'"') != std::wstring_view::npos || program.size() < 3 || program[1] != L':' ||
        program[2] != L'\\')
        return false;
    const std::size_t slash = program.find_last_of(L'\\');
    return program.size() - slash - 1 == kReaderProgramName.size() &&
           detail::EndsWithIgnoringCase(program, kReaderProgramName);
}

// The program of an open command in setup's form: a quoted path, a space
// and a quoted %1.
constexpr std::optional<std::wstring_view> CommandProgram(std::wstring_view command) {
    constexpr std::wstring_view argument = L"\" \"%1\"";
    if (command.size() < 2 + argument.size() || command.front() != L'"' ||
        !detail::EndsWithIgnoringCase(command, argument))
        return std::nullopt;
    return command.substr(1, command.size() - 1 - argument.size());
}

// The program of an icon in setup's form: a path and ",0".
constexpr std::optional<std::wstring_view> IconProgram(std::wstring_view icon) {
    constexpr std::wstring_view index = L",0";
    if (icon.size() <= index.size() || !icon.ends_with(index)) return std::nullopt;
    return icon.substr(0, icon.size() - index.size());
}

// True when `command` is the open command setup writes for a copy of this
// reader, wherever that copy is.
constexpr bool OpensACopyOfTheReader(std::wstring_view command) {
    const auto program = CommandProgram(command);
    return program && IsReaderProgramPath(*program);
}

static_assert(OpensACopyOfTheReader(L"\"C:\\Program Files\\LirvoPDF阅读器\\LirvoPDF阅读器.exe\" \"%1\""));
static_assert(OpensACopyOfTheReader(L"\"d:\\x\\lirvopdf阅读器.EXE\" \"%1\""));
static_assert(!OpensACopyOfTheReader(L"\"C:\\Other\\Viewer.exe\" \"%1\""));
static_assert(!OpensACopyOfTheReader(L"\"C:\\x\\MyLirvoPDF阅读器.exe\" \"%1\""));
static_assert(!OpensACopyOfTheReader(L"C:\\x\\LirvoPDF阅读器.exe %1"));

// What setup writes as value `index` for the reader at `reader`.
inline RegistryData ReaderWrite(std::size_t index, std::wstring_view reader) {
    switch (index) {
    case kClassValue: return TextData(L"");
    case kEditFlagsValue: return NumberData(2);
    case kOpenCommandValue: return TextData(L"\"" + std::wstring(reader) + L"\" \"%1\"");
    case kIconValue: return TextData(std::wstring(reader) + L",0");
    default: return TextData(L".pdf");
    }
}

// Which copies count: any copy of the reader (setup), or one installation's
// (its uninstaller); given a program path named by a value.
using ReaderCopyTest = std::function<bool(std::wstring_view program)>;

// True when `value` (at `index`) holds what a copy that `isCopy` accepts
// wrote there, judged by the rules at the top of this file.
inline bool HoldsAReaderWrite(const AssociationValues& values, std::size_t index, const ReaderCopyTest& isCopy) {
    const auto namesACopy = [&](std::size_t at) {
        const auto text = TextOf(values[at]);
        if (!text) return false;
        const auto program = at == kOpenCommandValue ? CommandProgram(*text) : IconProgram(*text);
        return program && IsReaderProgramPath(*program) && isCopy(*program);
    };
    if (index == kOpenCommandValue || index == kIconValue) return namesACopy(index);
    if (!namesACopy(kOpenCommandValue) || !values[index]) return false;
    if (index == kEditFlagsValue) return *values[index] == NumberData(2);
    return TextOf(values[index]) == TextOf(ReaderWrite(index, L""));
}

// The record setup keeps before it writes its association: what another
// program holds, as it is; for each value a copy of the reader holds, what
// the earlier record says stood there (nothing when that record is not
// complete: the value is then removed by the uninstaller).
inline AssociationValues RecordToKeep(const AssociationValues& current, const AssociationRecord& earlier) {
    const ReaderCopyTest anyCopy = [](std::wstring_view) { return true; };
    AssociationValues record;
    for (std::size_t i = 0; i < current.size(); ++i) {
        if (!HoldsAReaderWrite(current, i, anyCopy))
            record[i] = current[i];
        else if (earlier.complete)
            record[i] = earlier.values[i];
    }
    return record;
}

// What an uninstaller does to one value.
struct ValueChange {
    enum class Kind { Leave, Remove, Put } kind = Kind::Leave;
    std::optional<RegistryData> data;  // Put: what goes back
    bool operator==(const ValueChange&) const = default;
};

struct Restoration {
    std::array<ValueChange, kAssociationValues.size()> changes;
    bool dropRecord = false;  // the record has been used up (or was not complete)
};

// The uninstaller's part for the installation whose copy `isThisCopy`
// accepts. Only while the open command starts that copy: each value it
// still holds goes back to what the complete record says (or goes, when
// the record says nothing or is not complete), and the record is used up.
// Otherwise nothing is the copy's to change: the record stays for the copy
// that owns the verbs, or as the last word on what came before the reader.
inline Restoration RestorationFor(const AssociationValues& current, const AssociationRecord& record,
                                  const ReaderCopyTest& isThisCopy) {
    Restoration restoration;
    if (!HoldsAReaderWrite(current, kOpenCommandValue, isThisCopy)) return restoration;
    restoration.dropRecord = true;
    for (std::size_t i = 0; i < current.size(); ++i) {
        if (!HoldsAReaderWrite(current, i, isThisCopy)) continue;
        const std::optional<RegistryData> before = record.complete ? record.values[i] : std::nullopt;
        restoration.changes[i] = before ? ValueChange{ValueChange::Kind::Put, before}
                                        : ValueChange{ValueChange::Kind::Remove, std::nullopt};
    }
    return restoration;
}

}  // namespace lirvo::payload
