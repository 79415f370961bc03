// Scripted input for the headless host: one event per line, "FRAME EVENT ARGS", '#' starts
// a comment (docs/input-script.md describes the format). Frame N is the host's N-th message
// pump, counted from 0; the game pumps once per frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct InputEvent {
    enum class Kind {
        Move,        // x, y
        ButtonDown,  // button, x, y
        ButtonUp,    // button, x, y
        KeyDown,     // key
        KeyUp,       // key
        Wheel,       // value: notches, positive toward the user
        Activate,    // value: 1 active, 0 inactive
        Close,
        MessageBoxAnswer,  // value: 1 yes, 0 no
        Screenshot,        // path
        Compose,           // text: the IME shows this text as being composed
        Text,              // text: typed and confirmed through the IME
        Resize,            // x, y: the player resized the window to this size
        Pad,               // text: "attach", "detach" or a pad control's name; value
    };
    enum Button { kLeft = 0, kRight = 1, kMiddle = 2 };

    Kind kind = Kind::Move;
    int button = kLeft;
    int32_t x = 0;
    int32_t y = 0;
    uint32_t key = 0;
    int32_t value = 0;
    bool output = false;  // x, y are pixels of the resized window, not of the client area
    std::string path;
    std::string text;  // Shift-JIS

    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

struct ScheduledInput {
    uint64_t frame = 0;
    InputEvent event;

    friend bool operator==(const ScheduledInput&, const ScheduledInput&) = default;
};

// Parses a whole script. "click" and "key" give two events (the release one frame later).
// Each bad line is reported in the log with its line number ("input script line 3: ..."),
// also appended to `errors` when given, and skipped.
std::vector<ScheduledInput> ParseInputScript(std::string_view text,
                                             std::vector<std::string>* errors = nullptr);

// Reads and parses a script file; false (with a log line) when the file cannot be read.
[[nodiscard]] bool LoadInputScript(const std::string& path, std::vector<ScheduledInput>& inputs,
                                   std::vector<std::string>* errors = nullptr);

}  // namespace platform
