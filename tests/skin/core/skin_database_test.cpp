/*
 * Checks that SkinDatabase writes and reads its binary skin format byte for byte and keeps its
 * record rules. The expected bytes are built by hand from the helpers below: a 17-byte magic, a
 * record count, a length-prefixed header text, and then for each record a length, a
 * zero-terminated name, kind, tag, data length and data. Every integer is four bytes, least
 * significant first. The load tests change one count or length at a time and require a failed load
 * to leave the database as it was. Record positions are 1-based; a valid position wins over a
 * RecordCriteria, and an invalid one falls back to the first record that matches every criterion
 * set.
 */
#include "skin/core/skin_database.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "platform/program_text.h"
#include "skin/core/file_io.h"
#include "tests/support/temp_folder.h"

namespace lirvo {
namespace {

using testing::TempFolder;

// A skin file's path is program text (GBK), read as such on every system:
// "皮肤.qsk" is found by its name under code pages 1252, 950 and 932 too.
std::string InFolder(const TempFolder& folder, const std::string& name) {
    return ProgramTextFromWide(folder.Path()) + "\\" + name;
}

// Each int is cast to one byte, so it wraps modulo 256; the callers here pass only byte values and
// characters.
ByteArray Bytes(std::initializer_list<int> values) {
    ByteArray bytes;
    for (int value : values) bytes.push_back(static_cast<std::uint8_t>(value));
    return bytes;
}

// The cast to unsigned keeps the shifts well defined for negative values; -2, for example, becomes
// FE FF FF FF.
ByteArray Int32Bytes(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    return Bytes({int(bits & 0xFF), int(bits >> 8 & 0xFF), int(bits >> 16 & 0xFF), int(bits >> 24)});
}

// Joins the parts in the order given, so an expected file can be spelled out field by field.
ByteArray Concat(std::initializer_list<ByteArray> parts) {
    ByteArray all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// No terminator is copied; a name's terminating zero is written separately as Bytes({0}).
ByteArray Ascii(std::string_view text) { return ByteArray(text.begin(), text.end()); }

// Three records: two share a name, one has no data, one has bytes with zeros.
SkinDatabase SampleDatabase() {
    SkinDatabase database;
    database.SetHeaderText("新资源包");
    // The zeros inside this data check that data is kept by its length and not cut at the first
    // zero byte.
    database.AddRecord(0, "关闭_正常", Bytes({0x89, 'P', 'N', 'G', 0, 0, 7}), 0);
    // The tags 0, 5 and -9 tell the three records apart, which the criteria tests rely on.
    database.AddRecord(-1, "Thumbs", {}, 5);
    database.AddRecord(7, "关闭_正常", Bytes({1, 2, 3}), -9);
    return database;
}

TEST(SkinDatabaseFormat, EmptyDatabaseIsTheMagicAndTwoZeroCounts) {
    // 17 magic bytes plus the zero record count and the zero header length give 25 bytes.
    const ByteArray expected = Concat({Ascii("QxSkinDataBase V2"), Int32Bytes(0), Int32Bytes(0)});
    EXPECT_EQ(SkinDatabase().SaveToBytes(), expected);
    EXPECT_EQ(expected.size(), 25u);
}

TEST(SkinDatabaseFormat, RecordsAreWrittenFieldByField) {
    SkinDatabase database;
    database.SetHeaderText("hd");
    database.AddRecord(3, "ab", Bytes({9, 8, 7}), -2);
    // The record length counts every byte after itself: name 2, terminator 1, kind, tag and data
    // length 4 each, and data 3, so 2 + 3 + 13 = 18.
    const ByteArray expected = Concat({Ascii("QxSkinDataBase V2"), Int32Bytes(1), Int32Bytes(2), Ascii("hd"),
                                       Int32Bytes(2 + 3 + 13), Ascii("ab"), Bytes({0}), Int32Bytes(3),
                                       Int32Bytes(-2), Int32Bytes(3), Bytes({9, 8, 7})});
    EXPECT_EQ(database.SaveToBytes(), expected);
}

TEST(SkinDatabaseFormat, FileAndBytesRoundTripExactly) {
    TempFolder folder;
    const SkinDatabase original = SampleDatabase();
    const std::string path = InFolder(folder, "皮肤.qsk");
    ASSERT_TRUE(original.SaveToFile(path));

    const auto onDisk = ReadWholeFile(path);
    ASSERT_TRUE(onDisk.has_value());
    EXPECT_EQ(*onDisk, original.SaveToBytes()) << "the saved file and SaveToBytes must agree byte for byte";

    SkinDatabase fromFile;
    ASSERT_TRUE(fromFile.LoadFromFile(path));
    EXPECT_EQ(fromFile.GetHeaderText(), "新资源包");
    // Whole records are compared, so the empty data and the data holding zeros must both survive
    // the round trip.
    EXPECT_EQ(fromFile.Records(), original.Records());

    SkinDatabase fromBytes;
    ASSERT_TRUE(fromBytes.LoadFromBytes(*onDisk));
    EXPECT_EQ(fromBytes.Records(), original.Records());
    // Saving what was loaded must give the same bytes again.
    EXPECT_EQ(fromBytes.SaveToBytes(), *onDisk);
}

TEST(SkinDatabaseFormat, ReadOnlySkinFileLoads) {
    TempFolder folder;
    const std::string path = InFolder(folder, "readonly.qsk");
    ASSERT_TRUE(SampleDatabase().SaveToFile(path));
    // With the read-only attribute set, the load can succeed only if opening the file asks for no
    // write access.
    ASSERT_TRUE(::SetFileAttributesW(WideFromProgramText(path).c_str(), FILE_ATTRIBUTE_READONLY));

    SkinDatabase database;
    EXPECT_TRUE(database.LoadFromFile(path));
    EXPECT_EQ(database.Count(), 3);
}

TEST(SkinDatabaseFormat, FileFailuresAreReported) {
    TempFolder folder;
    SkinDatabase database = SampleDatabase();
    // The failed load keeps the three sample records rather than emptying the database.
    EXPECT_FALSE(database.LoadFromFile(InFolder(folder, "missing.qsk")));
    EXPECT_EQ(database.Count(), 3);
    EXPECT_FALSE(database.SaveToFile(InFolder(folder, "no-such-folder\\skin.qsk")));
}

// A database whose stored counts and lengths can be bent in each test.
ByteArray OneRecordDatabase(std::int32_t count, std::int32_t headerLength, std::int32_t recordLength,
                            std::int32_t dataLength, bool nameTerminated = true) {
    // With the arguments (1, 2, 18, 3) the bytes are well formed: header "hd" and one record "ab"
    // with kind 0, tag 0 and data 1 2 3, whose 18 bytes end the buffer exactly. Passing false puts
    // 'c' in place of the terminator and changes no length.
    return Concat({Ascii("QxSkinDataBase V2"), Int32Bytes(count), Int32Bytes(headerLength), Ascii("hd"),
                   Int32Bytes(recordLength), Ascii("ab"), nameTerminated ? Bytes({0}) : Bytes({'c'}),
                   Int32Bytes(0), Int32Bytes(0), Int32Bytes(dataLength), Bytes({1, 2, 3})});
}

TEST(SkinDatabaseLoad, WellFormedFixtureLoads) {
    SkinDatabase database;
    // Position 1 is the only record.
    ASSERT_TRUE(database.LoadFromBytes(OneRecordDatabase(1, 2, 18, 3)));
    EXPECT_EQ(database.GetName(1), "ab");
    EXPECT_EQ(database.GetData(1), Bytes({1, 2, 3}));
}

TEST(SkinDatabaseLoad, MalformedInputIsRejectedAndChangesNothing) {
    ByteArray v1 = SampleDatabase().SaveToBytes();
    // Index 16 is the last character of the 17-byte magic, so only the version character changes.
    v1[16] = '1';
    // Each case below changes one field of the well-formed fixture. A record length of 19 runs one
    // byte past the end, and 17 ends the record before its data does. A data length of 2 leaves
    // one byte of the record unused, and 4 reaches past it. Counts of 2 and 0x7FFFFFFF ask for
    // more records than the bytes hold.
    const struct {
        const char* what;
        ByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"16 bytes", Ascii("QxSkinDataBase V")},
        {"magic V1", v1},
        {"negative count", OneRecordDatabase(-1, 2, 18, 3)},
        {"count past the end", OneRecordDatabase(2, 2, 18, 3)},
        {"huge count", OneRecordDatabase(0x7FFFFFFF, 2, 18, 3)},
        {"negative header length", OneRecordDatabase(1, -2, 18, 3)},
        {"header past the end", OneRecordDatabase(1, 4000, 18, 3)},
        {"record length past the end", OneRecordDatabase(1, 2, 19, 3)},
        {"negative record length", OneRecordDatabase(1, 2, -18, 3)},
        {"record length shorter than its contents", OneRecordDatabase(1, 2, 17, 3)},
        {"record length longer than its contents", OneRecordDatabase(1, 2, 18, 2)},
        {"data length past the record", OneRecordDatabase(1, 2, 18, 4)},
        {"negative data length", OneRecordDatabase(1, 2, 18, -1)},
        {"name without terminator", OneRecordDatabase(1, 2, 18, 3, false)},
    };
    for (const auto& bad : cases) {
        // Each case starts from a fresh sample, and comparing the saved bytes checks the header
        // and every record at once.
        SkinDatabase database = SampleDatabase();
        const ByteArray before = database.SaveToBytes();
        EXPECT_FALSE(database.LoadFromBytes(bad.bytes)) << bad.what;
        EXPECT_EQ(database.SaveToBytes(), before) << bad.what << ": the database must be left as it was";
    }
}

TEST(SkinDatabaseLoad, EveryTruncationIsRejected) {
    const ByteArray whole = SampleDatabase().SaveToBytes();
    TempFolder folder;
    // Every size from empty up to one byte short is tried, so the cut can fall inside the magic, a
    // count, a length, a name or the data.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const ByteArray truncated(whole.begin(), whole.begin() + size);
        SkinDatabase fromBytes;
        // A rejected load must not even reset this header.
        fromBytes.SetHeaderText("kept");
        EXPECT_FALSE(fromBytes.LoadFromBytes(truncated)) << "size " << size;
        EXPECT_EQ(fromBytes.GetHeaderText(), "kept");

        if (size % 7 == 0) {  // files go through the same checks; a sample keeps the test quick
            const std::string path = InFolder(folder, "cut" + std::to_string(size));
            ASSERT_TRUE(WriteWholeFile(path, truncated));
            SkinDatabase fromFile;
            EXPECT_FALSE(fromFile.LoadFromFile(path)) << "file of size " << size;
        }
    }
}

TEST(SkinDatabaseLoad, BytesAfterTheLastRecordAreIgnored) {
    ByteArray bytes = SampleDatabase().SaveToBytes();
    // The load must still succeed with the same records, so bytes past the last counted record are
    // neither read nor treated as an error.
    bytes.insert(bytes.end(), {0xDE, 0xAD});
    SkinDatabase database;
    ASSERT_TRUE(database.LoadFromBytes(bytes));
    EXPECT_EQ(database.Records(), SampleDatabase().Records());
}

TEST(SkinDatabaseRecords, PositionWinsOverCriteria) {
    SkinDatabase database = SampleDatabase();
    RecordCriteria thumbs;
    thumbs.name = "Thumbs";
    EXPECT_EQ(database.GetKind(3, thumbs), 7) << "a valid position ignores the criteria";
    // Positions 0 and 4, one past Count() of 3, are not valid, so the name criterion picks Thumbs
    // with kind -1.
    EXPECT_EQ(database.GetKind(0, thumbs), -1);
    EXPECT_EQ(database.GetKind(4, thumbs), -1) << "an invalid position falls back to the criteria";
    EXPECT_EQ(database.GetTag(-1, thumbs), 5);
}

TEST(SkinDatabaseRecords, CriteriaSelectTheFirstMatch) {
    const SkinDatabase database = SampleDatabase();
    // Only the name is set; fields left unset are not compared.
    const auto byName = [](std::string name) {
        RecordCriteria criteria;
        criteria.name = std::move(name);
        return criteria;
    };
    RecordCriteria nameAndKind = byName("关闭_正常");
    nameAndKind.kind = 7;
    RecordCriteria emptyData;
    // An empty array is a criterion of its own, unlike data left unset, and only Thumbs matches
    // it.
    emptyData.data = ByteArray{};
    RecordCriteria byTag;
    byTag.tag = -9;
    RecordCriteria noMatch = byName("Thumbs");
    // Thumbs has kind -1, so also asking for kind 0 matches nothing.
    noMatch.kind = 0;

    const struct {
        const char* what;
        RecordCriteria criteria;
        std::int32_t tag;  // identifies the record found, -1 for none
    } cases[] = {
        {"no criteria: first record", {}, 0},
        {"duplicate name: first of the two", byName("关闭_正常"), 0},
        {"name and kind together", nameAndKind, -9},
        {"empty data equals empty data", emptyData, 5},
        {"tag only", byTag, -9},
        {"names are case-sensitive", byName("thumbs"), -1},
        {"every criterion must hold", noMatch, -1},
    };
    // Position 0 is never valid, so each lookup here goes by the criteria alone.
    for (const auto& c : cases) EXPECT_EQ(database.GetTag(0, c.criteria), c.tag) << c.what;

    EXPECT_EQ(database.GetDataByName("关闭_正常"), Bytes({0x89, 'P', 'N', 'G', 0, 0, 7}));
    // A missing name gives empty data, just as GetName gives an empty name below.
    EXPECT_EQ(database.GetDataByName("absent"), ByteArray{});
    EXPECT_EQ(database.GetName(0, byTag), "关闭_正常");
    EXPECT_EQ(database.GetName(0, byName("absent")), "");
}

TEST(SkinDatabaseRecords, SettersChangeOnlyTheSelectedRecord) {
    SkinDatabase database = SampleDatabase();
    RecordCriteria byTag;
    byTag.tag = -9;
    // Tag -9 selects the third record for renaming, while positions 2 and 1 select records
    // directly.
    EXPECT_TRUE(database.SetName(0, byTag, "关闭_点燃"));
    EXPECT_TRUE(database.SetKind(2, {}, 42));
    EXPECT_TRUE(database.SetTag(1, {}, 11));
    EXPECT_TRUE(database.SetData(0, byTag, Bytes({4})));

    RecordCriteria absent;
    absent.name = "absent";
    // Each setter returns false when there is neither a valid position nor a matching record;
    // position 9 is past Count(), so the criteria decide.
    EXPECT_FALSE(database.SetKind(0, absent, 1));
    EXPECT_FALSE(database.SetName(9, absent, "x"));
    EXPECT_FALSE(database.SetTag(0, absent, 1));
    EXPECT_FALSE(database.SetData(0, absent, {}));

    // Each record reads {name, kind, tag, data}; only the four fields set above differ from the
    // sample.
    const std::vector<SkinRecord> expected = {
        {"关闭_正常", 0, 11, Bytes({0x89, 'P', 'N', 'G', 0, 0, 7})},
        {"Thumbs", 42, 5, {}},
        {"关闭_点燃", 7, -9, Bytes({4})},
    };
    EXPECT_EQ(database.Records(), expected);
}

TEST(SkinDatabaseRecords, AddRecordPositions) {
    // Positions 1 to Count() + 1 insert "new" before that slot, and no position appends it; 0,
    // negative values and larger positions add nothing.
    const struct {
        std::optional<std::int32_t> position;
        std::vector<std::string> names;
    } cases[] = {
        {std::nullopt, {"a", "b", "new"}},
        {1, {"new", "a", "b"}},
        {2, {"a", "new", "b"}},
        {3, {"a", "b", "new"}},  // Count() + 1 appends
        {4, {"a", "b"}},         // Count() + 2 adds nothing
        {0, {"a", "b"}},
        {-1, {"a", "b"}},
    };
    for (const auto& c : cases) {
        SkinDatabase database;
        database.AddRecord(0, "a", {}, 0);
        database.AddRecord(0, "b", {}, 0);
        database.AddRecord(1, "new", Bytes({1}), 2, c.position);
        std::vector<std::string> names;
        for (const auto& record : database.Records()) names.push_back(record.name);
        EXPECT_EQ(names, c.names) << "position " << c.position.value_or(-999);
    }
}

TEST(SkinDatabaseRecords, RemoveRecord) {
    SkinDatabase database = SampleDatabase();
    RecordCriteria thumbs;
    thumbs.name = "Thumbs";
    EXPECT_TRUE(database.RemoveRecord(3, thumbs)) << "a valid position wins over the criteria";
    EXPECT_EQ(database.Count(), 2);
    EXPECT_EQ(database.GetName(2), "Thumbs");

    // Position 0 lets the name criterion remove Thumbs; after that, neither position 5 nor the
    // name finds a record.
    EXPECT_TRUE(database.RemoveRecord(0, thumbs));
    EXPECT_EQ(database.Count(), 1);
    EXPECT_FALSE(database.RemoveRecord(5, thumbs));
    EXPECT_TRUE(database.RemoveRecord(0)) << "no criteria removes the first record";
    EXPECT_EQ(database.Count(), 0);
    EXPECT_FALSE(database.RemoveRecord(0));
}

TEST(SkinDatabaseRecords, ResetAndCopiesAreIndependent) {
    SkinDatabase database = SampleDatabase();
    // The copy is a separate database, so it is checked only after the original has been reset
    // twice.
    const std::unique_ptr<SkinDatabase> copy = database.Clone();

    // Reset returns the header text it was given and, with no records passed, leaves no records.
    EXPECT_EQ(database.Reset("头"), "头");
    EXPECT_EQ(database.Count(), 0);
    // The records passed replace the old ones.
    EXPECT_EQ(database.Reset("", std::vector<SkinRecord>{{"x", 1, 2, Bytes({3})}}), "");
    EXPECT_EQ(database.Count(), 1);
    EXPECT_EQ(database.GetName(1), "x");

    EXPECT_EQ(copy->Records(), SampleDatabase().Records()) << "a copy keeps its own records";
    EXPECT_EQ(copy->GetHeaderText(), "新资源包");
}

}  // namespace
}  // namespace lirvo
