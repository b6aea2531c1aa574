// SkinWindow: presentation. The finished main surface reaches the screen
// here, by a copy to the window or as a layered window's update, and the
// hosted controls are asked to draw themselves onto it.

#include "skin/window/skin_window.h"

#include "skin/core/host_window_proc.h"
#include "skin/core/toolkit.h"
#include "skin/window/focus_indicator.h"
#include "skin/window/frame_presented.h"
#include "skin/window/skin_window_parts.h"

#include <algorithm>

namespace lirvo {

using window_parts::FlushGraphics;

void SkinWindow::Refresh(bool now) {
    if (layered_) {
        UpdateRect({});
        return;
    }
    ::InvalidateRect(window_, nullptr, TRUE);
    if (now) ::UpdateWindow(window_);
}

void SkinWindow::Repaint() { RebuildSurfaces(); }

void SkinWindow::RepaintAndRefresh() {
    Repaint();
    Refresh(true);
}

void SkinWindow::Relayout() {
    LayoutCaptionButtons();
    SendToHostedControls(kEventRedraw, 0, true);
    RebuildSurfaces();
    Refresh(true);
}

std::optional<std::size_t> SkinWindow::RegistryPosition() const {
    return Handle() != 0 ? Toolkit().objectRegistry.PositionOf(Handle()) : std::nullopt;
}

void SkinWindow::SendToHostedControls(std::int32_t event, EventParam p1, bool onlyDeeper) {
    const auto position = RegistryPosition();
    if (!position) return;
    ObjectRegistry& registry = Toolkit().objectRegistry;
    // Newer entries stand before the window's own; a handler may change the
    // registry, so each step looks the position up again.
    std::vector<ObjectHandle> targets;
    for (std::size_t i = *position; i > 1; --i) {
        const SkinObject* object = registry.ObjectAt(i - 1);
        if (!object) break;
        if (onlyDeeper ? object->State().depth <= State().depth : object->State().hostWindow != window_) break;
        targets.push_back(object->Handle());
    }
    for (ObjectHandle target : targets) SendObjectEvent(target, event, p1);
}

void SkinWindow::RedrawControls(Gdiplus::GpGraphics* graphics) {
    SendToHostedControls(kEventPaintOnHost, reinterpret_cast<EventParam>(graphics), false);
}

namespace {

// A batch can gather many controls' updates; past this many they are kept
// as one area, which is all the present needs.
constexpr std::size_t kMostHeldBackAreas = 32;

// True when a timer of this thread is due now. The peek takes nothing from
// the queue and, limited to posted kinds, lets no sent message in.
bool TimerDue() {
    MSG message;
    return ::PeekMessageW(&message, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE | PM_NOYIELD | PM_QS_POSTMESSAGE) != 0;
}

}  // namespace

void SkinWindow::UpdateRect(const Rect& rect) {
    if (animating_ && mainSurface_) {
        const Rect area = IsEmpty(rect) ? Rect{0, 0, mainSurface_.Width(), mainSurface_.Height()} : rect;
        drawnDuringTransition_ = drawnDuringTransition_ ? Union(*drawnDuringTransition_, area) : area;
        return;
    }
    if (animating_ || !window_ || !mainSurface_) return;
    if (layered_) {
        // Each present copies the layer to the screen, which costs several
        // times what a control's fade frame takes to draw. When many controls
        // fade at once their ticks fall due together; the frames drawn by
        // all but the last of them then go up with the last one's, so that
        // the fades keep to their timers' pace.
        const Rect area = IsEmpty(rect) ? Rect{0, 0, bounds_.width, bounds_.height} : rect;
        if (heldBack_.size() >= kMostHeldBackAreas) {
            const Rect all = HeldBackArea();
            heldBack_.assign(1, all);
        }
        heldBack_.push_back(area);
        if (presentBatches_ > 0 && !crossFading_) return;
        if (Toolkit().deliveringControlTick && (Toolkit().moreControlTicksFollow || TimerDue())) {
            if (!heldBackTimer_) heldBackTimer_ = ::SetTimer(window_, kDeferredPresentTimer, USER_TIMER_MINIMUM, nullptr) != 0;
            if (heldBackTimer_) return;
        }
        PresentHeldBack();
        return;
    }
    const Rect indicator = PresentFocusIndicator(window_, mainSurface_);
    FlushGraphics(mainSurface_.Graphics());
    ::BitBlt(windowDc_, rect.left, rect.top, rect.width, rect.height, mainSurface_.Dc(), rect.left, rect.top, SRCCOPY);
    ::BitBlt(windowDc_, indicator.left, indicator.top, indicator.width, indicator.height, mainSurface_.Dc(),
             indicator.left, indicator.top, SRCCOPY);
}

SkinWindow::PresentBatch::PresentBatch(SkinWindow& window) : window_(window), alive_(window.alive_) {
    ++window_.presentBatches_;
}

SkinWindow::PresentBatch::~PresentBatch() {
    if (!*alive_ || --window_.presentBatches_ > 0) return;
    window_.PresentHeldBack();
}

void SkinWindow::PresentHeldBackUnder(const Rect& rect) {
    // While a show runs, a control's step waits for the show's next frame;
    // when the control is about to draw its next one before that frame came,
    // the frame comes now, a little early, so that this step is seen too.
    if (animating_) {
        if (transitionTimer_ >> 16 == 1 && showEffect_ != 0 && drawnDuringTransition_ &&
            !IsEmpty(Intersect(*drawnDuringTransition_, rect)))
            TransitionTick(transitionTimer_);
        return;
    }
    // Frames held back so that fades due together go up together may not
    // wait for a control to draw its next frame over one of them: every step
    // of a fade is seen. Frames held for a batch wait for its end.
    if (presentBatches_ == 0 && std::any_of(heldBack_.begin(), heldBack_.end(),
                                            [&rect](const Rect& held) { return !IsEmpty(Intersect(held, rect)); }))
        PresentHeldBack();
}

Rect SkinWindow::HeldBackArea() const {
    Rect all = heldBack_.empty() ? Rect{} : heldBack_.front();
    for (const Rect& area : heldBack_) all = Union(all, area);
    return all;
}

void SkinWindow::PresentHeldBack() {
    if (heldBackTimer_) ::KillTimer(window_, kDeferredPresentTimer);
    heldBackTimer_ = false;
    if (heldBack_.empty() || animating_ || !window_ || !mainSurface_) return;
    const Rect changed = HeldBackArea();
    heldBack_.clear();
    const Rect indicator = PresentFocusIndicator(window_, mainSurface_);
    FlushGraphics(mainSurface_.Graphics());
    PresentLayer(Union(changed, indicator));
}

void SkinWindow::PresentLayer(const Rect& changed) {
    POINT position{bounds_.left, bounds_.top};
    SIZE size{bounds_.width, bounds_.height};
    POINT source{0, 0};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, opacity_, AC_SRC_ALPHA};
    // A control's fade tick changes a few hundred pixels of the window; the
    // system copies and shows only the area named, which is what lets many
    // controls fade at once within their timer's period. The whole surface
    // goes up whenever the window moved, was resized, changed its opacity,
    // was hidden or had a transition's frames pushed over its own.
    const PresentedLayer layer{bounds_, opacity_};
    const Rect whole{0, 0, bounds_.width, bounds_.height};
    const Rect area = Intersect(changed, whole);
    const bool onlyArea = !IsEmpty(area) && area != whole && presentedLayer_ == layer && ::IsWindowVisible(window_);
    const RECT dirty{area.left, area.top, area.left + area.width, area.top + area.height};
    UPDATELAYEREDWINDOWINFO info{sizeof(UPDATELAYEREDWINDOWINFO), windowDc_, &position, &size, mainSurface_.Dc(),
                                 &source, 0, &blend, ULW_ALPHA, onlyArea ? &dirty : nullptr};
    if (!::UpdateLayeredWindowIndirect(window_, &info)) {
        presentedLayer_.reset();
        return;
    }
    presentedLayer_ = layer;
    NotifyFramePresented(window_);
}

}  // namespace lirvo
