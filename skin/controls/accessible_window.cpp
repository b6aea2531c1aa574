/*
 * Gives screen readers a view of a skinned window through IAccessible. InstallAccessibility hooks
 * Answer into the window procedure. A WM_GETOBJECT for the client area then makes an
 * AccessibleWindow and hands it over with LresultFromObject. That object speaks for the window
 * itself (CHILDID_SELF) and for its shown controls as simple children, whose ids are the control
 * handles looked up in the toolkit's object registry. Every call re-reads the registry and the
 * window's focus property, so answers follow page changes. A default action is posted back to the
 * window as a registered message and done by Answer once the screen reader's call has returned.
 */
#include "skin/controls/accessible_window.h"

#include <algorithm>
#include <functional>
#include <string>

#include "skin/controls/skin_control.h"
#include "platform/com_ptr.h"
#include "platform/declared_function.h"
#include "skin/core/host_window_proc.h"
#include "skin/core/keyboard_navigation.h"
#include "skin/core/toolkit.h"
#include "skin/core/window_properties.h"

namespace lirvo {
namespace {

// oleacc is loaded when a screen reader first asks, not at start.
DeclaredFunction<LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN)> lresultFromObject("oleacc.dll", "LresultFromObject");
// Asked for only by get_accParent, to give the system's standard object for the whole window as
// this object's parent.
DeclaredFunction<HRESULT(WINAPI*)(HWND, LONG, REFIID, void**)> createStdAccessibleObject("oleacc.dll",
                                                                                          "CreateStdAccessibleObject");

// A default action asked for is done once the call has returned: the click
// may end the process (完成), which the caller must not be inside of.
UINT DefaultActionMessage() {
    // The message number is fixed on the first call; InstallAccessibility calls this early so the
    // number exists before any posted action can arrive.
    static const UINT message = ::RegisterWindowMessageW(L"LirvoAccessibleDefaultAction");
    return message;
}

ObjectRegistry& Registry() { return Toolkit().objectRegistry; }

// Static text with neither a name nor a text (a plain shape, an empty
// decorative list) has nothing to say: listed, it would only be read out
// as "static text" and make the user wonder what they missed.
bool SaysNothing(SkinObject& object) {
    // Objects that are not controls are never dropped here; only silent static text is.
    SkinControl* control = object.AsControl();
    if (!control) return false;
    return control->AccessibleRole() == ROLE_SYSTEM_STATICTEXT && control->AccessibleName().IsEmpty();
}

// Walks every registry slot from 1 to Size and keeps the live objects that sit on this window, are
// shown and have something to say.
std::vector<ObjectHandle> ShownControls(HWND window) {
    std::vector<ObjectHandle> children;
    for (std::size_t i = 1; i <= Registry().Size(); ++i) {
        SkinObject* object = Registry().ObjectAt(i);
        if (object && object->Handle() > 0 && object->State().hostWindow == window &&
            IsObjectShown(object->Handle()) && !SaysNothing(*object))
            children.push_back(object->Handle());
    }
    // Handles grow with creation: the order the page was built in.
    std::sort(children.begin(), children.end());
    return children;
}

// Only a VT_I4 of CHILDID_SELF (zero) means the window itself; a control's id is its positive
// handle.
bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The BSTR goes to the caller, who frees it; a null out pointer gives E_POINTER and a failed
// allocation gives E_OUTOFMEMORY.
HRESULT Text(const std::wstring& text, BSTR* out) {
    if (!out) return E_POINTER;
    *out = ::SysAllocString(text.c_str());
    return *out ? S_OK : E_OUTOFMEMORY;
}

void SetChild(VARIANT* out, long id) {
    out->vt = VT_I4;
    out->lVal = id;
}

std::wstring WindowTitle(HWND window) {
    std::wstring title(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    // The buffer has room for the terminator, then shrinks to the count actually copied, so a
    // title that got shorter meanwhile is not padded with nulls.
    title.resize(static_cast<std::size_t>(::GetWindowTextW(window, title.data(), static_cast<int>(title.size()))));
    return title;
}

// True when the message was taken here, with its answer in result; false lets the window procedure
// go on as usual.
bool Answer(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT) {
        // The object reaches the screen reader through COM, which a program
        // may start only after its window exists: a question that comes
        // first starts it, for the rest of the thread's life.
        APTTYPE type{};
        APTTYPEQUALIFIER qualifier{};
        // CO_E_NOTINITIALIZED means COM has not been started on this thread yet.
        if (::CoGetApartmentType(&type, &qualifier) == CO_E_NOTINITIALIZED)
            ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        // The ComPtr holds the reference made by construction; LresultFromObject adds its own, so
        // the object lives on for the client after this scope releases it.
        ComPtr<AccessibleWindow> object(new AccessibleWindow(window));
        result = lresultFromObject(__uuidof(IAccessible), wParam, object.Get());
        return true;
    }
    if (message == DefaultActionMessage()) {
        // The handle was posted by accDoDefaultAction. It is checked again here because the page
        // may have changed, or the control been disabled, between the post and now.
        const auto target = static_cast<ObjectHandle>(wParam);
        const SkinObject* object = Registry().Find(target);
        if (object && object->State().hostWindow == window && IsObjectShown(target) && !IsObjectDisabled(target))
            ClickObject(window, target);
        result = 0;
        return true;
    }
    return false;
}

// The window's children as a screen reader lists them (AccessibleChildren):
// their ids, which are the controls' handles. Another process's proxy keeps
// this object once it has it, so Reset takes the children afresh: the page
// may have changed since.
class ChildList final : public IEnumVARIANT {
public:
    using Source = std::function<std::vector<ObjectHandle>()>;
    // next lets Clone start the copy at the same position as the original.
    ChildList(Source source, std::vector<ObjectHandle> children, ULONG next = 0)
        : source_(std::move(source)), children_(std::move(children)), next_(next) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IEnumVARIANT)) {
            *object = static_cast<IEnumVARIANT*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* items, ULONG* fetched) override {
        if (!items) return E_POINTER;
        ULONG given = 0;
        // Stops at count items or at the end of the list, whichever comes first.
        for (; given < count && next_ < children_.size(); ++given, ++next_) {
            ::VariantInit(&items[given]);
            items[given].vt = VT_I4;
            items[given].lVal = children_[next_];
        }
        if (fetched) *fetched = given;
        // With 5 children, next_ at 3 and count 4, two items are given and the answer is S_FALSE.
        return given == count ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
        // Clamped to the list's end: with 5 children, next_ 3 and count 10, next_ becomes 5 and
        // the answer is S_FALSE.
        next_ = static_cast<ULONG>(std::min<std::size_t>(children_.size(), next_ + count));
        return next_ < children_.size() ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        children_ = source_();
        next_ = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** copy) override {
        if (!copy) return E_POINTER;
        *copy = new ChildList(source_, children_, next_);
        return S_OK;
    }

