// Headless input scripts: any text parses without a crash, and every event it yields is
// one the host can deliver.
#include "platform/headless/input_script.h"

#include <string_view>

#include "platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::SetLogLevel(platform::LogLevel::Error);  // bad lines are expected, quietly
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const platform::ScheduledInput& input : platform::ParseInputScript(text)) {
        const platform::InputEvent& event = input.event;
        if (event.x < -32768 || event.x > 32767 || event.y < -32768 || event.y > 32767)
            __builtin_trap();
        if (event.button < 0 || event.button > 2) __builtin_trap();
        if (event.kind == platform::InputEvent::Kind::Wheel &&
            (event.value == 0 || event.value < -273 || event.value > 273))
            __builtin_trap();
        if ((event.kind == platform::InputEvent::Kind::KeyDown ||
             event.kind == platform::InputEvent::Kind::KeyUp) &&
            (event.key == 0 || event.key > 254))
            __builtin_trap();
    }
    return 0;
}
