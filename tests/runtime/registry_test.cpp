/*
 * Tests SplitRegistryPath and RegWrite, which takes a root number, a "subkey\valueName" path and a
 * number, text or byte value. Each written value is read back through ReadValue with the raw
 * registry API and compared with what Text, Dword or Binary build, so both the stored type and the
 * exact bytes are checked. The RegWriteTest fixture deletes the keys and value the tests create
 * under all five roots before and after each test. Root numbers 1 to 5 are checked against classes
 * root, current config, current user, local machine and users, and 0, 99 and -1 against the
 * current user.
 */
#include "runtime/registry.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>

#include "platform/registry_key.h"
#include "runtime/registry_path.h"

namespace lirvo::runtime {
namespace {

// Key name used under each root; RemoveTestKeys deletes everything beneath it.
constexpr wchar_t kTestKey[] = L"LirvoRuntimeTest";

// A value's registry type and raw bytes; the defaulted == lets EXPECT_EQ compare an optional of it
// with an expected value.
struct StoredValue {
    DWORD type = REG_NONE;
    std::vector<std::uint8_t> data;
    bool operator==(const StoredValue&) const = default;
};

std::optional<StoredValue> ReadValue(HKEY root, const std::wstring& subkey, const std::wstring& name) {
    RegistryKey key;
    // Gives nullopt when the key cannot be opened or either query fails.
    if (::RegOpenKeyExW(root, subkey.c_str(), 0, KEY_READ, key.Put()) != ERROR_SUCCESS) return std::nullopt;
    StoredValue value;
    DWORD size = 0;
    // This first query passes no buffer and only learns the size in bytes.
    if (::RegQueryValueExW(key.Get(), name.c_str(), nullptr, &value.type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    value.data.resize(size);
    if (::RegQueryValueExW(key.Get(), name.c_str(), nullptr, &value.type, value.data.data(), &size) != ERROR_SUCCESS)
        return std::nullopt;
    // The second query sets size to the bytes actually written, which trims the buffer if the
    // value shrank between the calls.
    value.data.resize(size);
    return value;
}

bool KeyExists(HKEY root, const std::wstring& subkey) {
    RegistryKey key;
    // Opening for reading succeeds only if the key exists.
    return ::RegOpenKeyExW(root, subkey.c_str(), 0, KEY_READ, key.Put()) == ERROR_SUCCESS;
}

// A REG_SZ value as stored: UTF-16 units with their terminating zero.
StoredValue Text(std::wstring_view text) {
    StoredValue value{REG_SZ, {}};
    for (wchar_t unit : text) {
        // Low byte first: L"A" becomes 0x41 then 0x00, and the terminator adds two zero bytes,
        // four in all.
        value.data.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        value.data.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    value.data.insert(value.data.end(), {0, 0});
    return value;
}
// Little-endian, as REG_DWORD data is stored: 0xFFFFFFFE, which RegWrite stores for -2, gives FE
// FF FF FF.
StoredValue Dword(std::uint32_t number) {
    return {REG_DWORD, {static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8),
                        static_cast<std::uint8_t>(number >> 16), static_cast<std::uint8_t>(number >> 24)}};
}
// An empty vector stands for a REG_BINARY value of zero length.
StoredValue Binary(std::vector<std::uint8_t> bytes) { return {REG_BINARY, std::move(bytes)}; }

// The test's own keys under every root, removed before and after each test.
class RegWriteTest : public ::testing::Test {
protected:
    // Keys under classes root and current config sit at the root, those under current user and
    // local machine under Software, and the one under HKEY_USERS under .DEFAULT\Software, matching
    // where the tests write; the lone value is the one written directly under the current user.
    // Return codes are ignored since most of these are usually absent.
    static void RemoveTestKeys() {
        for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_CONFIG})
            ::RegDeleteTreeW(root, kTestKey);
        for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
            ::RegDeleteTreeW(root, (std::wstring(L"Software\\") + kTestKey).c_str());
        ::RegDeleteTreeW(HKEY_USERS, (std::wstring(L".DEFAULT\\Software\\") + kTestKey).c_str());
        ::RegDeleteValueW(HKEY_CURRENT_USER, L"LirvoRuntimeTestValue");
    }
    // Clearing before as well as after removes leftovers of an earlier run that ended without
    // TearDown.
    void SetUp() override { RemoveTestKeys(); }
    void TearDown() override { RemoveTestKeys(); }
};

// A trailing backslash gives an empty value name, the key's default value, and no backslash gives
// an empty subkey, so the value sits under the root itself.
TEST(RegistryPathTest, SplitsAtTheLastBackslash) {
    struct Case {
        std::wstring path;
        std::wstring subkey;
        std::wstring valueName;
    };
    const Case cases[] = {
        {L".pdf\\EditFlags", L".pdf", L"EditFlags"},
        {L".pdf\\", L".pdf", L""},
        {L".pdf\\Shell\\Open\\Command\\", L".pdf\\Shell\\Open\\Command", L""},
        {L"EditFlags", L"", L"EditFlags"},
        {L"", L"", L""},
        {L"\\Value", L"", L"Value"},
        // 乗 is 81 5C in GBK, ソ 83 5C in Shift-JIS: as UTF-16 neither holds a backslash.
        {L"Software\\乗", L"Software", L"乗"},
        {L"乗", L"", L"乗"},
        {L"Software\\乗\\", L"Software\\乗", L""},
        {L"Software\\\u30BD", L"Software", L"\u30BD"},
    };
    for (const Case& c : cases) {
        const RegistryPath split = SplitRegistryPath(c.path);
        EXPECT_EQ(split.subkey, c.subkey) << c.path;
        EXPECT_EQ(split.valueName, c.valueName) << c.path;
    }
}

TEST_F(RegWriteTest, PdfAssociationValuesReadBackFromClassesRoot) {
    // The default value of .pdf is saved so it can be put back, since this test writes into the
    // real .pdf key.
    const std::optional<StoredValue> before = ReadValue(HKEY_CLASSES_ROOT, L".pdf", L"");

    EXPECT_TRUE(RegWrite(1, L".pdf\\EditFlags", 2));
    EXPECT_EQ(ReadValue(HKEY_CLASSES_ROOT, L".pdf", L"EditFlags"), Dword(2));
    // An empty text is still stored as REG_SZ with its two-byte terminator.
    EXPECT_TRUE(RegWrite(1, L".pdf\\", L""));
    EXPECT_EQ(ReadValue(HKEY_CLASSES_ROOT, L".pdf", L""), Text(L""));
    // Classes-root writes land in the machine's classes.
    EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, L"Software\\Classes\\.pdf", L"EditFlags"), Dword(2));