private:
    // Private, so that only Release can delete the object, when its last reference goes.
    ~ChildList() = default;

    // Starts at 1 for the creator's reference, which is the one handed out.
    std::atomic<ULONG> references_{1};
    Source source_;
    std::vector<ObjectHandle> children_;
    ULONG next_;
};

}  // namespace

void InstallAccessibility() {
    // Registers the action message before any accessible object can post it.
    DefaultActionMessage();
    SetMessageAnswer(Answer);
}

// Holds only the window handle; every call checks IsWindow because a client may keep this object
// after the window is gone.
AccessibleWindow::AccessibleWindow(HWND window) : window_(window) {}

HRESULT AccessibleWindow::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
        *object = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    if (iid == __uuidof(IEnumVARIANT) && ::IsWindow(window_)) {
        const HWND window = window_;
        // Captures the HWND by value rather than this, so the enumerator stays usable after this
        // object is released and yields nothing once the window is destroyed.
        auto source = [window] { return ::IsWindow(window) ? ShownControls(window) : std::vector<ObjectHandle>{}; };
        *object = static_cast<IEnumVARIANT*>(new ChildList(source, source()));
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG AccessibleWindow::AddRef() { return ++references_; }

ULONG AccessibleWindow::Release() {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

// No type information: the IDispatch methods below all answer E_NOTIMPL.
HRESULT AccessibleWindow::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}
HRESULT AccessibleWindow::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return E_NOTIMPL;
}
HRESULT AccessibleWindow::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }
HRESULT AccessibleWindow::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
    return E_NOTIMPL;
}

