#include "setup/setup_application.h"

#include <cmath>

#include "resources/setup_data.h"
#include "runtime/files.h"
#include "runtime/process.h"
#include "runtime/shell.h"
#include "runtime/startup_trace.h"
#include "runtime/text_ops.h"
#include "setup/byte_size.h"
#include "setup/install_folder.h"
#include "setup/install_recovery.h"
#include "setup/page_keyboard.h"
#include "skin/core/shared_routines.h"

namespace lirvo::setup {
namespace {

constexpr std::int32_t kWindowsFolder = 9;
constexpr std::int32_t kLeftButtonReleased = 3;
constexpr std::int32_t kProgressPeriod = 25;
constexpr std::int32_t kPanelHeight = 30;
constexpr char kProgressText[] = "安装中...";

ByteArray Bytes(std::span<const std::uint8_t> data) { return ByteArray(data.begin(), data.end()); }

}  // namespace

SetupApplication& Setup() {
    static SetupApplication* const application = new SetupApplication;  // lives until the process ends
    return *application;
}

// The startup form is made layered from the start, as the setup window it
// becomes is shown: made plain first, the system would set up a plain
// window's drawing and then set it up again.
SetupApplication::SetupApplication()
    : startupForm_(runtime::FormLayout{.title = std::string(kProductName) + " 安装", .width = 600, .height = 392,
                                       .style = WS_POPUP, .extendedStyle = WS_EX_LAYERED, .visible = false}),
      progressTimer_(startupForm_) {
    startupForm_.onCreated = [this](runtime::Form&) { OnStartupFormCreated(); };
    startupForm_.onCloseRequested = [this](runtime::Form&) { OnStartupFormClose(); };
    startupForm_.onMoved = [this](runtime::Form&) { OnStartupFormMoved(); };
    startupForm_.onSessionEnding = [this](runtime::Form&) { OnSessionEnding(); };
    progressTimer_.onTick = [this] { OnProgressTick(); };
}

void SetupApplication::Start() {
    // Before anything else: an installation an earlier run did not live to
    // finish is finished or taken back, so that this run starts from a
    // folder that is whole and the user's files under their own names.
    const RecoveryResult recovered = RecoverUnfinishedInstallation();
    if (!recovered.leftBehind.empty()) Tell(RecoveryMessage(recovered));
    runtime::LoadForm(startupForm_, nullptr, false);
}

Rect SetupApplication::Scaled(double x, double y, std::int32_t width, std::int32_t height) const {
    // Places computed from the window size are truncated toward zero.
    return MakeRect(static_cast<std::int32_t>(std::trunc(x)), static_cast<std::int32_t>(std::trunc(y)), width, height);
}

SkinControl::EventHandler SetupApplication::ClickHandler() {
    return [this](HWND host, ObjectHandle sender, std::int32_t event, EventParam, EventParam, EventParam, EventParam,
                  EventParam) { return OnSetupClick(host, sender, event); };
}

void SetupApplication::OnStartupFormCreated() {
    SetupState& s = state_;
    s.advertisingFolder = runtime::GetSpecialFolder(kWindowsFolder) + L"Installer\\advertising\\";
    ApplicationSkin().LoadFromBytes(Bytes(SkinData()));
    runtime::MarkStartupStep("skin");

    const HWND host = startupForm_.WindowHandle();
    s.setupWindow.Create({.existingWindow = host, .bounds = MakeRect(0, 0, 600, 392),
                          .backgroundImage = Bytes(WelcomeImage())});
    SkinWindow& window = s.setupWindow;
    runtime::MarkStartupStep("window");
    window.ShowEffect(kEffectZoom, 1);
    window.CloseEffect(kEffectZoom, 1);
    window.ResetIcon();
    window.Layered(true, false);
    window.Show(true);
    window.BringToFront();
    window.TopMost(true);

    runtime::MarkStartupStep("shown");
    const double width = window.GetWidth(), height = window.GetHeight();
    s.buttons[1].Create(window, Scaled(width / 2 - 100, height - 100, 200, 56), true, SkinImageBytes("安装按键"));
    s.buttons[1].SetEventHandler(ClickHandler());

    runtime::MarkStartupStep("install-button");
    // The panel wears the selection page's colour, which that page gives it:
    // its picture is decoded when it is shown, not for the welcome page.
    s.customInstallPanel.Create({.bounds = MakeRect(window.GetLeft(), window.GetBottom(), window.GetWidth(), kPanelHeight),
                                 .style = window_style::kToolWindow,
                                 .dragAnywhere = false});
    s.customInstallPanel.Show(false);
    s.customInstallPanel.TopMost(true);
    window.DragAnywhere(true);
    // Last: making the panel takes the keyboard focus from the window.
    PrepareWelcomeKeyboard(s);
}

void SetupApplication::OnStartupFormClose() {
    state_.customInstallPanel.Close();
    // The files are in: closing is an exit, and the finish page promised the
    // shortcuts on exit. Only the launch is left out.
    if (const std::optional<FinishResult> finished = FinishWithoutLaunch())
        if (!finished->leftBehind.empty()) Tell(LeftBehindMessage(finished->leftBehind));
}

std::optional<FinishResult> SetupApplication::FinishWithoutLaunch() {
    if (!filesInstalled_ || finished_) return std::nullopt;
    CopyOptionsFromCheckMarks();
    SetupOptions options = state_.options;
    options.launchAfterFinish = false;
    finished_ = true;
    return FinishInstallation(options, state_.advertisingFolder, installed_);
}

void SetupApplication::OnSessionEnding() {
    // Logging off on the install or finish page completes the installation
    // as closing does there; nobody is there to be told or asked, and what
    // could not be set right stays noted for the next run. Before the files
    // are in there is nothing to finish.
    FinishWithoutLaunch();
    if (endProcessAtSessionEnd) runtime::TerminateSelf(0);
}

void SetupApplication::OnStartupFormMoved() {
    const SkinWindow& window = state_.setupWindow;
    if (!state_.customInstallPanel.GetHandle()) return;
    state_.customInstallPanel.Move(window.GetLeft(), window.GetBottom(), window.GetWidth(), kPanelHeight);
}

void SetupApplication::CopyOptionsFromCheckMarks() {
    SetupOptions& options = state_.options;
    // Check marks not created yet read as not ticked.
    options.desktopShortcut = state_.checkMarks[1].Shown();
    options.startMenuGroup = state_.checkMarks[2].Shown();
    options.option3 = state_.checkMarks[3].Shown();
    options.option4 = state_.checkMarks[4].Shown();
    options.launchAfterFinish = state_.checkMarks[5].Shown();
}

std::int32_t SetupApplication::OnSetupClick(HWND, ObjectHandle sender, std::int32_t event) {
    if (event != kLeftButtonReleased || sender == 0) return 0;
    SetupState& s = state_;

    if (sender == s.buttons[1].Id()) {
        // Past the cross-fade, the page goes up once, with all its controls.
        const auto batch = s.setupWindow.BatchPresents();
        s.buttons[1].Detach();
        // The new background ends its cross-fade with the page repainted.
        s.setupWindow.SetBackground(Bytes(SelectionImage()));
        BuildSelectionPage();
    }
    if (sender == s.buttons[2].Id()) {
        // The dialog's folder is taken as it is, and checked with the typed
        // ones when 下一步 is clicked.
        const std::wstring path = runtime::BrowseForFolder(L"选择安装目录");
        if (!path.empty()) s.folderBox.SetTextW(MakeWideText(InstallFolderInside(path)));
    }
    for (std::size_t i = 1; i <= Numbered<ImageCheck>::Count(); ++i)
        if (sender == s.checkMarks[i].Id()) s.checkMarks[i].Shown(!s.checkMarks[i].Shown());
    CopyOptionsFromCheckMarks();

    if (sender == s.buttons[4].Id() && !filesInstalled_) {
        const std::optional<std::wstring> folder = ChosenFolder();
        if (!folder) return 0;  // told; the selection page stays
        s.options.installFolder = *folder;
        heldFrames_.emplace(s.setupWindow);
        s.freeSpaceLabel.SetText(FreeSpaceText(*folder));
        s.freeSpaceLabel.Refresh();
        const bool installed = InstallIntoChosenFolder();
        // Past the cross-fade, the install page goes up once, with its bar.
        if (installed) {
            LeaveSelectionPage();
            BuildInstallPage();
        }
        heldFrames_.reset();
        if (!installed) return 0;
    }
    if (sender == s.buttons[5].Id()) s.setupWindow.Close();
    if (sender == s.buttons[6].Id() && !finished_) {
        FinishSetup();
        runtime::TerminateSelf(0);
    }
    return 0;
}

std::optional<std::wstring> SetupApplication::ChosenFolder() {
    // The box holds UTF-16 text and the installation keeps it so: no code
    // page stands between the folder the user typed or picked and the one
    // written to, whatever the system's. The folder dialog's choice goes
    // through the box and so through the same checks.
    const std::wstring typed = state_.folderBox.GetTextW().ToWString();
    // A short name (C:\PROGRA~1) would pass for another folder: in the
    // association, in the checks below and in the uninstaller's comparisons.
    const std::wstring folder = runtime::LongFolderPath(WithTrailingBackslash(typed));
    const std::wstring windows = runtime::GetSpecialFolder(kWindowsFolder);
    FolderProblem problem = CheckInstallFolder(folder, windows);
    // A junction, a folder a volume is mounted in or a subst drive can lead
    // into the Windows folder under another name: the files would land where
    // the name check above refuses them.
    if (problem == FolderProblem::None &&
        IsSameFolderOrInside(runtime::FinalFolderPath(folder), runtime::FinalFolderPath(windows)))
        problem = FolderProblem::WindowsFolder;
    if (problem != FolderProblem::None) {
        Tell(FolderProblemMessage(problem, typed.empty() ? folder : typed));
        return std::nullopt;
    }
    return folder;
}

void SetupApplication::Tell(const std::wstring& message) {
    heldFrames_.reset();  // the dialog opens over the window as it now is
    if (tellUser) {
        tellUser(message);
        return;
    }
    const std::wstring caption(kSetupTitle);
    ::MessageBoxW(state_.setupWindow.GetHandle(), message.c_str(), caption.c_str(), MB_OK | MB_ICONWARNING);
}

bool SetupApplication::Ask(const std::wstring& question) {
    heldFrames_.reset();
    if (askUser) return askUser(question);
    const std::wstring caption(kSetupTitle);
    return ::MessageBoxW(state_.setupWindow.GetHandle(), question.c_str(), caption.c_str(),
                         MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

bool SetupApplication::InstallIntoChosenFolder() {
    const std::wstring& folder = state_.options.installFolder;
    const InstallResult result = InstallPayload(folder, Payload(), archives_[0],
                                                [&](const std::vector<std::wstring>& fileNames) {
                                                    return Ask(ReplaceQuestionText(folder, fileNames));
                                                });
    if (result.Succeeded()) {
        installed_ = result;
        filesInstalled_ = true;
        return true;
    }
    // The user said no: the page stays for another folder, nothing to tell.
    if (result.failure == InstallResult::Failure::Declined) return false;
    // Going on would show the finish page for a reader that is not there.
    Tell(InstallFailureMessage(folder, result));
    return false;
}

std::int32_t SetupApplication::OnCustomInstallClick(HWND, ObjectHandle, std::int32_t event) {
    if (event != kLeftButtonReleased) return 0;
    const bool shown = state_.customInstallToggle.Toggled();
    state_.customInstallPanel.Show(shown);
    state_.customInstallPanel.RepaintAndRefresh();
    return 0;
}

void SetupApplication::BuildSelectionPage() {
    SetupState& s = state_;
    SkinWindow& window = s.setupWindow;
    const double width = window.GetWidth(), height = window.GetHeight();
    // The window has the page's picture and the colour it sampled from it;
    // the custom-install panel, hidden until the toggle on this page shows
    // it, takes the same colour.
    s.customInstallPanel.SetBackgroundColourAtOnce(window.BackgroundColour());

    s.folderBox.Create(window, MakeRect(55, 165, 395, 40),
                       {.text = MakeWideText(kDefaultInstallFolder),
                        .textStyle = MakeTextStyle(513, "微软雅黑", 12, 0xFF000000u, 0u),
                        .selectionBackground = ColourToArgb(0xFF8800),
                        .selectionTextColour = ColourToArgb(0xFFFFFF),
                        .frameColour = ColourToArgb(0xFFFFFF),
                        .background = ColourToArgb(0xFFFFFF)});
    s.freeSpaceLabel.Create(window, MakeRect(235, 220, 100, 20), MakeWideText(FreeSpaceText(kDefaultInstallFolder)),
                            0, MakeTextStyle(1, std::nullopt, 11, 0xFFFFFFFFu, 0u));
    s.buttons[2].Create(window, MakeRect(455, 165, 100, 43), true, SkinImageBytes("选择页面更换目录按键"));
    s.buttons[2].SetEventHandler(ClickHandler());

    s.checkMarks[1].Create(window, MakeRect(55, 250, 17, 17));
    s.checkMarks[1].Shown(true);
    s.checkMarks[1].SetEventHandler(ClickHandler());
    for (std::size_t i : {2, 3}) {
        s.checkMarks[i].Create(window, i == 2 ? MakeRect(55, 290, 17, 17) : MakeRect(235, 250, 17, 17));
        s.checkMarks[i].SetEventHandler(ClickHandler());
        s.checkMarks[i].Shown(true);
    }

    s.buttons[3].Create(window, Scaled(width / 2, height - 50, 80, 34), true, SkinImageBytes("上一步"));
    s.buttons[3].Disabled(true);  // there is no way back
    s.buttons[4].Create(window, Scaled(width / 2 + 90, height - 50, 80, 34), true, SkinImageBytes("下一步"));
    s.buttons[4].SetEventHandler(ClickHandler());
    s.buttons[5].Create(window, Scaled(width / 2 + 180, height - 50, 80, 34), true, SkinImageBytes("取消"));
    s.buttons[5].SetEventHandler(ClickHandler());

    s.customInstallToggle.Create(window, Scaled(10, height - 30, 80, 20));
    s.customInstallToggle.SetEventHandler([this](HWND host, ObjectHandle sender, std::int32_t event, EventParam,
                                                 EventParam, EventParam, EventParam, EventParam) {
        return OnCustomInstallClick(host, sender, event);
    });
    window.RepaintAndRefresh();
    PrepareSelectionKeyboard(s);
}

void SetupApplication::LeaveSelectionPage() {
    SetupState& s = state_;
    s.folderBox.Detach();
    s.buttons[2].Detach();
    s.freeSpaceLabel.Detach();
    for (std::size_t i = 1; i <= 3; ++i) {
        s.checkMarks[i].Detach();
        s.buttons[i + 2].Detach();
    }
    // The cross-fade ends with the page repainted without them.
    s.setupWindow.SetBackground(Bytes(InstallImage()));
}

void SetupApplication::BuildInstallPage() {
    SetupState& s = state_;
    s.progressBar.Create(s.setupWindow, MakeRect(55, 170, 488, 37),
                         {.boundA = 100.0f,
                          .boundB = 1.0f,
                          .position = 0.0f,
                          .text = MakeWideText(kProgressText),
                          .type = ProgressBar::kHorizontal,
                          .style = ProgressBar::kLeftToRight,
                          .colour1 = MakeArgb(255, 132, 194, 37),
                          .colour2 = MakeArgb(255, 132, 194, 37),
                          .background = ColourToArgb(0xFFFFFF),
                          .border = ColourToArgb(0xFFFFFF)});
    // The bar drew itself onto the page; nothing else changed.
    s.setupWindow.Refresh(true);
    s.customInstallToggle.Visible(false);
    s.customInstallToggle.Toggled(false);
    s.customInstallPanel.Show(false);
    PrepareInstallKeyboard(s);
    runtime::SetTimerPeriod(startupForm_, progressTimer_, kProgressPeriod);
}

void SetupApplication::OnProgressTick() {
    SetupState& s = state_;
    const auto position = static_cast<std::int32_t>(s.progressBar.Position());
    s.progressBar.Position(position + 1, false);
    const auto now = static_cast<std::int32_t>(s.progressBar.Position());
    s.progressBar.SetText(kProgressText + runtime::ToText(now) + "%");
    if (now != 100) return;

    const auto batch = s.setupWindow.BatchPresents();
    s.progressBar.Detach();
    runtime::SetTimerPeriod(startupForm_, progressTimer_, 0);
    s.customInstallToggle.Visible(true);
    s.customInstallPanel.Show(false);
    SkinWindow& window = s.setupWindow;
    // The third check mark only when this program carries the reader's own
    // name; otherwise an empty list takes its place.
    if (runtime::OwnFileName() == kReaderFileName) {
        s.checkMarks[6].Create(window, MakeRect(55, 215, 17, 17));
        s.checkMarks[6].SetEventHandler(ClickHandler());
        s.checkMarks[6].Shown(true);
    } else {
        s.finishList.Create(window, MakeRect(80, 215, 250, 30),
                            {.lineColour = MakeArgb(255, 0, 139, 205),
                             .fillColour = 0,
                             .thirdColour = 0,
                             .itemExtent = 0,
                             .secondExtent = 0,
                             .visible = true,
                             .disabled = true});
    }
    window.SetBackground(Bytes(FinishImage()));
    s.checkMarks[4].Create(window, MakeRect(55, 145, 17, 17));
    s.checkMarks[4].Shown(true);
    s.checkMarks[4].SetEventHandler(ClickHandler());
    s.checkMarks[5].Create(window, MakeRect(55, 180, 17, 17));
    s.checkMarks[5].SetEventHandler(ClickHandler());
    s.checkMarks[5].Shown(true);
    const double width = window.GetWidth(), height = window.GetHeight();
    s.buttons[6].Create(window, Scaled(width / 2 + 180, height - 50, 80, 34), true, SkinImageBytes("完成按键"));
    s.buttons[6].SetEventHandler(ClickHandler());
    window.RepaintAndRefresh();
    PrepareFinishKeyboard(s);
}

void SetupApplication::FinishSetup() {
    finished_ = true;
    state_.customInstallPanel.Show(false);
    const FinishResult finished = FinishInstallation(state_.options, state_.advertisingFolder, installed_);
    if (finished.launch == LaunchRoute::LeftToUser) Tell(ReaderLeftToUserMessage(state_.options));
    if (!finished.leftBehind.empty()) Tell(LeftBehindMessage(finished.leftBehind));
}

}  // namespace lirvo::setup
