/*
 * ToolTip keeps one tooltip window over a rectangle of a parent window. SetText always destroys
 * the old window first, then stores the settings and builds a new one. MoveTo only moves the
 * rectangle when the window exists under the same parent; otherwise it rebuilds through SetText
 * with the stored settings.
 */
#include "skin/window/tool_tip.h"

#include <commctrl.h>

#include "platform/program_text.h"

namespace lirvo {

void ToolTip::SetText(HWND parent, const std::string& text, const Rect& rect, bool balloon, bool centred) {
    Destroy();
    rect_ = rect;
    text_ = text;
    balloon_ = balloon;
    centred_ = centred;
    // An empty text leaves no window, but the rectangle and flags stay stored, so a later MoveTo
    // can rebuild from them.
    if (text_.empty()) return;
    const DWORD style = balloon ? TTS_BALLOON : (TTS_ALWAYSTIP | TTS_NOPREFIX);
    window_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, L"", style, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr, nullptr, nullptr);
    if (!window_) return;
    ::SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The text is the program's own: shown as Chinese on every system.
    std::wstring wide = WideFromProgramText(text_);
    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V1_SIZE;  // 44 bytes in a 32-bit program: understood by every comctl32
    tool.uFlags = TTF_SUBCLASS | (centred ? TTF_CENTERTIP : 0);
    tool.hwnd = parent;
    tool.uId = 0;
    tool.rect = {rect.left, rect.top, rect.left + rect.width, rect.top + rect.height};
    tool.hinst = ::GetModuleHandleW(nullptr);
    tool.lpszText = wide.data();
    ::SendMessageW(window_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void ToolTip::MoveTo(HWND parent, const Rect& rect) {
    // A missing window or a different parent cannot be moved, so the tool is rebuilt with the
    // stored text and flags.
    if (!window_ || ::GetParent(window_) != parent) {
        SetText(parent, std::string(text_), rect, balloon_, centred_);
        return;
    }
    rect_ = rect;
    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V1_SIZE;
    // The hwnd and uId must match the ones SetText added, or the tooltip finds no tool to move.
    tool.hwnd = parent;
    tool.uId = 0;
    tool.rect = {rect.left, rect.top, rect.left + rect.width, rect.top + rect.height};
    ::SendMessageW(window_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void ToolTip::Destroy() {
    if (window_) ::DestroyWindow(window_);
    // Reset so that SetText and MoveTo see no window.
    window_ = nullptr;
}

}  // namespace lirvo
