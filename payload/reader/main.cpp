// LirvoPDF阅读器.exe: the reader's front end. It shows one window titled with
// the product name; given a document on its command line (the .pdf
// association passes one in quotes) or through "文件 → 打开", it shows the
// document's name, size and PDF version, or why it cannot. Everything but the
// window itself comes from the five support libraries beside the program; a
// missing one is named in the window instead.

#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "payload/reader/document_report.h"
#include "payload/reader/support_libraries.h"
#include "platform/system_library.h"

namespace {

using lirvo::payload::SupportFunctions;
using lirvo::payload::SupportLibraries;

// The class registered in wWinMain and named again in CreateWindowExW. The two names must match,
// or window creation fails.
constexpr wchar_t kWindowClass[] = L"LirvoPdfReaderWindow";
// The text area's control id: tests and accessibility tools read it.
constexpr int kReportId = 100;
// The height in pixels of the top strip that Paint hands to paintBanner. Layout starts the text
// area kMargin below it.
constexpr int kBannerHeight = 56;
constexpr int kProgramIcon = 1;  // reader.rc
constexpr int kMargin = 20;

// Lets Font and Brush own GDI objects. DeleteObject runs when the Reader goes out of scope as
// wWinMain returns.
struct FontDeleter {
    void operator()(HFONT font) const { ::DeleteObject(font); }
};
using Font = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

struct BrushDeleter {
    void operator()(HBRUSH brush) const { ::DeleteObject(brush); }
};
using Brush = std::unique_ptr<std::remove_pointer_t<HBRUSH>, BrushDeleter>;

// The reader's state; lives on WinMain's stack for the whole message loop.
struct Reader {
    // Empty when SupportLibraries::Load failed. loadError then holds the text shown in place of a
    // document.
    std::optional<SupportLibraries> libraries;
    std::wstring loadError;
    Font titleFont;
    Font textFont;
    Brush background;
    // The static text control, created after the main window. It is null until then, which the
    // WM_SIZE handler checks.
    HWND report = nullptr;

