/*
 * ParseInputScript takes the script one line at a time. It cuts off '#' comments, splits the line
 * into words and reads the frame number. The event name, its arguments and the raw rest of the
 * line go to a LineParser, which checks them and appends one or two ScheduledInput entries to the
 * shared output vector. Problems come back as strings, so a bad line is logged, optionally
 * collected, and skipped while parsing goes on. The result is in line order, not frame order;
 * InputSchedule sorts it when it is added. LoadInputScript reads a whole file and hands it to the
 * same parser.
 */
#include "platform/headless/input_script.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/log.h"
#include "platform/text/encoding.h"
#include "platform/virtual_keys.h"

namespace platform {
namespace {

using Kind = InputEvent::Kind;

// Blanks are space, tab and CR, so CRLF line ends need no special case. Runs of blanks collapse: "
// a\tb " gives "a" and "b".
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

template <typename T>
bool ParseInt(std::string_view text, T& value) {
    // from_chars refuses a leading '+', so it is stripped here. The whole text must be used: "12x"
    // fails, and so does a value out of T's range. "-5" fails for the unsigned frame number but
    // parses for signed fields.
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Mouse coordinates travel as 16-bit values in the messages.
bool ParseCoordinate(std::string_view text, int32_t& value) {
    return ParseInt(text, value) && value >= -32768 && value <= 32767;
}

bool ParseButton(std::string_view text, int& button) {
    if (text == "left")
        button = InputEvent::kLeft;
    else if (text == "right")
        button = InputEvent::kRight;
    else if (text == "middle")
        button = InputEvent::kMiddle;
    else
        return false;
    return true;
}

class LineParser {
public:
    // rest: the line after the event's name, for the events that take free text.
    LineParser(uint64_t frame, std::vector<std::string_view> args, std::string_view rest,
               std::vector<ScheduledInput>& out)
        : m_Frame(frame), m_Args(std::move(args)), m_Rest(rest), m_Out(out) {}

    // Empty on success, else what is wrong.
    std::string Parse(std::string_view name) {
        // wmove, wdown, wup, wclick: the pointer on the resized window, in its pixels.
        static constexpr std::string_view kWindowEvents[] = {"wmove", "wdown", "wup", "wclick"};
        // The leading 'w' is dropped after setting m_Output, so "wdown" is parsed as "down" with
        // window-pixel coordinates. Only these four names take the prefix.
        if (std::find(std::begin(kWindowEvents), std::end(kWindowEvents), name) !=
            std::end(kWindowEvents)) {
            m_Output = true;
            name.remove_prefix(1);
        }
        if (name == "resize") {
            InputEvent event{.kind = Kind::Resize};
            // Each side must be 1..16384.
            if (m_Args.size() != 2 || !ParseInt(m_Args[0], event.x) ||
                !ParseInt(m_Args[1], event.y) || event.x < 1 || event.y < 1 || event.x > 16384 ||
                event.y > 16384)
                return "expects WIDTH HEIGHT (1..16384)";
            Add(m_Frame, event);
            return {};
        }
        if (name == "pad") return Pad();
        // move fills its button field with kLeft; the Move case in _Deliver never reads it.
        if (name == "move") return Point(Kind::Move, InputEvent::kLeft);
        if (name == "down" || name == "up") {
            if (m_Args.empty()) return "expects a button (left, right, middle), then X Y";
            int button;
            if (!ParseButton(m_Args[0], button))
                return "unknown button '" + std::string(m_Args[0]) + "'";
            // The button word is removed so that Point sees only X Y.
            m_Args.erase(m_Args.begin());
            return Point(name == "down" ? Kind::ButtonDown : Kind::ButtonUp, button);
        }
        if (name == "click") {
            // A click is a left press at this frame and a release with the same coordinates one
            // frame later. Release copies the last entry, so it runs only after Point has appended
            // the press.
            std::string error = Point(Kind::ButtonDown, InputEvent::kLeft);
            if (error.empty()) Release(Kind::ButtonUp);
            return error;
        }
        if (name == "keydown" || name == "keyup" || name == "key") {
            if (m_Args.size() != 1) return "expects one virtual key";
            InputEvent event;
            // A zero key is taken to mean the name is unknown.
            event.key = VirtualKeyFromName(m_Args[0]);
            if (!event.key) return "unknown virtual key '" + std::string(m_Args[0]) + "'";
            event.kind = name == "keyup" ? Kind::KeyUp : Kind::KeyDown;
            Add(m_Frame, event);
            // "key" presses at this frame and releases at the next.
            if (name == "key") Release(Kind::KeyUp);
            return {};
        }
        if (name == "wheel") {
            InputEvent event{.kind = Kind::Wheel};
            // The message carries 120 per notch in a signed 16-bit field.
            if (m_Args.size() != 1 || !ParseInt(m_Args[0], event.value) || event.value == 0 ||
                event.value < -273 || event.value > 273)
                return "expects a number of notches (-273..273, not 0)";
            Add(m_Frame, event);
            return {};
        }
        if (name == "activate") {
            InputEvent event{.kind = Kind::Activate};
            if (m_Args.size() != 1 || (m_Args[0] != "0" && m_Args[0] != "1"))
                return "expects 0 or 1";
            // Only "1" and "0" get this far.
            event.value = m_Args[0] == "1";
            Add(m_Frame, event);
            return {};
        }
        if (name == "close") {
            if (!m_Args.empty()) return "takes no arguments";
            Add(m_Frame, InputEvent{.kind = Kind::Close});
            return {};
        }
        if (name == "msgbox") {
            if (m_Args.size() != 1 || (m_Args[0] != "yes" && m_Args[0] != "no"))
                return "expects yes or no";
            // The bool becomes 1 for yes and 0 for no.
            Add(m_Frame, InputEvent{.kind = Kind::MessageBoxAnswer, .value = m_Args[0] == "yes"});
            return {};
        }
        if (name == "screenshot") {
            // A file name is one word, because the line is split at blanks.
            if (m_Args.size() != 1) return "expects one file name (without blanks)";
            Add(m_Frame, InputEvent{.kind = Kind::Screenshot, .path = std::string(m_Args[0])});
            return {};
        }
        if (name == "compose" || name == "text") {
            // rest keeps inner spaces: "12 text hello world" gives "hello world".
            if (m_Rest.empty()) return "expects the text";
            bool ok = false;
            // A conversion failure rejects the whole line.
            std::string sjis = Utf8ToSjis(m_Rest, &ok);
            if (!ok) return "the text has characters that Shift-JIS cannot hold";
            Add(m_Frame, InputEvent{.kind = name == "text" ? Kind::Text : Kind::Compose,
                                    .text = std::move(sjis)});
            return {};
        }
        return "unknown event '" + std::string(name) + "'";
    }

private:
    std::string Point(Kind kind, int button) {
        // m_Output tells whether x and y are window pixels (the w-prefixed names) or client
        // pixels.
        InputEvent event{.kind = kind, .button = button, .output = m_Output};
        if (m_Args.size() != 2 || !ParseCoordinate(m_Args[0], event.x) ||
            !ParseCoordinate(m_Args[1], event.y))
            return "expects X Y (-32768..32767)";
        Add(m_Frame, event);
        return {};
    }

    // pad attach | pad detach | pad CONTROL VALUE | pad press BUTTON
    std::string Pad() {
        InputEvent event{.kind = Kind::Pad};
        if (m_Args.size() == 1 && (m_Args[0] == "attach" || m_Args[0] == "detach")) {
            event.text = std::string(m_Args[0]);
            Add(m_Frame, event);
            return {};
        }
        // Every other form is CONTROL VALUE or press BUTTON, so exactly two words.
        if (m_Args.size() != 2) return "expects attach, detach, CONTROL VALUE or press BUTTON";
        if (m_Args[0] == "press") {
            // press gives a value-1 event at this frame and a value-0 copy at the next frame.
            event.text = std::string(m_Args[1]);
            event.value = 1;
            Add(m_Frame, event);
            Release(Kind::Pad);
            // Release copied the press, value 1 included, so the copy's value is cleared here.
            m_Out.back().event.value = 0;
            return {};
        }
        event.text = std::string(m_Args[0]);
        // VALUE must be -32768..32767.
        if (!ParseInt(m_Args[1], event.value) || event.value < -32768 || event.value > 32767)
            return "expects a value -32768..32767";
        Add(m_Frame, event);
        return {};
    }

    // The release half of "click" and "key", one frame after the press.
    void Release(Kind kind) {
        // Copies the entry appended last, so it must follow a successful Add.
        InputEvent event = m_Out.back().event;
        event.kind = kind;
        Add(m_Frame + 1, event);
    }

    void Add(uint64_t frame, InputEvent event) { m_Out.push_back({frame, std::move(event)}); }

    uint64_t m_Frame;
    std::vector<std::string_view> m_Args;
    std::string_view m_Rest;
    std::vector<ScheduledInput>& m_Out;
    bool m_Output = false;
};

}  // namespace

std::vector<ScheduledInput> ParseInputScript(std::string_view text,
                                             std::vector<std::string>* errors) {
    std::vector<ScheduledInput> inputs;
    // Lines are counted from 1, blank and comment lines included, so the numbers in messages match
    // an editor's.
    size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without '\n' is still parsed, and a final '\n' adds no empty line.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // '#' cuts the line wherever it stands, even inside text: "10 text a#b" types "a".
        if (size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        auto words = SplitWords(line);
        if (words.empty()) continue;

        std::string error;
        uint64_t frame = 0;
        if (words.size() < 2) {
            error = "expects FRAME EVENT [ARGS]";
        } else if (!ParseInt(words[0], frame) || frame > (uint64_t(1) << 62)) {
            error = "bad frame number '" + std::string(words[0]) + "'";
        } else {
            std::string_view name = words[1];
            std::vector<std::string_view> args(words.begin() + 2, words.end());
            // The words are views into line, so the offset just past the name marks where the free
            // text begins.
            std::string_view rest = line.substr(size_t(name.data() + name.size() - line.data()));
            while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
                rest.remove_prefix(1);
            // CR is trimmed too, so CRLF files give the same text.
            while (!rest.empty() &&
                   (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
                rest.remove_suffix(1);
            // The parser appends straight into inputs.
            error = LineParser(frame, std::move(args), rest, inputs).Parse(name);
        }
        if (!error.empty()) {
            std::string message = "input script line " + std::to_string(lineNumber) + ": " + error;
            KLOG_WARN("%s", message.c_str());
            if (errors) errors->push_back(std::move(message));
        }
    }
    return inputs;
}

bool LoadInputScript(const std::string& path, std::vector<ScheduledInput>& inputs,
                     std::vector<std::string>* errors) {
    // Binary mode leaves any CRs in place; the word splitter and the trimming of rest treat them
    // as blanks.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        KLOG_ERROR("cannot read %s", path.c_str());
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    // True even when lines were rejected; only the log and errors show that.
    inputs = ParseInputScript(text.str(), errors);
    return true;
}

}  // namespace platform
