#include "tools/bench/setup_pages.h"

#include <algorithm>
#include <string>
#include <vector>

#include "skin/core/toolkit.h"
#include "tools/bench/harness.h"

namespace lirvo::bench {

SetupPages::SetupPages() : app_(std::make_unique<setup::SetupApplication>()) {
    app_->tellUser = [](const std::wstring& message) { Fail("the setup program said: " + Utf8(message)); };
    app_->askUser = [](const std::wstring& question) -> bool { Fail("the setup program asked: " + Utf8(question)); };
    app_->Start();
    SkinWindow& window = State().setupWindow;
    if (!PumpUntil([&] { return !window.IsAnimating() && window.GetWidth() == 600 && ControlsDrawn(); }, 5000))
        Fail("the setup window's welcome page did not come");
}

// The setup window's end is the setup program's close, which finishes an
// installation and ends the process: it is left to the process's end.
SetupPages::~SetupPages() { (void)app_.release(); }

POINT SetupPages::Centre(const SkinControl& control) {
    const Rect rect = control.GetRect();
    return {rect.left + rect.width / 2, rect.top + rect.height / 2};
}

bool SetupPages::ControlsDrawn() {
    setup::SetupState& s = State();
    std::vector<const SkinControl*> controls{&s.folderBox, &s.freeSpaceLabel, &s.customInstallToggle, &s.progressBar,
                                             &s.finishList};
    for (std::size_t i = 1; i <= setup::Numbered<ImageButton>::Count(); ++i) controls.push_back(&s.buttons[i]);
    for (std::size_t i = 1; i <= setup::Numbered<ImageCheck>::Count(); ++i) controls.push_back(&s.checkMarks[i]);
    return std::none_of(controls.begin(), controls.end(), [](const SkinControl* control) {
        return control->IsAttached() && control->IsFading() && control->FadeAlpha() < 255;
    });
}

bool SetupPages::SelectionComplete() {
    setup::SetupState& s = State();
    // Frames are watched while the page is being built: one shown before
    // the last control was made must not count as the page.
    const std::vector<const SkinControl*> controls{&s.folderBox,     &s.freeSpaceLabel, &s.buttons[2],
                                                   &s.buttons[3],    &s.buttons[4],     &s.buttons[5],
                                                   &s.checkMarks[1], &s.checkMarks[2],  &s.checkMarks[3],
                                                   &s.customInstallToggle};
    return std::all_of(controls.begin(), controls.end(),
                       [](const SkinControl* control) { return control->IsAttached(); }) &&
           ControlsDrawn();
}

bool SetupPages::InstallComplete() {
    setup::SetupState& s = State();
    return !s.folderBox.IsAttached() && s.progressBar.IsAttached() && ControlsDrawn();
}


}  // namespace lirvo::bench
