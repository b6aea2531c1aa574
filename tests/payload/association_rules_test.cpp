// The rules of the ".pdf" record, value by value: what setup records before
// it writes its association, and what an uninstaller puts back.

#include <gtest/gtest.h>

#include <string>

#include "payload/association_record.h"

namespace lirvo::payload {
namespace {

// These are two installs of the reader at different paths. In the uninstall test only kThisCopy
// passes the own-copy check.
const std::wstring kThisCopy = L"C:\\Program Files\\LirvoPDF阅读器\\LirvoPDF阅读器.exe";
const std::wstring kOtherCopy = L"D:\\Tools\\LirvoPDF阅读器.exe";

// The five values as setup leaves them for `reader`.
AssociationValues ReaderWrites(const std::wstring& reader) {
    // Each slot is filled by its index, so every case starts from exactly the values setup writes
    // for that reader.
    AssociationValues values;
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = ReaderWrite(i, reader);
    return values;
}

// Values are taken by copy and the copy is returned with one slot replaced. A nullopt marks that
// value as absent.
AssociationValues With(AssociationValues values, std::size_t index, std::optional<RegistryData> data) {
    values[index] = std::move(data);
    return values;
}

// Only the class value is set, to pdffile, and the rest are absent. The cases use this as the
// state before setup.
const AssociationValues kNewSystem = With({}, kClassValue, TextData(L"pdffile"));
const AssociationValues kUnderOtherProgId = With(ReaderWrites(kThisCopy), kClassValue, TextData(L"Other.Document"));
const AssociationValues kCommandTakenOver =
    With(ReaderWrites(kThisCopy), kOpenCommandValue, TextData(L"\"C:\\Other\\Viewer.exe\" \"%1\""));

TEST(AssociationRules, WhatSetupRecords) {
    const AssociationRecord none;
    // A record's second member tells a complete record (true) from a half-written one (false).
    const AssociationRecord earlier{kNewSystem, true};
    const AssociationRecord halfWritten{kNewSystem, false};
    // RecordToKeep must return expected. Over the reader's own values a complete earlier record is
    // kept, and a half-written one yields an empty record. Foreign values are kept and only the
    // reader's own are dropped: a foreign command keeps everything but the icon, and a foreign
    // edit-flags number of 0x10000 is kept alongside the earlier class.
    const struct {
        const char* what;
        AssociationValues current;
        AssociationRecord earlier;
        AssociationValues expected;
    } cases[] = {
        {"a new system", kNewSystem, none, kNewSystem},
        {"the reader's own, installed again", ReaderWrites(kThisCopy), earlier, kNewSystem},
        {"another copy's, with the record it made", ReaderWrites(kOtherCopy), earlier, kNewSystem},
        {"the reader's own, under a half-written record: nothing is known of before", ReaderWrites(kThisCopy),
         halfWritten, {}},
        {"another reader's ProgID above the reader's verbs", kUnderOtherProgId, earlier,
         With({}, kClassValue, TextData(L"Other.Document"))},
        {"another program's command in the reader's place", kCommandTakenOver, earlier,
         With(kCommandTakenOver, kIconValue, std::nullopt)},
        {"a number where the reader writes 2", With(ReaderWrites(kThisCopy), kEditFlagsValue, NumberData(0x10000)),
         earlier, With(kNewSystem, kEditFlagsValue, NumberData(0x10000))},
    };
    for (const auto& c : cases) {
        // Each failure is labelled with its case's description.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RecordToKeep(c.current, c.earlier), c.expected);
    }
}

TEST(AssociationRules, WhatAnUninstallerPutsBack) {
    // Only this exact path counts as this copy, so values written for kOtherCopy are foreign here.
    const ReaderCopyTest thisCopy = [](std::wstring_view program) { return program == kThisCopy; };
    // A default-constructed change means leaving the value as it is.
    const ValueChange leave{};
    const ValueChange remove{ValueChange::Kind::Remove, std::nullopt};
    const ValueChange putBackClass{ValueChange::Kind::Put, TextData(L"pdffile")};
    using Changes = std::array<ValueChange, 5>;
    // expected gives one change per value slot. With a complete record, its own association puts
    // pdffile back in the class slot and removes the other four. A half-written record removes all
    // five. Wherever the values are not its own, nothing changes and dropRecord is false, so the
    // record stays for the copy that owns them.
    const struct {
        const char* what;
        AssociationValues current;
        AssociationRecord record;
        Changes expected;
        bool dropRecord;
    } cases[] = {
        {"its own association", ReaderWrites(kThisCopy), {kNewSystem, true},
         {putBackClass, remove, remove, remove, remove}, true},
        {"its own, with a half-written record", ReaderWrites(kThisCopy), {kNewSystem, false},
         {remove, remove, remove, remove, remove}, true},
        {"another copy's", ReaderWrites(kOtherCopy), {kNewSystem, true}, {leave, leave, leave, leave, leave}, false},
        {"its verbs under another reader's ProgID", kUnderOtherProgId, {kNewSystem, true},
         {leave, remove, remove, remove, remove}, true},
        {"another program's command in its place", kCommandTakenOver, {kNewSystem, true},
         {leave, leave, leave, leave, leave}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Restoration restoration = RestorationFor(c.current, c.record, thisCopy);
        EXPECT_EQ(restoration.changes, c.expected);
        EXPECT_EQ(restoration.dropRecord, c.dropRecord);
    }
}

}  // namespace
}  // namespace lirvo::payload
