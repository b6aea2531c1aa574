/*
 * Carries out association_record.h's rules against the registry of one hive. It reads the five
 * association values under Software\Classes and the record under the reader's key, writes and
 * drops the record, applies a Restoration, and registers or unregisters the reader's ProgID and
 * Capabilities. Setup passes ReadAssociation and ReadRecord to RecordToKeep and gives the result
 * to WriteRecord before it writes its own values. The uninstaller passes the same reads to
 * RestorationFor and hands the result to ApplyRestoration. RemoveProductKeyIfEmpty comes after the
 * record and Capabilities are gone, because it only deletes the reader's key once nothing is left
 * in it.
 */
#include "payload/association_store.h"

#include <optional>
#include <vector>

#include "platform/registry_key.h"

namespace lirvo::payload {
namespace {

// Asks for the size first with no buffer, then reads into a buffer of that size. RRF_RT_ANY
// accepts every type, and RRF_NOEXPAND keeps REG_EXPAND_SZ text as stored, so a record copies the
// value unchanged. A missing key or value gives nullopt, which the record rules read as "not
// there".
std::optional<RegistryData> ReadValue(HKEY hive, const std::wstring& key, const wchar_t* name) {
    DWORD type = 0, size = 0;
    if (::RegGetValueW(hive, key.c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(size);
    if (::RegGetValueW(hive, key.c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &type, bytes.empty() ? nullptr : bytes.data(),
                       &size) != ERROR_SUCCESS)
        return std::nullopt;
    // The second call reports how many bytes it actually wrote, which may be fewer than the first
    // call's size.
    bytes.resize(size);
    return RegistryData{type, std::move(bytes)};
}

// Writes the type and bytes exactly as given, so data taken from a record goes back byte for byte
// with its original type. An empty value is written with a null pointer and a length of 0.
bool SetValue(HKEY hive, const std::wstring& key, const wchar_t* name, const RegistryData& data) {
    return ::RegSetKeyValueW(hive, key.c_str(), name, data.type, data.bytes.empty() ? nullptr : data.bytes.data(),
                             static_cast<DWORD>(data.bytes.size())) == ERROR_SUCCESS;
}

bool SetText(HKEY hive, const std::wstring& key, const wchar_t* name, std::wstring_view text) {
    return SetValue(hive, key, name, TextData(text));
}

// Opens the key with value-setting rights only. A missing key means there is nothing to delete,
// and the result of the deletion is not checked.
void DeleteValue(HKEY hive, const std::wstring& key, const wchar_t* name) {
    const RegistryKey opened(hive, key, KEY_SET_VALUE);
    if (opened) ::RegDeleteValueW(opened.Get(), name);
}

// Deletes the key only when RegistryKey reports it empty, so a key that still holds another
// program's values or subkeys stays.
void DeleteKeyIfEmpty(HKEY hive, const std::wstring& key) {
    if (RegistryKey(hive, key, KEY_READ).IsEmpty()) ::RegDeleteKeyW(hive, key.c_str());
}

// Has the same form as ReaderWrite's open command, so CommandProgram recognises it again in
// UnregisterReader.
std::wstring ReaderCommand(const std::wstring& reader) { return L"\"" + reader + L"\" \"%1\""; }

}  // namespace

// For example, L"..pdf" becomes L"Software\Classes\..pdf".
std::wstring ClassesPath(std::wstring_view key) { return L"Software\\Classes\\" + std::wstring(key); }

// Slot i holds kAssociationValues[i], so the AssociationIndex names used by RecordToKeep and
// RestorationFor line up with what was read.
AssociationValues ReadAssociation(HKEY hive) {
    AssociationValues values;
    for (std::size_t i = 0; i < kAssociationValues.size(); ++i)
        values[i] = ReadValue(hive, ClassesPath(kAssociationValues[i].key), kAssociationValues[i].name);
    return values;
}

AssociationRecord ReadRecord(HKEY hive) {
    AssociationRecord record;
    for (std::size_t i = 0; i < kAssociationValues.size(); ++i)
        record.values[i] = ReadValue(hive, kAssociationRecordKey, kAssociationValues[i].recordName);
    // The record counts as complete only when the mark is a REG_DWORD whose four bytes equal 1. A
    // missing mark, or one of another type, leaves complete false, and the values are still read.
    record.complete = ReadValue(hive, kAssociationRecordKey, kRecordedMark) == NumberData(1);
    return record;
}

bool WriteRecord(HKEY hive, const AssociationValues& values) {
    // Dropping first means no value or mark of an earlier record survives. A failure after this
    // point leaves a record without a mark, which ReadRecord reports as incomplete.
    DropRecord(hive);
    RegistryKey record;
    if (::RegCreateKeyExW(hive, kAssociationRecordKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, record.Put(), nullptr) !=
        ERROR_SUCCESS)
        return false;
    // The call comes before "&& whole", so every remaining value is still written after one write
    // fails.
    bool whole = true;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!values[i]) continue;  // not there before: the uninstaller removes it
        const RegistryData& data = *values[i];
        whole = ::RegSetValueExW(record.Get(), kAssociationValues[i].recordName, 0, data.type,
                                 data.bytes.empty() ? nullptr : data.bytes.data(),
                                 static_cast<DWORD>(data.bytes.size())) == ERROR_SUCCESS &&
                whole;
    }
    // A record that lacks a value must never be taken for whole.
    if (!whole) return false;
    // The mark is written only after every value has been written, which is how a reader of the
    // record tells a whole record from a partial one.
    const DWORD recorded = 1;
    return ::RegSetValueExW(record.Get(), kRecordedMark, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&recorded),
                            sizeof recorded) == ERROR_SUCCESS;
}

