/*
 * The host counts message pumps as frames: each _PollEvents hands every scheduled input due at or
 * before the current frame to _Deliver, then advances the counter that WaitForInput, the message
 * box records and the log lines read. _Deliver handles the kinds that need no mouse position first
 * (message box answers, screenshots, pad, keys, IME text), then sends mouse, resize, activation
 * and close events to the main window. Output runs the other way: Present counts calls and marks
 * the first frame on screen, and GetFrameRgb turns the main window's composed pixels into RGB
 * bytes that GetFrameCrc hashes and SaveScreenshot saves as PNG.
 */
#include "platform/headless/headless_host.h"

#include <zlib.h>

#include <algorithm>
#include <thread>

#include "platform/first_frame.h"
#include "platform/headless/png_writer.h"
#include "platform/log.h"

namespace platform {

HeadlessHost::HeadlessHost(bool ownClock) {
    // With ownClock false the host installs no clock and m_Clock stays null, so _OnCreated names
    // no driver thread and the destructor leaves the process clock alone.
    if (ownClock) {
        m_Clock = std::make_unique<VirtualClock>();
        SetClock(m_Clock.get());
    }
}

HeadlessHost::~HeadlessHost() {
    // Windows are released while the owned clock is still the process clock; only then is the
    // clock uninstalled.
    _ReleaseWindows();
    if (m_Clock) SetClock(nullptr);
}

bool HeadlessHost::_OnCreated(HostWindow&) {
    // From now on the window thread's frame sleeps move time.
    if (m_Clock) m_Clock->SetDriverThread(std::this_thread::get_id());
    return true;
}

WindowHandle HeadlessHost::GetMainWindow() {
    auto windows = _Windows();
    // The first window is the main one; null when no window exists yet.
    return windows.empty() ? nullptr : windows.front();
}

// --- Input ------------------------------------------------------------------------------------

bool HeadlessHost::LoadInputScript(const std::string& path) {
    std::vector<ScheduledInput> inputs;
    // An unreadable file adds nothing. A readable file with bad lines still adds its good lines
    // and returns true, because the parser skips bad lines.
    if (!platform::LoadInputScript(path, inputs)) return false;
    AddInput(inputs);
    return true;
}

void HeadlessHost::AddInput(const std::vector<ScheduledInput>& inputs) {
    m_Input.Add(inputs);
}

void HeadlessHost::Inject(uint64_t frame, const InputEvent& event) {
    // The schedule re-sorts on every add, so injecting frame 5 after frame 10 still delivers frame
    // 5 first; events for the same frame keep the order they were added in.
    AddInput({{frame, event}});
}

bool HeadlessHost::WaitForInput(uint32_t milliseconds) {
    // Counted even when the wait ends at once.
    ++m_InputWaits;
    // m_Frame is the number of the next pump, so input due there ends the wait without sleeping.
    if (m_Input.HasDue(m_Frame)) return true;
    return HostBase::WaitForInput(milliseconds);  // a sleep on the (virtual) clock
}

void HeadlessHost::_PollEvents() {
    // The frame is read once, so TakeDue and every delivery in this pump use one cutoff. Log lines
    // written during delivery still show this frame, because the counter moves only afterwards.
    // Example: pump 0 delivers the input for frame 0, then m_Frame becomes 1.
    const uint64_t frame = m_Frame;
    for (const ScheduledInput& input : m_Input.TakeDue(frame)) _Deliver(input.event);
    m_Frame = frame + 1;
}

void HeadlessHost::_Deliver(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    HostWindow* window = GetMainWindow();
    switch (event.kind) {
        // This only queues the answer; the next box that offers a choice takes it.
        case Kind::MessageBoxAnswer:
            QueueMessageBoxAnswer(event.value != 0);
            return;
        case Kind::Screenshot:
            SaveScreenshot(event.path);
            return;
        case Kind::Pad:
            if (m_PadSink)
                m_PadSink(event);
            else
                KLOG_WARN("pad input at frame %llu dropped: no pad is set up",
                          static_cast<unsigned long long>(m_Frame.load()));
            return;
        case Kind::KeyDown:
            _KeyEvent(event.key, true);
            return;
        case Kind::KeyUp:
            _KeyEvent(event.key, false);
            return;
        case Kind::Compose:
        case Kind::Text:
            // Both kinds need the main window's IME to be open; otherwise the text is dropped with
            // a warning.
            if (!window || !IsImeOpen(window)) {
                KLOG_WARN("text typed at frame %llu is lost: the IME is closed",
                          static_cast<unsigned long long>(m_Frame.load()));
            } else if (event.kind == Kind::Text) {
                _ResultEvent(event.text);
            } else {
                _CompositionEvent(event.text, int32_t(event.text.size()));  // caret at the end
            }
            return;
        default:
            break;
    }
    // All remaining kinds act on the main window.
    if (!window) {
        KLOG_DEBUG("input at frame %llu dropped, there is no window",
                   static_cast<unsigned long long>(m_Frame.load()));
        return;
    }
    // With output set, x and y are pixels of the resized window and are mapped to client
    // coordinates first.
    const POINT point =
        event.output ? _OutputToClient(*window, POINT{event.x, event.y}) : POINT{event.x, event.y};
    switch (event.kind) {
        case Kind::Resize:
            // Resize only sets the window's output size here; no message is posted.
            window->output = SIZE{event.x, event.y};
            break;
        case Kind::Move:
            _MouseMoveEvent(window, point);
            break;
        case Kind::ButtonDown:
        case Kind::ButtonUp:
            _MouseButtonEvent(window, MouseButton(event.button), event.kind == Kind::ButtonDown,
                              point);
            break;
        case Kind::Wheel:
            // Script notches count positive toward the user, while the delta sign is flipped: 2
            // notches give -240 with the usual WHEEL_DELTA of 120.
            _MouseWheelEvent(window, -event.value * WHEEL_DELTA);
            break;
        case Kind::Activate:
            // Coming back to a minimised window goes through the restore command, as a click
            // on its taskbar button does.
            if (event.value && window->minimized)
                _Post(window, WM_SYSCOMMAND, SC_RESTORE, 0);
            else
                _ActivateEvent(window, event.value != 0);
            break;
        case Kind::Close:
            _CloseEvent(window);
            break;
        default:
            break;
    }
}

// --- Output -----------------------------------------------------------------------------------

bool HeadlessHost::Present(WindowHandle window, const FrameView& frame, const RECT* rects,
                           size_t count) {
    ++m_PresentCount;
    // Counted even when the base Present fails.
    if (!HostBase::Present(window, frame, rects, count)) return false;
    // Noted only after a successful present.
    NoteFirstFrameOnScreen();
    return true;
}

std::vector<uint8_t> HeadlessHost::GetFrameRgb(SIZE* size) {
    HostWindow* window = GetMainWindow();
    // Zeroed first, so a caller sees 0 x 0 whenever the result is empty.
    if (size) *size = SIZE{};
    if (!window) return {};
    const std::vector<uint32_t> pixels = window->ComposedPixels();
    std::vector<uint8_t> rgb = PixelsToRgb(pixels);
    if (size) *size = window->ClientSize();
    return rgb;
}

uint32_t HeadlessHost::GetFrameCrc() {
    const std::vector<uint8_t> rgb = GetFrameRgb();
    // crc32(0, nullptr, 0) gives zlib's starting value; the CRC covers exactly the RGB bytes, so
    // equal pictures of equal size give equal values.
    return uint32_t(crc32(crc32(0, nullptr, 0), rgb.data(), uInt(rgb.size())));
}

bool HeadlessHost::SaveScreenshot(const std::string& path) {
    SIZE size;
    std::vector<uint8_t> rgb = GetFrameRgb(&size);
    // Empty means there was no window or it had no pixels; nothing is written then.
    if (rgb.empty()) {
        KLOG_ERROR("no window to capture for %s", path.c_str());
        return false;
    }
    return WritePngRgb(path, rgb, size.cx, size.cy);
}

// --- Message boxes ----------------------------------------------------------------------------

int HeadlessHost::_ShowMessageBox(HostWindow*, std::string_view sjisText,
                                  std::string_view sjisCaption, uint32_t type) {
    // Boxes are shown while a pump dispatches, after _PollEvents has already advanced the counter,
    // so the showing frame is m_Frame - 1. Example: a box during pump 3 sees m_Frame 4 and is
    // recorded as frame 3. Before any pump the frame is 0.
    return m_Boxes.Answer(sjisText, sjisCaption, type, m_Frame ? m_Frame - 1 : 0);
}

}  // namespace platform
