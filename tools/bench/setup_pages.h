#pragma once
// A setup window of the setup program's own, in this process, brought up to
// its complete welcome page; it lives as long as the process (its close is
// the setup program's exit). Telling or asking the user anything fails the
// benchmark.

#include <windows.h>

#include <memory>

#include "setup/setup_application.h"

namespace lirvo::bench {

class SetupPages {
public:
    SetupPages();
    ~SetupPages();
    SetupPages(const SetupPages&) = delete;
    SetupPages& operator=(const SetupPages&) = delete;

    setup::SetupState& State() { return app_->State(); }
    setup::SetupApplication& App() { return *app_; }
    HWND Handle() { return State().setupWindow.GetHandle(); }
    static POINT Centre(const SkinControl& control);

    // Whether every attached control is drawn whole: none still fading in
    // (a fade's last frame reaches the screen before it is wound up).
    bool ControlsDrawn();
    // Every control of the selection page made, and drawn whole.
    bool SelectionComplete();
    // The selection page gone, the progress bar made and drawn whole.
    bool InstallComplete();

private:
    std::unique_ptr<setup::SetupApplication> app_;
};

}  // namespace lirvo::bench
