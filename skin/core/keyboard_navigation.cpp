/*
 * Handles Tab, Space, Enter and Escape for skinned windows, with each window's state kept in a
 * PerWindowState. HandleNavigationKey routes WM_KEYDOWN, WM_KEYUP and WM_CHAR: a key used on its
 * press records its character and key, so that the matching WM_CHAR and WM_KEYUP are also reported
 * as used. Focus lives in a window property; FocusObject sets it, sends the got- and lost-focus
 * events and raises the accessibility focus event. Space presses the focus control on key down and
 * releases it on key up, while Enter and Escape click at once through ClickObject.
 */
#include "skin/core/keyboard_navigation.h"

#include "skin/core/focus_order.h"
#include "skin/core/host_window_proc.h"
#include "skin/core/per_window_state.h"
#include "skin/core/toolkit.h"
#include "skin/core/window_properties.h"

namespace lirvo {
namespace {

// Passed to RunCaptionCommand when the window's cancel control is negative.
constexpr std::int32_t kCaptionCloseCommand = 1;

// A control handle of 0 means none; a negative cancelControl makes Escape run the caption command
// instead of clicking a control.
struct KeyboardState {
    ObjectHandle defaultControl = 0;
    ObjectHandle cancelControl = 0;
    // Set by the first used key; while set, each focus change repaints the window so the focus
    // indicator follows.
    bool cuesShown = false;
    ObjectHandle pressedByKey = 0;  // Space went down on it, its release is due
    WPARAM swallowChar = 0;         // the character of a key used up here
    WPARAM swallowKeyUp = 0;        // a key whose press was used up here
};

// One thread owns the windows and their state; entries leave with the window.
PerWindowState<KeyboardState>& States() {
    static PerWindowState<KeyboardState> states;
    return states;
}

KeyboardState& StateOf(HWND window) { return States()[window]; }

ObjectRegistry& Registry() { return Toolkit().objectRegistry; }

ObjectHandle FocusOf(HWND window) { return static_cast<ObjectHandle>(GetWindowProperty(window, property::kFocus)); }

// Handles of zero or below are never available.
bool IsAvailable(ObjectHandle handle) { return handle > 0 && IsObjectShown(handle) && !IsObjectDisabled(handle); }

bool KeyHeld(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

std::vector<FocusCandidate> Candidates(HWND window) {
    std::vector<FocusCandidate> candidates;
    // The registry is walked by one-based index; slots without an object or with a non-positive
    // handle, and objects hosted by another window, are skipped.
    for (std::size_t i = 1; i <= Registry().Size(); ++i) {
        const ObjectHandle handle = Registry().HandleAt(i);
        const SkinObject* object = Registry().ObjectAt(i);
        if (handle <= 0 || !object || object->State().hostWindow != window) continue;
        candidates.push_back({handle, object->State().tabPlace, object->State().tabStop, IsObjectShown(handle),
                              !IsObjectDisabled(handle)});
    }
    return candidates;
}

EventParam MiddleOf(ObjectHandle target) {
    const SkinObject* object = Registry().Find(target);
    if (!object) return 0;
    const Rect& origin = object->State().originRect;
    // The point is relative to the object: a 40 by 20 control gives (20, 10). An unknown handle
    // gives 0.
    return PackPoint(origin.width / 2, origin.height / 2);
}

void EndKeyboardClick(ObjectHandle target) {
    if (SkinObject* object = Registry().Find(target)) object->KeyboardClickEnded();
}

bool ClicksOnKey(ObjectHandle handle) {
    const SkinObject* object = handle > 0 ? Registry().Find(handle) : nullptr;
    return object && object->ClicksOnKey() && IsAvailable(handle);
}

// The key's press was used here: its character and its release go no further.
void UseKey(HWND window, WPARAM key, WPARAM character) {
    KeyboardState& state = StateOf(window);
    state.swallowChar = character;
    // A key of 0 matches no WM_KEYUP, so that key's release passes on.
    state.swallowKeyUp = key;
    if (!state.cuesShown) ShowKeyboardCues(window, true);
}

bool RunCancel(HWND window) {
    const ObjectHandle cancel = StateOf(window).cancelControl;
    if (cancel > 0) {
        // A hidden or disabled cancel control lets Escape pass on unused.
        if (!IsAvailable(cancel)) return false;
        UseKey(window, VK_ESCAPE, VK_ESCAPE);
        ClickObject(window, cancel);
        return true;
    }
    if (cancel < 0) {
        UseKey(window, VK_ESCAPE, VK_ESCAPE);
        if (auto* target = reinterpret_cast<WindowMessageTarget*>(GetWindowProperty(window, property::kThis)))
            target->RunCaptionCommand(kCaptionCloseCommand);
        return true;
    }
    return false;
}

bool OnKeyDown(HWND window, WPARAM key, LPARAM lParam) {
    // Bit 30 of lParam is set for auto-repeat, when the key was already down.
    const bool repeat = (lParam & (1 << 30)) != 0;
    const ObjectHandle focus = FocusOf(window);
    // Only a fresh press clears what the previous key left to swallow.
    if (!repeat) {
        StateOf(window).swallowChar = 0;
        StateOf(window).swallowKeyUp = 0;
    }
    switch (key) {
    case VK_TAB:
        // Ctrl+Tab and Alt+Tab pass on untouched.
        if (KeyHeld(VK_CONTROL) || KeyHeld(VK_MENU)) return false;
        UseKey(window, VK_TAB, '\t');
        MoveFocus(window, KeyHeld(VK_SHIFT));
        return true;
    case VK_SPACE:
        if (!ClicksOnKey(focus)) return false;
        UseKey(window, VK_SPACE, ' ');
        // Auto-repeat, or a Space already holding a control down, presses nothing more, though the
        // key is still used.
        if (repeat || StateOf(window).pressedByKey != 0) return true;
        StateOf(window).pressedByKey = focus;
        PressObject(window, focus, MiddleOf(focus));
        return true;
    case VK_RETURN: {
        if (ClicksOnKey(focus)) {
            UseKey(window, VK_RETURN, '\r');
            if (!repeat) ClickObject(window, focus);
            return true;
        }
        const ObjectHandle fallback = StateOf(window).defaultControl;
        // With no clickable focus control, Enter falls back to the default control; when that is
        // unavailable, the key passes on.
        if (!IsAvailable(fallback) || !ClicksOnKey(fallback)) return false;
        // The focus control hears this key's release as it heard the press.
        UseKey(window, 0, '\r');
        if (repeat) return true;
        // The focus control still hears its key (an edit box tells the
        // application of Enter), then the default control is clicked.
        SendObjectEvent(focus, EventKeyDown, static_cast<EventParam>(key));
        ClickObject(window, fallback);
        return true;
    }
    case VK_ESCAPE:
        // A repeated Escape is used only if its first press was; a fresh press runs the cancel
        // action.
        return repeat ? StateOf(window).swallowKeyUp == VK_ESCAPE : RunCancel(window);
    default:
        return false;
    }
}

bool OnKeyUp(HWND window, WPARAM key) {
    KeyboardState& state = StateOf(window);
    const bool used = state.swallowKeyUp == key;
    // Cleared so that only one release is swallowed per used press.
    if (used) state.swallowKeyUp = 0;
    if (key != VK_SPACE) return used;
    const ObjectHandle pressed = state.pressedByKey;
    // A Space release with a control held by Space releases it and ends its keyboard click, and is
    // always reported as used.
    if (pressed == 0) return used;
    state.pressedByKey = 0;
    ReleaseObject(window, pressed, MiddleOf(pressed));
    EndKeyboardClick(pressed);
    return true;
}

}  // namespace

bool HandleNavigationKey(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
        return OnKeyDown(window, wParam, lParam);
    case WM_KEYUP:
        return OnKeyUp(window, wParam);
    case WM_CHAR: {
        // Find rather than StateOf, so a character never creates state for a window. Any character
        // clears swallowChar, so only the first WM_CHAR after the used key is compared.
        KeyboardState* state = States().Find(window);
        if (!state || state->swallowChar == 0) return false;
        const bool used = state->swallowChar == wParam;
        state->swallowChar = 0;
        return used;
    }
    case WM_KILLFOCUS: {
        // A Space held while the window loses the keyboard is never released here.
        if (KeyboardState* state = States().Find(window)) state->pressedByKey = 0;
        return false;
    }
    default:
        return false;
    }
}

void ForgetKeyboardState(HWND window) { States().Erase(window); }

void SetDefaultControl(HWND window, ObjectHandle control) { StateOf(window).defaultControl = control; }
ObjectHandle DefaultControl(HWND window) { return StateOf(window).defaultControl; }
void SetCancelControl(HWND window, ObjectHandle control) { StateOf(window).cancelControl = control; }
ObjectHandle CancelControl(HWND window) { return StateOf(window).cancelControl; }

bool KeyboardCuesShown(HWND window) {
    const KeyboardState* state = States().Find(window);
    return state && state->cuesShown;
}

void ShowKeyboardCues(HWND window, bool shown) {
    // No repaint when the setting is unchanged.
    if (StateOf(window).cuesShown == shown) return;
    StateOf(window).cuesShown = shown;
    SendUpdateRect(window, {});
}

std::vector<ObjectHandle> TabOrder(HWND window) { return FocusOrder(Candidates(window)); }

bool FocusObject(HWND window, ObjectHandle control) {
    const ObjectHandle previous = FocusOf(window);
    // The control already focused, an unknown one and non-positive handles are refused with no
    // events sent.
    if (control == previous || !Registry().Find(control) || control <= 0) return false;
    // The order a press's focus change sends in.
    SetWindowProperty(window, property::kFocus, control);
    // Each event carries the other control's handle.
    SendObjectEvent(control, EventGotFocus, previous);
    SendObjectEvent(previous, EventLostFocus, control);
    FocusChanged(window, control);
    return true;
}

ObjectHandle MoveFocus(HWND window, bool backwards) {
    // When NextInFocusOrder gives 0, focus stays; the current focus is returned either way.
    const ObjectHandle next = NextInFocusOrder(Candidates(window), FocusOf(window), backwards);
    if (next != 0) FocusObject(window, next);
    return FocusOf(window);
}

void FocusChanged(HWND window, ObjectHandle control) {
    // The control handle serves as the child id of the client object.
    if (control > 0) ::NotifyWinEvent(EVENT_OBJECT_FOCUS, window, OBJID_CLIENT, control);
    if (KeyboardCuesShown(window)) SendUpdateRect(window, {});
}

ObjectHandle FocusIndicatorTarget(HWND window) {
    if (!KeyboardCuesShown(window)) return 0;
    const ObjectHandle focus = FocusOf(window);
    const SkinObject* object = focus > 0 ? Registry().Find(focus) : nullptr;
    // Only a shown, enabled tab stop gets the indicator, and only while cues are shown.
    if (!object || !object->State().tabStop || !IsAvailable(focus)) return 0;
    return focus;
}

void ClickObject(HWND window, ObjectHandle target) {
    const EventParam middle = MiddleOf(target);
    PressObject(window, target, middle);
    ReleaseObject(window, target, middle);
    // Ended after the release, so the object hears press, release and then the end of the click.
    EndKeyboardClick(target);
}

}  // namespace lirvo
