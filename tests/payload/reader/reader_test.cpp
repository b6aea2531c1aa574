// Runs the installed reader as the .pdf association and the setup program
// start it, and reads what its window says.

#include <windows.h>
#include <shellapi.h>
#include <gtest/gtest.h>

#include <string>

#include "payload/payload_files.h"
#include "skin/core/file_io.h"
#include "tests/payload/installation.h"
#include "tests/support/temp_folder.h"

namespace lirvo {
namespace {

using testing::Wide;

// What RunReader saw: the window's caption and the text of its child with id 100. Both stay empty
// when the reader did not start or showed no window.
struct ReaderWindow {
    std::wstring title;
    std::wstring report;
};

// Starts the reader, waits for its window, reads it and closes it again.
ReaderWindow RunReader(const std::wstring& folder, const std::wstring& arguments) {
    testing::RunningProgram reader;
    testing::Start(reader, folder + L"\\" + std::wstring(payload::kReader.wideName), arguments);
    EXPECT_TRUE(reader.started);
    // An empty result rather than an ASSERT lets the calling loop go on. That case's comparisons
    // then fail under its trace.
    if (!reader.started) return {};
    HWND window = testing::WaitForWindow(reader, L"LirvoPdfReaderWindow");
    EXPECT_TRUE(window) << "the reader shows its window";
    if (!window) return {};
    // Both texts are read before WM_CLOSE is posted, while the window handles are still valid.
    ReaderWindow seen{testing::TextOf(window), testing::TextOf(::GetDlgItem(window, 100))};
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    // WaitForExit gives the process's exit code, so 0 means the reader ended normally within ten
    // seconds of the close.
    EXPECT_EQ(reader.WaitForExit(10000), 0) << "closing the window ends the reader";
    return seen;
}

class ReaderTest : public ::testing::Test {
protected:
    // Each test gets a fresh temporary folder with the payload extracted into it. The ASSERT stops
    // the test if extraction fails.
    void SetUp() override { ASSERT_TRUE(testing::ExtractPayload(folder_.Path())); }
    testing::TempFolder folder_;
};

TEST_F(ReaderTest, ReportsTheDocumentGivenOnItsCommandLine) {
    // The header line declares version 1.7, which the report is expected to repeat.
    std::string pdf = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Type /Catalog >>\nendobj\n";
    // Padding to 2000 bytes gives the expected size line: 2000 / 1024 ≈ 1.95, shown as "2.0 KB
    // (2,000 bytes)".
    pdf.resize(2000, '\n');
    ASSERT_TRUE(WriteWholeFile(folder_ / L"年度 报告.pdf", ByteArray(pdf.begin(), pdf.end())));
    // The file ends in .pdf but starts with the PNG signature, so the reader must judge by
    // content, not by extension.
    ASSERT_TRUE(WriteWholeFile(folder_ / L"照片.pdf", ByteArray{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}));
    const std::wstring folder = folder_.Path();
    // This is the last path component, which the folder case expects in the title. With no
    // backslash, npos + 1 wraps to 0 and the whole path is kept.
    const std::wstring folderName = folder.substr(folder.find_last_of(L'\\') + 1);

    const struct {
        const char* what;
        std::wstring arguments;  // as the association passes them: the path in quotes
        std::wstring title;
        std::wstring report;  // the start of what the window says
    } cases[] = {
        {"a PDF", L"\"" + folder + L"\\年度 报告.pdf\"", L"年度 报告.pdf - LirvoPDF阅读器",
         L"文件：年度 报告.pdf\r\n大小：2.0 KB（2,000 字节）\r\nPDF 版本：1.7\r\n"},
        {"a missing file", L"\"" + folder + L"\\不存在.pdf\"", L"不存在.pdf - LirvoPDF阅读器",
         L"找不到文件：" + folder + L"\\不存在.pdf"},
        {"not a PDF", L"\"" + folder + L"\\照片.pdf\"", L"照片.pdf - LirvoPDF阅读器",
         L"“照片.pdf”不是 PDF 文件"},
        {"a folder", L"\"" + folder + L"\"", folderName + L" - LirvoPDF阅读器", L"“" + folderName + L"”是一个文件夹"},
        {"no document", L"", L"LirvoPDF阅读器", L"没有打开的文件。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ReaderWindow seen = RunReader(folder_.Path(), c.arguments);
        EXPECT_EQ(seen.title, c.title);
        // Only the start of the report is compared. A report shorter than expected comes back
        // whole from substr and so fails.
        EXPECT_EQ(seen.report.substr(0, c.report.size()), c.report) << "window says: " << testing::Utf8(seen.report);
    }
}

TEST_F(ReaderTest, NamesAMissingSupportLibrary) {
    for (const auto& library : {payload::kInterfaceExtension, payload::kCoreLibrary}) {
        const std::wstring path = folder_ / std::wstring(library.wideName);
        // The bytes are kept so that the library can be written back after the run. The next
        // library's run then misses only that one.
        const ByteArray kept = ReadWholeFile(path).value_or(ByteArray{});
        ASSERT_TRUE(::DeleteFileW(path.c_str()));
        const ReaderWindow seen = RunReader(folder_.Path(), L"");
        EXPECT_EQ(seen.report, L"无法加载支持库“" + std::wstring(library.wideName) + L"”。请重新安装 LirvoPDF阅读器。");
        ASSERT_TRUE(WriteWholeFile(path, kept));
    }
}

}  // namespace
}  // namespace lirvo

namespace lirvo {
namespace {

// The .pdf association names the reader's first icon ("R,0") as the
// documents' icon, and the start-menu shortcut to the uninstaller shows its.
TEST_F(ReaderTest, ProgramsCarryTheIconsTheShellShows) {
    for (const auto& program : {payload::kReader, payload::kUninstaller}) {
        const std::wstring path = folder_ / std::wstring(program.wideName);
        // Index -1 with null outputs returns the number of icons in the file. The association's
        // ",0" needs at least one.
        EXPECT_GE(::ExtractIconExW(path.c_str(), -1, nullptr, nullptr, 0), 1u) << program.ansiName;
        HICON large = nullptr;
        ASSERT_EQ(::ExtractIconExW(path.c_str(), 0, &large, nullptr, 1), 1u) << program.ansiName;
        ICONINFO info{};
        // GetIconInfo creates colour and mask bitmaps that the caller owns, hence the DeleteObject
        // calls below.
        ASSERT_TRUE(::GetIconInfo(large, &info));
        BITMAP colour{};
        ::GetObjectW(info.hbmColor, sizeof(colour), &colour);
        // The first icon's colour bitmap must be as wide as the system's large icon, the size the
        // shell draws.
        EXPECT_EQ(colour.bmWidth, ::GetSystemMetrics(SM_CXICON)) << program.ansiName;
        ::DeleteObject(info.hbmColor);
        ::DeleteObject(info.hbmMask);
        ::DestroyIcon(large);
    }
}

}  // namespace
}  // namespace lirvo
