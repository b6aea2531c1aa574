/*
 * Links Form objects to windows of one registered class and routes their messages. CreateWindowFor
 * passes the Form as the creation parameter. On WM_NCCREATE, WindowProc stores it as a window
 * property, records the window and adds the form to the loaded list; it then forwards every
 * message whose window has the property to HandleMessage. WM_DESTROY stops the form's timers,
 * removes the property and the list entry, and posts a quit once the list is empty.
 * TimerComponents join their owner's timer list when built and leave it when destroyed, and
 * LoadForm starts them once the window exists.
 */
#include "runtime/form.h"

#include <algorithm>

#include "platform/program_text.h"

namespace lirvo::runtime {
namespace {

constexpr const wchar_t* kFormClass = kFormClassName;
// Links a form's window to its Form object.
constexpr wchar_t kFormProperty[] = L"Lirvo.Runtime.Form";
// Timer ids of the runtime's components sit far above the small ids that
// window code picks for its own timers on the same window.
constexpr UINT_PTR kFirstTimerId = 0x4C520001;

// A function-local static is built on first use, so its order of construction among globals does
// not matter. Forms are kept in loading order.
std::vector<Form*>& LoadedForms() {
    static std::vector<Form*> forms;
    return forms;
}

// Each call returns a new id, so no two timer components share one.
UINT_PTR NextTimerId() {
    static UINT_PTR next = kFirstTimerId;
    return next++;
}

}  // namespace

TimerComponent::TimerComponent(Form& owner) : owner_(owner), id_(NextTimerId()) { owner_.timers_.push_back(this); }

// The system timer is killed before the component leaves the list, while its owner can still reach
// the window.
TimerComponent::~TimerComponent() {
    Stop();
    std::erase(owner_.timers_, this);
}

void TimerComponent::Start() {
    if (period_ <= 0 || !owner_.window_) return;
    // running_ records whether SetTimer succeeded; a failed start leaves the timer stopped.
    running_ = ::SetTimer(owner_.window_, id_, static_cast<UINT>(period_), nullptr) != 0;
}

void TimerComponent::Stop() {
    if (running_ && owner_.window_) ::KillTimer(owner_.window_, id_);
    running_ = false;
}

void SetTimerPeriod(Form& form, TimerComponent& timer, std::int32_t period) {
    // A timer whose owner is another form is ignored.
    if (&timer.Owner() != &form) return;
    period = std::max(period, 0);
    // An unchanged period leaves a running timer alone, so its ticks keep their phase.
    if (period == timer.period_) return;
    timer.Stop();
    timer.period_ = period;
    timer.Start();
}

Form::Form(FormLayout layout) : layout_(std::move(layout)) {}

Form::~Form() {
    if (window_) ::DestroyWindow(window_);
}

bool Form::CreateWindowFor(HWND owner) {
    // The class is registered on the first call only. A failed registration is cached, so every
    // later call fails as well.
    static const bool registered = [] {
        WNDCLASSEXW windowClass{sizeof(windowClass)};
        windowClass.lpfnWndProc = &Form::WindowProc;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        // A system colour brush is given as its colour index plus 1.
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = kFormClass;
        return ::RegisterClassExW(&windowClass) != 0;
    }();
    if (!registered) return false;
    const std::wstring title = WideFromProgramText(layout_.title);
    // `this` travels as the creation parameter and reaches WindowProc in WM_NCCREATE's
    // CREATESTRUCTW.
    return ::CreateWindowExW(layout_.extendedStyle, kFormClass, title.c_str(), layout_.style, layout_.x, layout_.y,
                             layout_.width, layout_.height, owner, nullptr, ::GetModuleHandleW(nullptr), this) !=
           nullptr;
}

LRESULT CALLBACK Form::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* form = static_cast<Form*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        ::SetPropW(window, kFormProperty, form);
        form->window_ = window;
        LoadedForms().push_back(form);
    }
    // Messages that come before WM_NCCREATE find no property and get default handling.
    if (auto* form = static_cast<Form*>(::GetPropW(window, kFormProperty))) return form->HandleMessage(message, wParam, lParam);
    return ::DefWindowProcW(window, message, wParam, lParam);
}

LRESULT Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // The handle is copied because WM_DESTROY clears window_, while DefWindowProcW below still
    // needs it.
    const HWND window = window_;
    switch (message) {
        case WM_TIMER: {
            const auto timer = std::find_if(timers_.begin(), timers_.end(),
                                            [wParam](const TimerComponent* t) { return t->id_ == wParam; });
            // Ids not in the list, such as timers that window code set itself, get default
            // handling.
            if (timer == timers_.end()) break;
            // A tick queued before Stop can still arrive; running_ makes it do nothing.
            if ((*timer)->running_ && (*timer)->onTick) {
                // The handler may change the timer's period or even drop it.
                const std::function<void()> tick = (*timer)->onTick;
                tick();
            }
            return 0;
        }
        case WM_CLOSE:
            if (onCloseRequested) onCloseRequested(*this);
            // The close handler may have destroyed the window already, so it is destroyed only
            // when it still exists.
            if (::IsWindow(window)) ::DestroyWindow(window);
            return 0;
        case WM_MOVE:
            if (onMoved) onMoved(*this);
            break;
        case WM_ENDSESSION:
            // A wParam of 0 means the session is not ending after all.
            if (wParam && onSessionEnding) onSessionEnding(*this);
            return 0;
        case WM_DESTROY:
            OnDestroyed();
            break;
        default:
            break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

void Form::OnDestroyed() {
    for (TimerComponent* timer : timers_) timer->Stop();
    ::RemovePropW(window_, kFormProperty);
    window_ = nullptr;
    std::erase(LoadedForms(), this);
    if (LoadedForms().empty()) ::PostQuitMessage(0);
}

bool LoadForm(Form& form, Form* parent, bool modal) {
    // A form that is already loaded is not created again; it is only shown.
    if (!form.window_) {
        if (!form.CreateWindowFor(parent ? parent->window_ : nullptr)) return false;
        // Timers whose period was set before loading start here.
        for (TimerComponent* timer : form.timers_) timer->Start();
        if (form.onCreated) form.onCreated(form);
    }
    const HWND window = form.window_;
    // window_ is read after onCreated, so a window that onCreated destroyed is null here: nothing
    // is shown and no modal loop runs.
    if (window && form.layout_.visible && !::IsWindowVisible(window)) ::ShowWindow(window, SW_SHOWNORMAL);
    if (!modal || !window) return true;

    const HWND parentWindow = parent ? parent->window_ : nullptr;
    if (parentWindow) ::EnableWindow(parentWindow, FALSE);
    MSG message;
    // The loop runs until the form's window is destroyed, ending on a quit or a GetMessageW error.
    while (::IsWindow(window)) {
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            // The program is ending: leave the quit request to the outer loop.
            ::PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (got < 0) break;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    // The parent is enabled again only if it survived the modal loop.
    if (parentWindow && ::IsWindow(parentWindow)) ::EnableWindow(parentWindow, TRUE);
    return true;
}

std::intptr_t FormWindowHandle(const Form& form) {
    return reinterpret_cast<std::intptr_t>(form.WindowHandle());
}

std::vector<HWND> LoadedFormWindows() {
    std::vector<HWND> windows;
    for (const Form* form : LoadedForms()) windows.push_back(form->WindowHandle());
    return windows;
}

}  // namespace lirvo::runtime