    const std::wstring command = L"\"C:\\Program Files\\LirvoPDF阅读器\\LirvoPDF阅读器.exe\" \"%1\"";
    EXPECT_TRUE(RegWrite(1, std::wstring(kTestKey) + L"\\Shell\\Open\\Command\\", command));
    EXPECT_EQ(ReadValue(HKEY_CLASSES_ROOT, std::wstring(kTestKey) + L"\\Shell\\Open\\Command", L""), Text(command));

    RegistryKey pdf;
    ASSERT_EQ(::RegOpenKeyExW(HKEY_CLASSES_ROOT, L".pdf", 0, KEY_WRITE, pdf.Put()), ERROR_SUCCESS);
    ::RegDeleteValueW(pdf.Get(), L"EditFlags");
    // EditFlags is removed, and the default text restored only when it was REG_SZ before.
    if (before && before->type == REG_SZ)
        ::RegSetValueExW(pdf.Get(), L"", 0, REG_SZ, before->data.data(), static_cast<DWORD>(before->data.size()));
}

TEST_F(RegWriteTest, EveryRootNumberWritesEveryKindOfValue) {
    const std::wstring software = std::wstring(L"Software\\") + kTestKey;
    struct Case {
        std::int32_t root;
        HKEY key;
        std::wstring subkey;
    };
    const Case cases[] = {
        {1, HKEY_CLASSES_ROOT, std::wstring(kTestKey) + L"\\one"},
        {2, HKEY_CURRENT_CONFIG, std::wstring(kTestKey) + L"\\two"},
        {3, HKEY_CURRENT_USER, software + L"\\three"},
        {4, HKEY_LOCAL_MACHINE, software + L"\\four"},
        {5, HKEY_USERS, L".DEFAULT\\" + software + L"\\five"},
        {0, HKEY_CURRENT_USER, software + L"\\zero"},
        {99, HKEY_CURRENT_USER, software + L"\\ninety-nine"},
        {-1, HKEY_CURRENT_USER, software + L"\\minus-one"},
    };
    const std::vector<std::uint8_t> bytes = {1, 2, 3, 0, 255};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subkey);
        // -2 is stored as the unsigned DWORD 0xFFFFFFFE.
        EXPECT_TRUE(RegWrite(c.root, c.subkey + L"\\Number", -2));
        EXPECT_TRUE(RegWrite(c.root, c.subkey + L"\\Text", L"安装目录"));
        EXPECT_TRUE(RegWrite(c.root, c.subkey + L"\\Bytes", std::span<const std::uint8_t>(bytes)));
        // An empty span still creates a REG_BINARY value, of zero length.
        EXPECT_TRUE(RegWrite(c.root, c.subkey + L"\\Empty", std::span<const std::uint8_t>()));
        // A trailing backslash writes the key's default value.
        EXPECT_TRUE(RegWrite(c.root, c.subkey + L"\\", L"default"));
        EXPECT_EQ(ReadValue(c.key, c.subkey, L"Number"), Dword(0xFFFFFFFE));
        EXPECT_EQ(ReadValue(c.key, c.subkey, L"Text"), Text(L"安装目录"));
        EXPECT_EQ(ReadValue(c.key, c.subkey, L"Bytes"), Binary(bytes));
        EXPECT_EQ(ReadValue(c.key, c.subkey, L"Empty"), Binary({}));
        EXPECT_EQ(ReadValue(c.key, c.subkey, L""), Text(L"default"));
    }
}