std::vector<ObjectHandle> AccessibleWindow::Children() const { return ShownControls(window_); }

SkinControl* AccessibleWindow::Control(const VARIANT& child) const {
    // Ids that are not positive, and stale ids from an earlier page, give no control.
    if (child.vt != VT_I4 || child.lVal <= 0) return nullptr;
    SkinObject* object = Registry().Find(static_cast<ObjectHandle>(child.lVal));
    if (!object || object->State().hostWindow != window_ || !IsObjectShown(object->Handle())) return nullptr;
    return object->AsControl();
}

HRESULT AccessibleWindow::Check(const VARIANT& child) const {
    // CO_E_OBJNOTCONNECTED once the window is destroyed; S_OK for the window itself or a valid
    // control; E_INVALIDARG for anything else.
    if (!::IsWindow(window_)) return CO_E_OBJNOTCONNECTED;
    if (IsSelf(child) || Control(child)) return S_OK;
    return E_INVALIDARG;
}

HRESULT AccessibleWindow::get_accParent(IDispatch** parent) {
    if (!parent) return E_POINTER;
    *parent = nullptr;
    if (!::IsWindow(window_)) return CO_E_OBJNOTCONNECTED;
    return createStdAccessibleObject(window_, OBJID_WINDOW, __uuidof(IDispatch), reinterpret_cast<void**>(parent));
}

HRESULT AccessibleWindow::get_accChildCount(long* count) {
    if (!count) return E_POINTER;
    if (!::IsWindow(window_)) return CO_E_OBJNOTCONNECTED;
    *count = static_cast<long>(Children().size());
    return S_OK;
}

HRESULT AccessibleWindow::get_accChild(VARIANT child, IDispatch** dispatch) {
    if (!dispatch) return E_POINTER;
    *dispatch = nullptr;
    const HRESULT checked = Check(child);
    // The controls are simple elements of this object, not objects of their own.
    return checked == S_OK ? S_FALSE : checked;
}

HRESULT AccessibleWindow::get_accName(VARIANT child, BSTR* name) {
    if (const HRESULT checked = Check(child); checked != S_OK) return checked;
    if (IsSelf(child)) return Text(WindowTitle(window_), name);
    // Check has passed and the child is not the window itself, so Control finds a control here.
    return Text(Control(child)->AccessibleName().ToWString(), name);
}

HRESULT AccessibleWindow::get_accValue(VARIANT child, BSTR* value) {
    if (!value) return E_POINTER;
    *value = nullptr;
    if (const HRESULT checked = Check(child); checked != S_OK) return checked;
    const SkinControl* control = Control(child);
    // The window itself has no value, and neither does a control that offers none; both give
    // S_FALSE.
    const std::optional<WideText> text = control ? control->AccessibleValue() : std::nullopt;
    return text ? Text(text->ToWString(), value) : S_FALSE;
}

HRESULT AccessibleWindow::get_accDescription(VARIANT child, BSTR* description) {
    if (!description) return E_POINTER;
    *description = nullptr;
    const HRESULT checked = Check(child);
    // Nothing has a description: any valid child gives S_FALSE with a null string. Help and
    // keyboard shortcut answer the same way.
    return checked == S_OK ? S_FALSE : checked;
}

HRESULT AccessibleWindow::get_accRole(VARIANT child, VARIANT* role) {
    if (!role) return E_POINTER;
    ::VariantInit(role);
    if (const HRESULT checked = Check(child); checked != S_OK) return checked;
    const SkinControl* control = Control(child);
    // The window itself reports as a client area.
    SetChild(role, control ? control->AccessibleRole() : ROLE_SYSTEM_CLIENT);
    return S_OK;
}

