/*
 * Checks that ParseInputScript turns a text script into frame-stamped input events, and that
 * LoadInputScript reports a file it cannot open. Each line starts with a frame number and an event
 * word, and a # comment ends the line early. The click and key words expand into a down event on
 * that frame and an up event on the next frame. A bad line goes into the error list with its line
 * number and is skipped, and parsing carries on with the following lines.
 */
#include "platform/headless/input_script.h"

#include <gtest/gtest.h>

#include "platform/virtual_keys.h"

namespace {

using platform::InputEvent;
using platform::ParseInputScript;
using platform::ScheduledInput;
using Kind = InputEvent::Kind;

// Builds one expected entry; because the events are written with designated initializers, any
// field left out keeps InputEvent's default.
ScheduledInput At(uint64_t frame, InputEvent event) {
    return ScheduledInput{frame, event};
}

// Each case pairs one script line with its full expected output, which may hold zero, one or two
// events. For example, "9 click 100 200" gives ButtonDown at frame 9 and ButtonUp at frame 10,
// both at the same position.
TEST(InputScript, EachEventKind) {
    struct Case {
        const char* line;
        std::vector<ScheduledInput> expected;
    };
    // Keys may be written as decimal or hex numbers, as VK_ names in either case, as bare names,
    // as letters or as function keys. For example, "3 keydown F5" must give VK_F1 + 4, and the
    // letter a gives 'A'.
    const Case cases[] = {
        {"5 move 10 -20", {At(5, {.kind = Kind::Move, .x = 10, .y = -20})}},
        {"0 down right 1 2",
         {At(0, {.kind = Kind::ButtonDown, .button = InputEvent::kRight, .x = 1, .y = 2})}},
        {"7 up middle 3 4",
         {At(7, {.kind = Kind::ButtonUp, .button = InputEvent::kMiddle, .x = 3, .y = 4})}},
        {"9 click 100 200",
         {At(9, {.kind = Kind::ButtonDown, .x = 100, .y = 200}),
          At(10, {.kind = Kind::ButtonUp, .x = 100, .y = 200})}},
        {"1 keydown 13", {At(1, {.kind = Kind::KeyDown, .key = VK_RETURN})}},
        {"1 keyup vk_escape", {At(1, {.kind = Kind::KeyUp, .key = VK_ESCAPE})}},
        {"4 key SPACE",
         {At(4, {.kind = Kind::KeyDown, .key = VK_SPACE}),
          At(5, {.kind = Kind::KeyUp, .key = VK_SPACE})}},
        {"2 key 0x11",
         {At(2, {.kind = Kind::KeyDown, .key = VK_CONTROL}),
          At(3, {.kind = Kind::KeyUp, .key = VK_CONTROL})}},
        {"3 keydown a", {At(3, {.kind = Kind::KeyDown, .key = 'A'})}},
        {"3 keydown F5", {At(3, {.kind = Kind::KeyDown, .key = VK_F1 + 4})}},
        {"8 wheel 3", {At(8, {.kind = Kind::Wheel, .value = 3})}},
        {"8 wheel -1", {At(8, {.kind = Kind::Wheel, .value = -1})}},
        {"6 activate 0", {At(6, {.kind = Kind::Activate, .value = 0})}},
        {"6 activate 1", {At(6, {.kind = Kind::Activate, .value = 1})}},
        {"12 close", {At(12, {.kind = Kind::Close})}},
        {"12 msgbox yes", {At(12, {.kind = Kind::MessageBoxAnswer, .value = 1})}},
        {"12 msgbox no", {At(12, {.kind = Kind::MessageBoxAnswer, .value = 0})}},
        {"30 screenshot out/a.png", {At(30, {.kind = Kind::Screenshot, .path = "out/a.png"})}},
        // Free text runs to the end of the line (or a comment) and arrives in Shift-JIS.
        {"7 text \xE6\xBC\xA2\xE5\xAD\x97 ok  # kanji",
         {At(7, {.kind = Kind::Text, .text = "\x8A\xBF\x8E\x9A ok"})}},
        {"7 compose abc", {At(7, {.kind = Kind::Compose, .text = "abc"})}},
        {"  4\tmove 1 2   # trailing comment", {At(4, {.kind = Kind::Move, .x = 1, .y = 2})}},
        {"# only a comment", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        // The whole vectors are compared, so both the number of events and their order must match.
        EXPECT_EQ(ParseInputScript(c.line, &errors), c.expected) << c.line;
        // Even the empty line and the comment-only line must raise no error, so blank lines are
        // not taken for lines that lack a frame.
        EXPECT_TRUE(errors.empty()) << c.line;
    }
}

TEST(InputScript, BadLinesAreReportedWithTheirNumberAndSkipped) {
    const char* bad[] = {
        "move 1 2",             // no frame
        "-1 move 1 2",          // negative frame
        "x close",              // frame not a number
        "5",                    // no event
        "5 jump 1 2",           // unknown event
        "5 move 1",             // missing Y
        "5 move 1 2 3",         // extra argument
        "5 move 40000 0",       // beyond 16 bits
        "5 down left",          // no position
        "5 down side 1 2",      // unknown button
        "5 keydown",            // no key
        "5 keydown NOSUCHKEY",  // unknown key
        "5 keydown 300",        // not a key number
        "5 wheel 0",            // no notches
        "5 wheel 1000",         // too far for the message
        "5 activate 2",
        "5 close now",
        "5 msgbox maybe",
        "5 screenshot",
        "5 text",                   // no text
        "5 text \xF0\x9F\x98\x80",  // an emoji: not in Shift-JIS
    };
    for (const char* line : bad) {
        std::string script = std::string("1 move 5 5\n") + line + "\n3 close\n";
        std::vector<std::string> errors;
        auto inputs = ParseInputScript(script, &errors);
        ASSERT_EQ(errors.size(), 1u) << line;
        // With a start position of 0, rfind can only match at the very beginning, so this checks
        // that the message starts with the prefix.
        EXPECT_EQ(errors[0].rfind("input script line 2: ", 0), 0u) << errors[0];
        EXPECT_EQ(inputs, (std::vector<ScheduledInput>{At(1, {.kind = Kind::Move, .x = 5, .y = 5}),
                                                       At(3, {.kind = Kind::Close})}))
            << line;
    }
}

TEST(InputScript, KeepsFileOrderAndHandlesWindowsLineEnds) {
    // Frames are kept in file order and not sorted, so frame 9 stays first. The \r must also be
    // stripped, or close would appear to carry an extra argument, which is an error.
    auto inputs = ParseInputScript("9 close\r\n2 keydown 27\r\n2 keyup 27");
    ASSERT_EQ(inputs.size(), 3u);
    EXPECT_EQ(inputs[0].frame, 9u);
    EXPECT_EQ(inputs[1].event.kind, Kind::KeyDown);
    EXPECT_EQ(inputs[2].event.kind, Kind::KeyUp);
}

TEST(InputScript, MissingFileFails) {
    std::vector<ScheduledInput> inputs;
    // A path that cannot be opened makes LoadInputScript return false.
    EXPECT_FALSE(platform::LoadInputScript("/nonexistent/korvane/input.txt", inputs));
}

}  // namespace
