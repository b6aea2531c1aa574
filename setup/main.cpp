// Entry point of the setup program: one setup at a time, then the runtime's
// process start runs the toolkit's start-up with its built-in skin and loads
// the startup form, whose creation builds the setup window; the message loop
// does the rest.

#include <windows.h>

#include <bitset>
#include <cstdint>

#include "platform/system_library.h"
#include "resources/builtin_skin_data.h"
#include "runtime/message_loop.h"
#include "runtime/startup_trace.h"
#include "setup/setup_application.h"
#include "setup/single_setup.h"
#include "skin/core/toolkit.h"
#include "skin/window/frame_presented.h"

namespace {

// The alpha levels of the install button's fade (5, 10, ... 255) that frames
// of the setup window have shown, each counted once.
class FadeLevelsShown {
public:
    void Note(const lirvo::ImageButton& button) {
        // The fade's last frame is presented before the fade is wound up;
        // after it the button stands at full strength.
        const std::int32_t alpha = button.IsFading() ? button.FadeAlpha() : 255;
        if (alpha > 0 && alpha <= 255) shown_.set(static_cast<std::size_t>(alpha));
    }
    std::int64_t Count() const { return static_cast<std::int64_t>(shown_.count()); }

private:
    std::bitset<256> shown_;
};

// The start is traced up to the first frame of the zoom and on to the frame
// that shows the welcome page whole: the zoom over and the install button,
// built while the zoom runs, faded in. The zoom's frames take in what the
// button drew since the last one, so they show its levels too.
void NoteStartupFrame(HWND window) {
    namespace runtime = lirvo::runtime;
    runtime::FinishStartupTrace();
    lirvo::setup::SetupState& state = lirvo::setup::Setup().State();
    if (window != state.setupWindow.GetHandle()) return;
    const lirvo::ImageButton& install = state.buttons[1];
    static FadeLevelsShown fadeLevels;
    if (install.IsAttached()) fadeLevels.Note(install);
    if (state.setupWindow.IsAnimating()) return;
    static bool zoomEnded = false;
    if (!zoomEnded) runtime::MarkStartupStep("zoom-ended");
    zoomEnded = true;
    if (!install.IsAttached()) return;
    if (!install.IsFading() || install.FadeAlpha() >= 255) {
        runtime::NoteStartupCount("fade-frames", fadeLevels.Count());
        runtime::CompleteStartupTrace();
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Before anything can load a library: setup runs elevated from a folder
    // the user can write.
    lirvo::RestrictLibrarySearchToSystem();
    namespace runtime = lirvo::runtime;
    runtime::MarkStartupStep("entry");
    // Held until the process ends, however it ends.
    const lirvo::setup::SingleSetup single;
    if (!single.First()) {
        lirvo::setup::SingleSetup::ShowRunningSetup();
        return 0;
    }
    if (runtime::StartupTraceEnabled()) lirvo::SetFramePresentedHook(NoteStartupFrame);
    runtime::ProcessSteps steps;
    steps.constructGlobals = [] { lirvo::setup::Setup(); };
    steps.toolkitStartup = [] {
        runtime::MarkStartupStep("globals");
        lirvo::ToolkitStartup(lirvo::BuiltinSkinData());
        runtime::MarkStartupStep("toolkit");
    };
    steps.initialise = [] {};
    steps.start = [] {
        lirvo::setup::Setup().Start();
        runtime::MarkStartupStep("welcome-page");
    };
    return runtime::StartProcess(steps);
}