HRESULT AccessibleWindow::get_accState(VARIANT child, VARIANT* state) {
    if (!state) return E_POINTER;
    ::VariantInit(state);
    if (const HRESULT checked = Check(child); checked != S_OK) return checked;
    const SkinControl* control = Control(child);
    long bits = 0;
    if (!control) {
        // The window itself is focusable, focused while it has the keyboard focus, and invisible
        // while hidden.
        bits = STATE_SYSTEM_FOCUSABLE;
        if (::GetFocus() == window_) bits |= STATE_SYSTEM_FOCUSED;
        if (!::IsWindowVisible(window_)) bits |= STATE_SYSTEM_INVISIBLE;
    } else {
        const ObjectHandle handle = control->Id();
        // The control's own state bits, plus what the window and the toolkit know about it.
        bits = static_cast<long>(control->AccessibleStates());
        if (control->State().tabStop) bits |= STATE_SYSTEM_FOCUSABLE;
        // The window's focus control: the one keys go to while the window has them.
        if (GetWindowProperty(window_, property::kFocus) == handle) bits |= STATE_SYSTEM_FOCUSED;
        if (IsObjectDisabled(handle)) bits |= STATE_SYSTEM_UNAVAILABLE;
        if (!control->IsVisible()) bits |= STATE_SYSTEM_INVISIBLE;
    }
    SetChild(state, bits);
    return S_OK;
}

HRESULT AccessibleWindow::get_accHelp(VARIANT child, BSTR* help) { return get_accDescription(child, help); }

HRESULT AccessibleWindow::get_accHelpTopic(BSTR* file, VARIANT, long* topic) {
    if (file) *file = nullptr;
    if (topic) *topic = 0;
    return S_FALSE;
}

HRESULT AccessibleWindow::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
    return get_accDescription(child, shortcut);
}

HRESULT AccessibleWindow::get_accFocus(VARIANT* focus) {
    if (!focus) return E_POINTER;
    ::VariantInit(focus);
    if (!::IsWindow(window_)) return CO_E_OBJNOTCONNECTED;
    // Prefers the window's focus control if it is still a shown control here; failing that, the
    // window itself while it has the focus; otherwise VT_EMPTY and S_FALSE.
    const auto handle = static_cast<ObjectHandle>(GetWindowProperty(window_, property::kFocus));
    VARIANT candidate;
    // Wrapped in a VARIANT so that Control applies its usual checks.
    SetChild(&candidate, handle);
    if (handle > 0 && Control(candidate)) SetChild(focus, handle);
    else if (::GetFocus() == window_) SetChild(focus, CHILDID_SELF);
    return focus->vt == VT_EMPTY ? S_FALSE : S_OK;
}

HRESULT AccessibleWindow::get_accSelection(VARIANT* selection) {
    // There is no selection: always S_FALSE with an empty VARIANT.
    if (selection) ::VariantInit(selection);
    return S_FALSE;
}

HRESULT AccessibleWindow::get_accDefaultAction(VARIANT child, BSTR* action) {
    if (!action) return E_POINTER;
    *action = nullptr;
    if (const HRESULT checked = Check(child); checked != S_OK) return checked;
    const SkinControl* control = Control(child);
    const WideText text = control ? control->AccessibleDefaultAction() : WideText();
    // An empty action, as for the window itself, gives S_FALSE.
    return text.IsEmpty() ? S_FALSE : Text(text.ToWString(), action);
}

HRESULT AccessibleWindow::accSelect(long flags, VARIANT child) {
    if (const HRESULT checked = Check(child); checked != S_OK) return checked;
    const SkinControl* control = Control(child);
    // Only a request to take focus, aimed at a control that is a tab stop, moves the focus;
    // everything else gives S_FALSE.
    if (!(flags & SELFLAG_TAKEFOCUS) || !control || !control->State().tabStop) return S_FALSE;
    FocusObject(window_, control->Id());
    return S_OK;
}

HRESULT AccessibleWindow::accLocation(long* left, long* top, long* width, long* height, VARIANT child) {
    if (!left || !top || !width || !height) return E_POINTER;
    if (const HRESULT checked = Check(child); checked != S_OK) return checked;
    RECT area{};
    if (const SkinControl* control = Control(child)) {
        const Rect r = control->VisibleRect();
        // Client rectangle {left 10, top 20, width 80, height 24} becomes {10,20,90,44}; only the
        // corner is moved to screen coordinates, and width and height stay 80 and 24.
        area = {r.left, r.top, r.left + r.width, r.top + r.height};
    } else {
        ::GetClientRect(window_, &area);
    }
    POINT corner{area.left, area.top};
    ::ClientToScreen(window_, &corner);
    *left = corner.x;
    *top = corner.y;
    *width = area.right - area.left;
    *height = area.bottom - area.top;
    return S_OK;
}