void DropRecord(HKEY hive) {
    ::RegDeleteTreeW(hive, kAssociationRecordKey);
    ::RegDeleteKeyW(hive, kAssociationRecordKey);
}

// A Leave change touches nothing, and a Put change without data does nothing either.
void ApplyRestoration(HKEY hive, const Restoration& restoration) {
    for (std::size_t i = 0; i < kAssociationValues.size(); ++i) {
        const ValueChange& change = restoration.changes[i];
        const std::wstring key = ClassesPath(kAssociationValues[i].key);
        if (change.kind == ValueChange::Kind::Put && change.data)
            SetValue(hive, key, kAssociationValues[i].name, *change.data);
        else if (change.kind == ValueChange::Kind::Remove)
            DeleteValue(hive, key, kAssociationValues[i].name);
    }
    // The keys are listed deepest first (Command, then Open, then Shell), and OpenWithProgids
    // comes before .pdf. This way each parent is checked only after its children may already be
    // gone.
    for (const wchar_t* key : {L".pdf\\Shell\\Open\\Command", L".pdf\\Shell\\Open", L".pdf\\Shell", L".pdf\\DefaultIcon",
                               L".pdf\\OpenWithProgids", L".pdf", L"..pdf"})
        DeleteKeyIfEmpty(hive, ClassesPath(key));
}

// Each write runs before "&& written", so one failed write does not skip the ones after it. The
// function returns false if any write failed.
bool RegisterReader(HKEY hive, const std::wstring& reader) {
    const std::wstring progId = ClassesPath(kReaderProgId);
    bool written = SetText(hive, progId, nullptr, L"PDF 文档");
    written = SetText(hive, progId + L"\\DefaultIcon", nullptr, reader + L",0") && written;
    written = SetText(hive, progId + L"\\shell\\open\\command", nullptr, ReaderCommand(reader)) && written;
    // Listed, not chosen: Windows offers the reader, the user decides.
    written = SetValue(hive, ClassesPath(L".pdf\\OpenWithProgids"), kReaderProgId, RegistryData{REG_NONE, {}}) && written;
    const std::wstring capabilities = kCapabilitiesKey;
    written = SetText(hive, capabilities, L"ApplicationName", kRegisteredApplicationName) && written;
    written = SetText(hive, capabilities, L"ApplicationDescription", L"阅读和打印 PDF 文档。") && written;
    written = SetText(hive, capabilities, L"ApplicationIcon", reader + L",0") && written;
    written = SetText(hive, capabilities + L"\\FileAssociations", L".pdf", kReaderProgId) && written;
    // The RegisteredApplications value holds the Capabilities key's path within the same hive.
    return SetText(hive, kRegisteredApplicationsKey, kRegisteredApplicationName, capabilities) && written;
}

// Reads the ProgID's own open command. When it does not name a reader program that isThisCopy
// accepts, another copy registered last, and everything is left alone.
void UnregisterReader(HKEY hive, const ReaderCopyTest& isThisCopy) {
    const std::wstring progId = ClassesPath(kReaderProgId);
    const auto command = RegistryKey(hive, progId + L"\\shell\\open\\command", KEY_READ).ReadString(nullptr);
    const auto program = command ? CommandProgram(*command) : std::nullopt;
    if (!program || !IsReaderProgramPath(*program) || !isThisCopy(*program)) return;
    ::RegDeleteTreeW(hive, progId.c_str());
    ::RegDeleteKeyW(hive, progId.c_str());
    DeleteValue(hive, ClassesPath(L".pdf\\OpenWithProgids"), kReaderProgId);
    DeleteKeyIfEmpty(hive, ClassesPath(L".pdf\\OpenWithProgids"));
    // .pdf goes only if removing OpenWithProgids left it empty, for example when no association
    // values remain there.
    DeleteKeyIfEmpty(hive, ClassesPath(L".pdf"));
    ::RegDeleteTreeW(hive, kCapabilitiesKey);
    ::RegDeleteKeyW(hive, kCapabilitiesKey);
    DeleteValue(hive, kRegisteredApplicationsKey, kRegisteredApplicationName);
}

void RemoveProductKeyIfEmpty(HKEY hive) {
    if (RegistryKey(hive, kProductKey, KEY_READ).IsEmpty()) ::RegDeleteKeyW(hive, kProductKey);
}

}  // namespace lirvo::payload
