/*
 * Holds the skin toolkit's process-wide state in one heap object that is never freed, and sets it
 * up in ToolkitStartup: GDI+, the registered update-rect message, functions resolved from system
 * libraries, four window classes, the built-in images and the defaults. The Default* accessors
 * read or overwrite fields of that object. The default font name stays unset until first asked
 * for, and is then copied from a family chosen once from the installed fonts. The popup procedures
 * share menuWindow and submenuActive, so that a menu and its submenu can hide together.
 * Update-rect messages carry a pointer to a rectangle; a thread_local records which rectangle this
 * thread is sending, so that a receiver can tell its own sends from values that are only numbers.
 */
#include "skin/core/toolkit.h"

#include <string>
#include <string_view>
#include <utility>

#include "platform/system_library.h"
#include "skin/core/gdiplus_api.h"

namespace lirvo {
namespace {

// Returns null when the library or the export is missing. The result goes through a plain
// function-pointer cast because GetProcAddress returns a generic procedure type.
template <typename Function>
Function Resolve(const char* library, const char* name) {
    // The system's own copies, which stay loaded for the life of the
    // process. Their names are ASCII, widened unit by unit.
    const std::string_view name8(library);
    HMODULE module = LoadSystemLibrary(std::wstring(name8.begin(), name8.end()).c_str());
    if (!module) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
}

// Each class redraws in full when resized and receives double-click messages. The wide name only
// needs to live through the call, because RegisterClassExW copies the class name.
void RegisterToolkitClass(const char* name, WNDPROC procedure) {
    const std::wstring className = MakeWideText(name).ToWString();
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    windowClass.lpfnWndProc = procedure;
    windowClass.lpszClassName = className.c_str();
    ::RegisterClassExW(&windowClass);
}

// The rectangle SendUpdateRect of this thread is sending, while it sends it.
thread_local const Rect* sendingUpdateRect = nullptr;

// A value that is given is stored and then returned. With no value, the stored one is returned.
// For example, DefaultFontSize(16) returns 16, and a later DefaultFontSize() also returns 16.
template <typename Value>
Value Accessor(Value& stored, const std::optional<Value>& value) {
    if (value) stored = *value;
    return stored;
}

}  // namespace

// The function-local static is created on the first call, and that first initialisation is
// thread-safe under the language rules.
ToolkitGlobals& Toolkit() {
    // Never destroyed: objects that outlive static destruction may still
    // leave the registry or draw with the built-in bitmaps.
    static ToolkitGlobals* const globals = new ToolkitGlobals;
    return *globals;
}

void ToolkitStartup(std::span<const std::uint8_t> builtinSkinData) {
    ToolkitGlobals& toolkit = Toolkit();

    Gdiplus::GdiplusStartupInput input;  // version 1, no callback, background thread, external codecs
    gdip::GdiplusStartup(&toolkit.gdiplusToken, &input, nullptr);

    // The same name yields the same message number in every process; zero means registration
    // failed, and the update-rect senders then send nothing.
    toolkit.updateRectMessage = ::RegisterWindowMessageA(kUpdateRectMessageName);

    toolkit.pfnDefWindowProcW = Resolve<WNDPROC>("user32.dll", "DefWindowProcW");
    toolkit.pfnRtlMoveMemory = Resolve<MoveMemoryFunction>("kernel32.dll", "RtlMoveMemory");
    toolkit.pfnAlphaBlend = Resolve<AlphaBlendFunction>("gdi32.dll", "GdiAlphaBlend");

    // Falls back to the imported DefWindowProcW when resolution failed, so the plain window class
    // always gets a procedure.
    RegisterToolkitClass(kWindowClassName, toolkit.pfnDefWindowProcW ? toolkit.pfnDefWindowProcW : ::DefWindowProcW);
    RegisterToolkitClass(kComboBoxClassName, ComboBoxPopupProc);
    RegisterToolkitClass(kMenuClassName, MenuPopupProc);
    RegisterToolkitClass(kSubmenuClassName, SubmenuPopupProc);

    // Left unset so that the first DefaultFontName request chooses the family, rather than
    // querying fonts during start-up.
    toolkit.defaultFontName.reset();
    toolkit.defaultTextRenderingHint = Gdiplus::TextRenderingHintAntiAliasGridFit;

    LoadBuiltinImages(builtinSkinData);

    toolkit.defaultFontSize = 12;
    toolkit.defaultTextColour = ColourToArgb(0x000000, 254);
    toolkit.defaultSecondColour = ColourToArgb(0xFFFFFF, 254);
    toolkit.defaultWindowFlags = 43;
    toolkit.defaultTextFormat = 4688;
    toolkit.defaultSwitch = true;
    toolkit.customCursorSet = false;
}

// Needs GDI+ started, so it must run after ToolkitStartup. A null collection asks about the
// installed families. The family object is deleted at once, and any failing status counts as
// absent.
bool FontFamilyExists(std::string_view name) {
    const std::wstring family = MakeWideText(name).ToWString();
    Gdiplus::GpFontFamily* found = nullptr;
    if (gdip::GdipCreateFontFamilyFromName(family.c_str(), nullptr, &found) != Gdiplus::Ok || !found) return false;
    gdip::GdipDeleteFontFamily(found);
    return true;
}

// The view returned is one of the two arguments, so it refers to the caller's storage.
std::string_view ChooseFontName(std::string_view preferred, std::string_view fallback) {
    return FontFamilyExists(preferred) ? preferred : fallback;
}

std::int32_t DefaultTextRenderingHint(std::optional<std::int32_t> value) {
    return Accessor(Toolkit().defaultTextRenderingHint, value);
}
std::int32_t DefaultFontSize(std::optional<std::int32_t> value) { return Accessor(Toolkit().defaultFontSize, value); }
Argb DefaultTextColour(std::optional<Argb> value) { return Accessor(Toolkit().defaultTextColour, value); }
Argb DefaultSecondColour(std::optional<Argb> value) { return Accessor(Toolkit().defaultSecondColour, value); }
std::int32_t DefaultWindowFlags(std::optional<std::int32_t> value) {
    return Accessor(Toolkit().defaultWindowFlags, value);
}
std::int32_t DefaultTextFormat(std::optional<std::int32_t> value) {
    return Accessor(Toolkit().defaultTextFormat, value);
}
bool DefaultSwitch(std::optional<bool> value) { return Accessor(Toolkit().defaultSwitch, value); }

// A given name replaces the default. Without one, an unset default takes a copy of
// StartupFontName, so later calls return the same family. The caller gets a copy.
WideText DefaultFontName(std::optional<std::string_view> value) {
    ToolkitGlobals& toolkit = Toolkit();
    if (value) toolkit.defaultFontName = MakeWideText(*value);
    if (!toolkit.defaultFontName) toolkit.defaultFontName = StartupFontName();
    return *toolkit.defaultFontName;
}

// The choice is cached in startupFontName, so the font families are looked up once; the reference
// points into the globals.
const WideText& StartupFontName() {
    ToolkitGlobals& toolkit = Toolkit();
    if (!toolkit.startupFontName)
        toolkit.startupFontName = MakeWideText(ChooseFontName(kPreferredFontName, kFallbackFontName));
    return *toolkit.startupFontName;
}

// False means the next DefaultFontName call without a value will fall back to StartupFontName.
bool DefaultFontNameSettled() { return Toolkit().defaultFontName.has_value(); }

// WM_CLOSE is swallowed because default handling would destroy the window. Losing focus hides the
// popup, and default processing then continues.
LRESULT CALLBACK ComboBoxPopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) return 0;
    if (message == WM_KILLFOCUS) ::ShowWindow(window, SW_HIDE);
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// Hiding on WM_KILLFOCUS depends on the submenu's WM_ACTIVATE having set submenuActive before the
// menu loses focus. Any WM_ACTIVATE of the menu itself clears that flag again.
LRESULT CALLBACK MenuPopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ToolkitGlobals& toolkit = Toolkit();
    switch (message) {
    case WM_CLOSE:
        return 0;
    case WM_ACTIVATE:  // activation and deactivation alike record the window
        toolkit.menuWindow = window;
        toolkit.submenuActive = false;
        break;
    case WM_KILLFOCUS:
        if (!toolkit.submenuActive) ::ShowWindow(window, SW_HIDE);
        break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// When the submenu loses focus, it hides itself. If it is still the most recently activated popup,
// it also hides the recorded menu, so focus going elsewhere closes both.
LRESULT CALLBACK SubmenuPopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ToolkitGlobals& toolkit = Toolkit();
    switch (message) {
    case WM_CLOSE:
        return 0;
    case WM_ACTIVATE:
        toolkit.submenuWindow = window;
        toolkit.submenuActive = true;
        break;
    case WM_KILLFOCUS:
        ::ShowWindow(window, SW_HIDE);
        if (toolkit.submenuActive) ::ShowWindow(toolkit.menuWindow, SW_HIDE);
        break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

namespace {

// The rectangle's address travels as lParam. A send within the same thread runs the handler before
// returning, so the address stays valid throughout. Saving and restoring the outer pointer keeps
// nested sends working: while an inner send of rectangle B runs, B is current; afterwards the
// outer A is current again.
void SendUpdateRectMessage(HWND window, const Rect& rect, WPARAM kind) {
    const UINT message = Toolkit().updateRectMessage;
    if (!window || message == 0) return;
    // A handler may draw and send again; the outer send is still going on
    // when the inner one returns.
    const Rect* const outer = std::exchange(sendingUpdateRect, &rect);
    ::SendMessageW(window, message, kind, reinterpret_cast<LPARAM>(&rect));
    // Without this restore, an outer handler still running would no longer recognise its own
    // rectangle.
    sendingUpdateRect = outer;
}

}  // namespace

void SendUpdateRect(HWND window, const Rect& rect) { SendUpdateRectMessage(window, rect, kUpdateRectShow); }

void SendAboutToDraw(HWND window, const Rect& rect) { SendUpdateRectMessage(window, rect, kUpdateRectAboutToDraw); }

const Rect* ReceivedUpdateRect(LPARAM lParam) {
    // Sent from another thread or process: whatever it carries points into
    // memory that is not ours to read.
    if (::InSendMessageEx(nullptr) != ISMEX_NOSEND) return nullptr;
    // Sent by this thread, or posted by anyone: only the rectangle this
    // thread is sending right now is known to be one.
    if (!sendingUpdateRect || lParam != reinterpret_cast<LPARAM>(sendingUpdateRect)) return nullptr;
    // The pointer is only good while this message is being handled; it must not be kept.
    return sendingUpdateRect;
}

}  // namespace lirvo