    // Returns null when no libraries are loaded, so every caller that draws, colours or inspects
    // checks the result first.
    const SupportFunctions* Functions() const { return libraries ? &libraries->Functions() : nullptr; }
};

// Returns the running program's folder with its trailing backslash: "C:\A\LirvoPDF阅读器.exe" gives
// "C:\A\".
std::wstring OwnFolder() {
    std::array<wchar_t, 32768> path{};
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    std::wstring folder(path.data(), length);
    // When there is no backslash, npos + 1 wraps to 0 and the result is empty, as it also is when
    // GetModuleFileNameW returns 0.
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

// Returns the first argument after the program's own name, or empty when there is none. Any
// further arguments are ignored. The association quotes %1, so a path with spaces arrives as one
// argument.
std::wstring DocumentFromCommandLine() {
    int count = 0;
    // LocalFree releases the array when this pointer goes out of scope, after the argument has
    // been copied into the returned wstring.
    std::unique_ptr<LPWSTR, decltype(&::LocalFree)> arguments(::CommandLineToArgvW(::GetCommandLineW(), &count),
                                                              &::LocalFree);
    if (!arguments || count < 2) return {};
    return arguments.get()[1];
}

// Fills DocumentFacts through the support library: the inspect result, the file name, a formatted
// size and the version numbers.
lirvo::payload::DocumentFacts Inspect(const SupportFunctions& functions, const std::wstring& path) {
    lirvo::payload::DocumentFacts facts;
    // Zero-initialised, so any field the library leaves untouched reads as zero.
    LirvoDocumentInfo info{};
    facts.result = functions.inspect(path.c_str(), &info);
    facts.path = path;
    facts.name = functions.fileName(path.c_str());
    // The size text goes through a zero-filled buffer of 96 units, and its capacity is passed to
    // formatSize.
    std::array<wchar_t, 96> size{};
    functions.formatSize(info.size, size.data(), static_cast<int>(size.size()));
    facts.sizeText = size.data();
    facts.versionMajor = info.versionMajor;
    facts.versionMinor = info.versionMinor;
    return facts;
}

// Does nothing without libraries, because the report then shows loadError. An empty path shows the
// no-document text and the plain title. Otherwise the report shows the inspected document and the
// title is built from its name.
void ShowDocument(HWND window, Reader& reader, const std::wstring& path) {
    const SupportFunctions* functions = reader.Functions();
    if (!functions) return;
    if (path.empty()) {
        ::SetWindowTextW(reader.report, lirvo::payload::NoDocumentText().c_str());
        ::SetWindowTextW(window, lirvo::payload::WindowTitle({}).c_str());
        return;
    }
    const auto facts = Inspect(*functions, path);
    ::SetWindowTextW(reader.report, lirvo::payload::DocumentReport(facts).c_str());
    ::SetWindowTextW(window, lirvo::payload::WindowTitle(facts.name).c_str());
}

// Opens the standard open dialog and shows the chosen file only when the user confirms one.
// Cancelling leaves the current report as it is.
void ChooseDocument(HWND window, Reader& reader) {
    std::array<wchar_t, MAX_PATH * 4> path{};
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = window;
    // The filter is pairs of display text and pattern, each ending in a zero, with one more zero
    // ending the list.
    dialog.lpstrFilter = L"PDF 文件 (*.pdf)\0*.pdf\0所有文件 (*.*)\0*.*\0";
    dialog.lpstrFile = path.data();
    // nMaxFile counts characters, so the whole array is offered for the chosen path.
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (::GetOpenFileNameW(&dialog)) ShowDocument(window, reader, path.data());
}

// Places the report below the banner with kMargin on every side. For example, a 624×381 client
// area puts it at (20, 76) with a size of 584×285.
void Layout(HWND window, const Reader& reader) {
    RECT client;
    ::GetClientRect(window, &client);
    ::MoveWindow(reader.report, kMargin, kBannerHeight + kMargin, client.right - 2 * kMargin,
                 client.bottom - kBannerHeight - 2 * kMargin, TRUE);
}

// Paints only the banner strip: the class brush fills the rest of the client area and the report
// control draws itself. Without libraries nothing is drawn, but BeginPaint and EndPaint still run,
// so the area is validated.
void Paint(HWND window, const Reader& reader) {
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(window, &paint);
    RECT banner;
    ::GetClientRect(window, &banner);
    banner.bottom = kBannerHeight;
    if (const SupportFunctions* functions = reader.Functions())
        functions->paintBanner(dc, &banner, L"LirvoPDF阅读器", reader.titleFont.get());
    ::EndPaint(window, &paint);
}

LRESULT CALLBACK ReaderWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The Reader pointer arrives as CreateWindowExW's last argument and is stored in GWLP_USERDATA
    // at WM_NCCREATE. Messages that come before that see null, which is why the cases check
    // reader.
    auto* reader = reinterpret_cast<Reader*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_NCCREATE:
        ::SetWindowLongPtrW(window, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        // Breaks rather than returns, so DefWindowProcW still handles WM_NCCREATE and creation
        // continues.
        break;
    case WM_SIZE:
        // WM_SIZE also arrives during CreateWindowExW, before the report exists. wWinMain calls
        // Layout itself once the report has been created.
        if (reader && reader->report) Layout(window, *reader);
        return 0;
    case WM_PAINT:
        if (reader) {
            Paint(window, *reader);
            return 0;
        }
        break;
    // Gives the static report the libraries' text and background colours, and returns the matching
    // brush, which the Reader owns until wWinMain returns. Without these, default colours apply.
    case WM_CTLCOLORSTATIC:
        if (reader && reader->background && reader->Functions()) {
            HDC dc = reinterpret_cast<HDC>(wParam);
            ::SetTextColor(dc, reader->Functions()->colour(kLirvoUiText));
            ::SetBkColor(dc, reader->Functions()->colour(kLirvoUiBackground));
            return reinterpret_cast<LRESULT>(reader->background.get());
        }
        break;
    // The menu ids come from the libraries' menu. Any other id falls through to DefWindowProcW.
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kLirvoMenuOpen:
            ChooseDocument(window, *reader);
            return 0;
        case kLirvoMenuExit:
            ::DestroyWindow(window);
            return 0;
        case kLirvoMenuAbout:
            ::MessageBoxW(window, L"LirvoPDF阅读器 1.0\r\n小巧、快速、干净的 PDF 阅读器。", L"关于 LirvoPDF阅读器",
                          MB_OK | MB_ICONINFORMATION);
            return 0;
        }
        break;
    // Ends the message loop in wWinMain with exit code 0.
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

// Loads the support libraries and creates fonts and a brush from them. It then registers the
// class, creates the window with the Reader as its creation parameter, and adds the report
// control. Before running the message loop, it shows the command-line document or the load error.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int showCommand) {
    // The reader's own libraries are loaded by their full paths below; no
    // other library may come from its folder or the documents' folders.
    lirvo::RestrictLibrarySearchToSystem();
    Reader reader;
    // Load returns a variant holding either the libraries or an error text.
    auto loaded = SupportLibraries::Load(OwnFolder());
    if (auto* error = std::get_if<std::wstring>(&loaded)) {
        reader.loadError = *error;
    } else {
        reader.libraries.emplace(std::move(std::get<SupportLibraries>(loaded)));
        const SupportFunctions& functions = reader.libraries->Functions();
        reader.titleFont.reset(functions.createFont(20, 1));
        reader.textFont.reset(functions.createFont(15, 0));
        // The same brush serves as the class background and as the WM_CTLCOLORSTATIC answer, so
        // the window and the report share one colour.
        reader.background.reset(::CreateSolidBrush(functions.colour(kLirvoUiBackground)));
    }

    WNDCLASSEXW windowClass{sizeof(windowClass)};
    windowClass.lpfnWndProc = ReaderWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(kProgramIcon));
    // COLOR_WINDOW + 1 names the system window colour as a class brush. It is used when no
    // libraries loaded.
    windowClass.hbrBackground = reader.background ? reader.background.get() : reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kWindowClass;
    if (!::RegisterClassExW(&windowClass)) return 1;

