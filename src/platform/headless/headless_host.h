// The headless host: no display. Windows are off-screen pixel buffers that keep what was
// last presented; input comes from an input script or from the test API, scheduled by
// frame; message boxes are answered by a policy; time runs on a virtual clock owned here,
// driven by the window thread from the moment it creates a window, so a run repeats
// exactly.
//
// Frames: the N-th call of PumpMessages (counting from 0) is frame N. It first delivers the
// input scheduled for frames up to N (in frame order, then in the order given), then
// dispatches the queued messages. The game pumps once per frame.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/input_schedule.h"
#include "platform/headless/input_script.h"
#include "platform/headless/message_box_answers.h"
#include "platform/host_base.h"
#include "platform/virtual_clock.h"

namespace platform {

class HeadlessHost final : public HostBase {
public:
    // Script answers with what "msgbox" lines or QueueMessageBoxAnswer queued.
    using MessageBoxPolicy = MessageBoxAnswers::Policy;
    using MessageBoxRecord = MessageBoxAnswers::Record;

    // With ownClock, the host makes a virtual clock the process clock for its lifetime:
    // build it before any engine thread starts and destroy it after they have all ended.
    explicit HeadlessHost(bool ownClock = true);
    ~HeadlessHost() override;

    VirtualClock* GetVirtualClock() { return m_Clock.get(); }

    // --- Input ---
    [[nodiscard]] bool LoadInputScript(const std::string& path);
    void AddInput(const std::vector<ScheduledInput>& inputs);
    void Inject(uint64_t frame, const InputEvent& event);
    // Where scripted pad events go (the program's virtual pad); without one they are dropped
    // with a log line.
    void SetPadSink(std::function<void(const InputEvent&)> sink) { m_PadSink = std::move(sink); }
    // The number of the next frame (= pumps so far).
    uint64_t GetFrame() const { return m_Frame; }
    // True while scheduled input is left to deliver.
    bool HasPendingInput() const { return !m_Input.IsEmpty(); }

    // --- Output ---
    // The main (first) window's pixels as it shows them (caption strip included), 24-bit
    // R, G, B bytes, rows top-down without padding. Empty without a window.
    std::vector<uint8_t> GetFrameRgb(SIZE* size = nullptr);
    // CRC-32 (zlib's) of GetFrameRgb: what end-to-end tests compare frames by.
    uint32_t GetFrameCrc();
    // Writes GetFrameRgb as a PNG file; false (with a log line) on failure.
    bool SaveScreenshot(const std::string& path);
    // Present calls so far.
    uint64_t GetPresentCount() const { return m_PresentCount; }
    WindowHandle GetMainWindow();

    // --- Waiting for input ---
    // Lets the game sleep through several frames while its picture stands still, as on a
    // desktop. Off by default: a burst shows only its last frame, so what a run shows at a
    // given frame would differ from a run without bursts. A wait ends at once when input is
    // due at the next pump, as a desktop event ends it.
    void SetWaitsForInput(bool waits) { m_WaitsForInput = waits; }
    // WaitForInput calls so far.
    uint64_t GetInputWaits() const { return m_InputWaits; }
    bool CanWaitForInput() override { return m_WaitsForInput; }
    bool WaitForInput(uint32_t milliseconds) override;

    // --- Message boxes ---
    void SetMessageBoxPolicy(MessageBoxPolicy policy) { m_Boxes.SetPolicy(policy); }
    void QueueMessageBoxAnswer(bool yes) { m_Boxes.Queue(yes); }
    std::vector<MessageBoxRecord> GetMessageBoxes() const { return m_Boxes.GetRecords(); }

    bool Present(WindowHandle window, const FrameView& frame, const RECT* rects,
                 size_t count) override;

private:
    bool _OnCreated(HostWindow& window) override;
    void _PollEvents() override;
    int _ShowMessageBox(HostWindow* owner, std::string_view sjisText, std::string_view sjisCaption,
                        uint32_t type) override;
    void _Deliver(const InputEvent& event);

    std::unique_ptr<VirtualClock> m_Clock;
    InputSchedule m_Input;
    std::atomic<uint64_t> m_Frame{0};
    std::atomic<uint64_t> m_PresentCount{0};
    std::atomic<bool> m_WaitsForInput{false};
    std::atomic<uint64_t> m_InputWaits{0};
    MessageBoxAnswers m_Boxes;
    std::function<void(const InputEvent&)> m_PadSink;
};

}  // namespace platform