TEST_F(RegWriteTest, CreatesMissingKeysAndOverwritesValues) {
    const std::wstring deep = std::wstring(L"Software\\") + kTestKey + L"\\a\\b\\c";
    ASSERT_FALSE(KeyExists(HKEY_CURRENT_USER, deep));
    // The three missing levels are created by this write; the next one replaces the DWORD with
    // text, type included.
    EXPECT_TRUE(RegWrite(3, deep + L"\\Value", 1));
    EXPECT_TRUE(RegWrite(3, deep + L"\\Value", L"now text"));
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, deep, L"Value"), Text(L"now text"));
}

TEST_F(RegWriteTest, PathWithoutBackslashNamesAValueUnderTheRoot) {
    // No backslash means an empty subkey, so the value lands in HKEY_CURRENT_USER's own key.
    EXPECT_TRUE(RegWrite(3, L"LirvoRuntimeTestValue", 7));
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, L"", L"LirvoRuntimeTestValue"), Dword(7));
}

// Names and texts of any language are stored as they are, whatever the
// system's code page (the suite also runs this under 1252, 950 and 932).
TEST_F(RegWriteTest, NamesAndTextsOfEveryLanguageAreStoredAsTheyAre) {
    const std::wstring key = std::wstring(L"Software\\") + kTestKey;
    const std::wstring names[] = {L"乗", L"\u30BD", L"Zo\u00EB", L"\uD55C\uAD6D\uC5B4", L"\u00A5"};
    for (const std::wstring& name : names) {
        // The name is used as a key, as a value name and inside the text, so each of these reaches
        // the registry intact.
        const std::wstring text = L"\"D:\\" + name + L"\\LirvoPDF阅读器.exe\" \"%1\"";
        EXPECT_TRUE(RegWrite(3, key + L"\\" + name + L"\\" + name, text)) << name;
        EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, key + L"\\" + name, name), Text(text)) << name;
    }
    // As the split test notes, 乗 in GBK ends in the backslash byte; a path passed through that
    // code page could split there and leave a key named by the lead unit, which must not exist.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, key + L"\\\x81"));
}

TEST_F(RegWriteTest, KeyThatCannotBeCreatedGivesFalseAndWritesNothing) {
    // A key name of 300 characters exceeds the registry's 255-character limit, so creating it must
    // fail.
    const std::wstring tooLong = std::wstring(L"Software\\") + kTestKey + L"\\" + std::wstring(300, 'k');
    EXPECT_FALSE(RegWrite(3, tooLong + L"\\Value", 1));
    // The failed write leaves no key behind at that path.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, tooLong));
}

}  // namespace
}  // namespace lirvo::runtime