HRESULT AccessibleWindow::accNavigate(long direction, VARIANT start, VARIANT* end) {
    if (!end) return E_POINTER;
    ::VariantInit(end);
    if (const HRESULT checked = Check(start); checked != S_OK) return checked;
    const std::vector<ObjectHandle> children = Children();
    if (children.empty()) return S_FALSE;
    // Stays at end for the window itself, and for a control missing from the list (one that says
    // nothing), so next and previous from either give S_FALSE.
    const auto at = IsSelf(start) ? children.end() : std::find(children.begin(), children.end(), start.lVal);
    switch (direction) {
    case NAVDIR_FIRSTCHILD:
        // First and last child are only asked of the window itself.
        if (!IsSelf(start)) return E_INVALIDARG;
        SetChild(end, children.front());
        return S_OK;
    case NAVDIR_LASTCHILD:
        if (!IsSelf(start)) return E_INVALIDARG;
        SetChild(end, children.back());
        return S_OK;
    case NAVDIR_NEXT:
        // With children {4,7,9}, next from 7 is 9, previous from 7 is 4, and next from 9 gives
        // S_FALSE.
        if (at == children.end() || at + 1 == children.end()) return S_FALSE;
        SetChild(end, *(at + 1));
        return S_OK;
    case NAVDIR_PREVIOUS:
        if (at == children.end() || at == children.begin()) return S_FALSE;
        SetChild(end, *(at - 1));
        return S_OK;
    default:
        return S_FALSE;
    }
}

HRESULT AccessibleWindow::accHitTest(long x, long y, VARIANT* child) {
    if (!child) return E_POINTER;
    ::VariantInit(child);
    if (!::IsWindow(window_)) return CO_E_OBJNOTCONNECTED;
    POINT point{x, y};
    ::ScreenToClient(window_, &point);
    RECT client{};
    ::GetClientRect(window_, &client);
    // A point outside the client area gives S_FALSE with VT_EMPTY; inside, it is the control under
    // the point or else the window itself.
    if (!::PtInRect(&client, point)) return S_FALSE;
    const ObjectHandle hit = HitTest(window_, point.x, point.y);
    SetChild(child, hit > 0 ? hit : CHILDID_SELF);
    return S_OK;
}

HRESULT AccessibleWindow::accDoDefaultAction(VARIANT child) {
    if (const HRESULT checked = Check(child); checked != S_OK) return checked;
    const SkinControl* control = Control(child);
    // DISP_E_MEMBERNOTFOUND for the window itself and for controls without a default action;
    // E_FAIL while disabled.
    if (!control || control->AccessibleDefaultAction().IsEmpty()) return DISP_E_MEMBERNOTFOUND;
    if (control->IsDisabled()) return E_FAIL;
    // Posted rather than clicked here, so that the click runs after this call has returned to the
    // client.
    return ::PostMessageW(window_, DefaultActionMessage(), static_cast<WPARAM>(control->Id()), 0) ? S_OK : E_FAIL;
}

HRESULT AccessibleWindow::put_accName(VARIANT, BSTR) { return E_NOTIMPL; }

HRESULT AccessibleWindow::put_accValue(VARIANT child, BSTR value) {
    if (const HRESULT checked = Check(child); checked != S_OK) return checked;
    SkinControl* control = Control(child);
    // Only what shows its text as its value takes a new one.
    if (!control || control->AccessibleRole() != ROLE_SYSTEM_TEXT || control->IsDisabled()) return E_NOTIMPL;
    // SysStringLen keeps the whole string, embedded nulls included; a null BSTR sets empty text.
    const std::wstring text = value ? std::wstring(value, ::SysStringLen(value)) : std::wstring();
    WideText wide;
    // The text goes in as raw UTF-16 bytes, two per wchar_t on Windows: "abc" becomes 6 bytes.
    wide.SetBytes(ByteArray(reinterpret_cast<const std::uint8_t*>(text.data()),
                            reinterpret_cast<const std::uint8_t*>(text.data()) + text.size() * sizeof(wchar_t)));
    control->SetTextW(wide);
    return S_OK;
}

}  // namespace lirvo
