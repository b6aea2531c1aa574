#pragma once
// The registry side of the ".pdf" association, shared by setup and the
// uninstaller: reading the five values and the record, writing the record,
// carrying out an uninstaller's restoration, and the reader's registration
// as a PDF handler. `hive` is where an installation keeps all of it:
// HKEY_LOCAL_MACHINE for every user of the machine (its classes under
// Software\Classes, its record and Capabilities under the reader's key),
// HKEY_CURRENT_USER for one user. The user's own choice (UserChoice) is
// read by nobody here and never written.

#include <windows.h>

#include <string>
#include <string_view>

#include "payload/association_record.h"

namespace lirvo::payload {

// A key under the hive's classes, e.g. L".pdf" → L"Software\Classes\.pdf".
std::wstring ClassesPath(std::wstring_view key);

AssociationValues ReadAssociation(HKEY hive);
AssociationRecord ReadRecord(HKEY hive);
// Replaces the record: its values first, the mark last. False when the
// record could not be written whole.
bool WriteRecord(HKEY hive, const AssociationValues& values);
void DropRecord(HKEY hive);

// Carries out an uninstaller's restoration, then removes the keys of the
// association that are left empty.
void ApplyRestoration(HKEY hive, const Restoration& restoration);

// The reader at `reader` registered the documented way: its ProgID with an
// open verb and an icon, ".pdf\OpenWithProgids", Capabilities with
// FileAssociations and a RegisteredApplications entry. False when a part
// could not be written.
bool RegisterReader(HKEY hive, const std::wstring& reader);
// Removes exactly that registration, while its ProgID opens a copy that
// `isThisCopy` accepts; another copy's stays.
void UnregisterReader(HKEY hive, const ReaderCopyTest& isThisCopy);

// The reader's key goes once nothing is left in it.
void RemoveProductKeyIfEmpty(HKEY hive);

}  // namespace lirvo::payload
