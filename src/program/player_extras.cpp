/*
 * Wraps another game observer with player features and passes every callback on to m_Next, so the
 * rest of the chain still runs. At each frame's end it saves the window's full-screen state to the
 * settings, writes a screenshot on F12 or Print Screen, polls the gamepad and maps it onto the
 * scene's pointer targets, and toggles reading aloud on V. Shown messages and focused labels go to
 * the reader first. A pad exists only when the settings enable it. On a headless host, the host's
 * pad sink drives that pad, and the destructor removes the sink again.
 */
#include "program/player_extras.h"

#include "game/game.h"
#include "platform/file_system.h"
#include "platform/host.h"
#include "platform/log.h"
#include "platform/text/encoding.h"
#include "platform/virtual_keys.h"
#include "program/program_host.h"
#include "scene/pointer_targets.h"

namespace {
constexpr uint32_t kNoticeMilliseconds = 2000;
}

CPlayerExtras::CPlayerExtras(CProgramHost& host, CPlayerSettings& settings, IGameObserver& next)
    : m_Host(host), m_Settings(settings), m_Next(next), m_Reader(host.Mixer(), settings) {
    // With the setting off, m_Pad stays null, so OnFrameEnded never polls and NeedsEveryFrame
    // depends on m_Next alone.
    if (!m_Settings.Get().gamepad) return;
    m_Pad = std::make_unique<platform::SdlGamepad>(m_Host.Headless() != nullptr);
    // Input scripts drive a virtual pad through SDL, as a real one would arrive.
    if (platform::HeadlessHost* headless = m_Host.Headless())
        headless->SetPadSink([pad = m_Pad.get()](const platform::InputEvent& event) {
            // "attach" and "detach" plug the virtual pad in and out; any other text is handed with
            // its value to SetVirtual.
            if (event.text == "attach")
                pad->AttachVirtual();
            else if (event.text == "detach")
                pad->DetachVirtual();
            else
                pad->SetVirtual(event.text, event.value);
        });
}

CPlayerExtras::~CPlayerExtras() {
    // The sink holds a raw pointer to the pad, and m_Pad is still alive here, so the host stops
    // calling it before the pad is destroyed.
    if (platform::HeadlessHost* headless = m_Host.Headless()) headless->SetPadSink(nullptr);
}

void CPlayerExtras::OnGameStarted(CGame& game) {
    m_Next.OnGameStarted(game);
    // Full screen when either the game's setting or the player's file asks for it; from
    // then on both follow the window.
    platform::Host& host = platform::GetHost();
    // Switches only when the window is not already full screen, so a window in that state is not
    // set again.
    if (m_Settings.Get().fullScreen && !host.IsFullScreen(game.GetHWnd()))
        game.SetDisplayMode(host.GetDesktopBitsPerPixel());
}

void CPlayerExtras::OnFrameEnded(CGame& game) {
    ++m_Frames;
    // Runs before the keys are read, so a switch the player made this frame is stored at once.
    _TrackFullScreen(game);
    CKeyboardInput& keys = game.GetKeyboard();
    if (keys.IsPressed(VK_F12) || keys.IsPressed(VK_SNAPSHOT)) _TakeScreenshot(game);
    // The d-pad goes between the buttons this frame offered.
    if (m_Pad) {
        const platform::GamepadState pad = m_Pad->Poll();
        // Kept for NeedsEveryFrame: a connected pad asks for every frame to be run.
        m_PadConnected = pad.connected;
        m_PadMapper.Apply(m_Host.Base(), pad, &CPointerTargets::GetInstance());
    }
    // V (without Alt or Control, which belong to the desktop and to skipping).
    if (keys.IsPressed('V') && !keys.IsDown(VK_MENU) && !keys.IsDown(VK_CONTROL))
        m_Host.Base().ShowNotice(game.GetHWnd(), m_Reader.Toggle(), kNoticeMilliseconds);
    m_Next.OnFrameEnded(game);
}

bool CPlayerExtras::NeedsEveryFrame() {
    return m_PadConnected || m_Next.NeedsEveryFrame();
}

void CPlayerExtras::OnGameEnding(CGame& game) {
    m_Next.OnGameEnding(game);
}

void CPlayerExtras::OnMessageShown(CGame& game, const std::string& name, const std::string& text) {
    if (m_Reader.Read(name, text))
        KLOG_INFO("frame %llu: reading the message aloud",
                  static_cast<unsigned long long>(m_Frames));
    m_Next.OnMessageShown(game, name, text);
}

void CPlayerExtras::OnFocusChanged(CGame& game, const std::string& label) {
    if (m_Reader.ReadLabel(label))
        KLOG_INFO("frame %llu: reading a label aloud", static_cast<unsigned long long>(m_Frames));
    m_Next.OnFocusChanged(game, label);
}

void CPlayerExtras::_TakeScreenshot(CGame& game) {
    platform::HostBase& host = m_Host.Base();
    std::vector<uint32_t> pixels;
    SIZE size;
    // If the capture fails, nothing is queued and no notice is shown.
    if (!host.GetClientPixels(game.GetHWnd(), pixels, size)) return;
    // The writer and its worker thread are made at the first screenshot, so the folder is chosen
    // only once per run.
    if (!m_Screenshots)
        m_Screenshots = std::make_unique<CScreenshotWriter>(
            CScreenshotWriter::ChooseFolder(platform::GetSaveFolder()));
    // Write only queues the frame and returns the chosen path, so the notice and log line below
    // come before the file exists, even if writing it later fails.
    const std::string path = m_Screenshots->Write(std::move(pixels), size.cx, size.cy);
    // Static, so the text is converted to Shift-JIS only once, at the first screenshot.
    static const std::string notice = platform::Utf8ToSjis("スクリーンショットを保存しました");
    host.ShowNotice(game.GetHWnd(), notice, kNoticeMilliseconds);
    KLOG_INFO("screenshot to %s", path.c_str());
}

void CPlayerExtras::_TrackFullScreen(CGame& game) {
    platform::Host& host = platform::GetHost();
    const WindowHandle window = game.GetHWnd();
    // A minimised full screen goes back to a window only for the time being.
    if (!host.IsWindow(window) || host.IsMinimized(window)) return;
    const int fullScreen = host.IsFullScreen(window) ? 1 : 0;
    // Writes only on a change, so the settings file is not rewritten every frame.
    if (fullScreen != m_Settings.Get().fullScreen)
        (void)m_Settings.Set(&SPlayerSettings::fullScreen, fullScreen);  // a failure is logged
}