    // The menu comes from the libraries. Without them the window has no menu at all.
    HMENU menu = reader.Functions() ? reader.Functions()->createMenu() : nullptr;
    HWND window = ::CreateWindowExW(0, kWindowClass, L"LirvoPDF阅读器", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                    CW_USEDEFAULT, 640, 420, nullptr, menu, instance, &reader);
    if (!window) return 1;
    // SS_NOPREFIX makes an ampersand in a file name show as itself. The control has zero size
    // until Layout places it.
    reader.report = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0,
                                      window, reinterpret_cast<HMENU>(kReportId), instance, nullptr);
    // An lParam of 0 sets the font without an immediate redraw, since the window is not visible
    // yet.
    if (reader.textFont) ::SendMessageW(reader.report, WM_SETFONT, reinterpret_cast<WPARAM>(reader.textFont.get()), 0);
    Layout(window, reader);

    // The report is filled before ShowWindow, so the first paint already shows the document or the
    // error.
    if (reader.Functions())
        ShowDocument(window, reader, DocumentFromCommandLine());
    else
        ::SetWindowTextW(reader.report, reader.loadError.c_str());

    ::ShowWindow(window, showCommand);
    ::UpdateWindow(window);
    MSG message;
    // GetMessageW returns 0 on WM_QUIT and -1 on error, and either one ends the loop.
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    // Returns the WM_QUIT wParam, which is the 0 passed to PostQuitMessage.
    return static_cast<int>(message.wParam);
}
