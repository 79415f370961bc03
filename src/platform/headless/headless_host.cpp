#include "platform/headless/headless_host.h"

#include <zlib.h>

#include <algorithm>
#include <thread>

#include "platform/headless/png_writer.h"
#include "platform/log.h"

namespace platform {

HeadlessHost::HeadlessHost(bool ownClock) {
    if (ownClock) {
        m_Clock = std::make_unique<VirtualClock>();
        SetClock(m_Clock.get());
    }
}

HeadlessHost::~HeadlessHost() {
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
    return windows.empty() ? nullptr : windows.front();
}

// --- Input ------------------------------------------------------------------------------------

bool HeadlessHost::LoadInputScript(const std::string& path) {
    std::vector<ScheduledInput> inputs;
    if (!platform::LoadInputScript(path, inputs)) return false;
    AddInput(inputs);
    return true;
}

void HeadlessHost::AddInput(const std::vector<ScheduledInput>& inputs) {
    std::lock_guard lock(m_InputMutex);
    m_Pending.insert(m_Pending.end(), inputs.begin(), inputs.end());
    std::stable_sort(
        m_Pending.begin(), m_Pending.end(),
        [](const ScheduledInput& a, const ScheduledInput& b) { return a.frame < b.frame; });
}

void HeadlessHost::Inject(uint64_t frame, const InputEvent& event) {
    AddInput({{frame, event}});
}

bool HeadlessHost::HasPendingInput() const {
    std::lock_guard lock(m_InputMutex);
    return !m_Pending.empty();
}

void HeadlessHost::_PollEvents() {
    const uint64_t frame = m_Frame;
    std::vector<ScheduledInput> due;
    {
        std::lock_guard lock(m_InputMutex);
        auto end =
            std::find_if(m_Pending.begin(), m_Pending.end(),
                         [frame](const ScheduledInput& input) { return input.frame > frame; });
        due.assign(m_Pending.begin(), end);
        m_Pending.erase(m_Pending.begin(), end);
    }
    for (const ScheduledInput& input : due) _Deliver(input.event);
    m_Frame = frame + 1;
}

void HeadlessHost::_Deliver(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    HostWindow* window = GetMainWindow();
    switch (event.kind) {
        case Kind::MessageBoxAnswer:
            QueueMessageBoxAnswer(event.value != 0);
            return;
        case Kind::Screenshot:
            SaveScreenshot(event.path);
            return;
        case Kind::KeyDown:
            _KeyEvent(event.key, true);
            return;
        case Kind::KeyUp:
            _KeyEvent(event.key, false);
            return;
        case Kind::Compose:
        case Kind::Text:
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
    if (!window) {
        KLOG_DEBUG("input at frame %llu dropped, there is no window",
                   static_cast<unsigned long long>(m_Frame.load()));
        return;
    }
    const POINT point{event.x, event.y};
    switch (event.kind) {
        case Kind::Move:
            _MouseMoveEvent(window, point);
            break;
        case Kind::ButtonDown:
        case Kind::ButtonUp:
            _MouseButtonEvent(window, MouseButton(event.button), event.kind == Kind::ButtonDown,
                              point);
            break;
        case Kind::Wheel:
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
    return HostBase::Present(window, frame, rects, count);
}

std::vector<uint8_t> HeadlessHost::GetFrameRgb(SIZE* size) {
    HostWindow* window = GetMainWindow();
    if (size) *size = SIZE{};
    if (!window) return {};
    const int32_t width = window->clientWidth, height = window->clientHeight;
    std::vector<uint32_t> strip;
    if (window->stripShown)
        strip = RenderCaptionStrip(width, window->style, window->title, window->stripHover,
                                   window->stripPressed);
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const size_t index = size_t(y) * size_t(width) + size_t(x);
            const uint32_t pixel =
                y < kCaptionStripHeight && !strip.empty() ? strip[index] : window->contents[index];
            rgb[index * 3] = uint8_t(pixel >> 16);
            rgb[index * 3 + 1] = uint8_t(pixel >> 8);
            rgb[index * 3 + 2] = uint8_t(pixel);
        }
    }
    if (size) *size = SIZE{width, height};
    return rgb;
}

uint32_t HeadlessHost::GetFrameCrc() {
    const std::vector<uint8_t> rgb = GetFrameRgb();
    return uint32_t(crc32(crc32(0, nullptr, 0), rgb.data(), uInt(rgb.size())));
}

bool HeadlessHost::SaveScreenshot(const std::string& path) {
    SIZE size;
    std::vector<uint8_t> rgb = GetFrameRgb(&size);
    if (rgb.empty()) {
        KLOG_ERROR("no window to capture for %s", path.c_str());
        return false;
    }
    return WritePngRgb(path, rgb, size.cx, size.cy);
}

// --- Message boxes ----------------------------------------------------------------------------

void HeadlessHost::SetMessageBoxPolicy(MessageBoxPolicy policy) {
    std::lock_guard lock(m_BoxMutex);
    m_Policy = policy;
}

void HeadlessHost::QueueMessageBoxAnswer(bool yes) {
    std::lock_guard lock(m_BoxMutex);
    m_Answers.push_back(yes);
}

std::vector<HeadlessHost::MessageBoxRecord> HeadlessHost::GetMessageBoxes() const {
    std::lock_guard lock(m_BoxMutex);
    return m_Boxes;
}

int HeadlessHost::_ShowMessageBox(HostWindow*, std::string_view sjisText,
                                  std::string_view sjisCaption, uint32_t type) {
    std::lock_guard lock(m_BoxMutex);
    const bool hasChoice = (type & 0xF) == MB_YESNO || (type & 0xF) == MB_OKCANCEL;
    bool yes = m_Policy == MessageBoxPolicy::AlwaysYes;
    if (m_Policy == MessageBoxPolicy::Script && hasChoice) {
        if (!m_Answers.empty()) {
            yes = m_Answers.front();
            m_Answers.erase(m_Answers.begin());
        } else {
            LogSjis(LogLevel::Warning,
                    "HeadlessHost::MessageBox() no answer queued, answering no: ", sjisText);
        }
    }
    int answer;
    switch (type & 0xF) {
        case MB_YESNO:
            answer = yes ? IDYES : IDNO;
            break;
        case MB_OKCANCEL:
            answer = yes ? IDOK : IDCANCEL;
            break;
        default:
            answer = IDOK;
            break;
    }
    m_Boxes.push_back(MessageBoxRecord{std::string(sjisText), std::string(sjisCaption), type,
                                       answer, m_Frame ? m_Frame - 1 : 0});
    return answer;
}

}  // namespace platform
