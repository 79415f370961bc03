/*
 * Reads and writes the player's settings file through one table, PlayerSettingKeys, which ties
 * each section and key to an SPlayerSettings field by member pointer, along with its range and
 * optional value names. Parse walks the text line by line, tracking the current section and
 * filling fields through that table; Format and DescribePlayerSettings walk the same table in
 * order. Load resets to defaults before reading, Save sets a damaged file aside before writing,
 * and Set saves only on a change.
 */
#include "file/player_settings.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "file/safe_file.h"
#include "platform/byte_cursor.h"
#include "platform/file_system.h"
#include "platform/log.h"

namespace {

// A settings file is a few hundred bytes; anything far larger is not one.
constexpr size_t kMaxFileSize = 64 * 1024;
// Damaged lines logged one by one; past these only their number is.
constexpr int kMaxLoggedLines = 20;
// Editors that save UTF-8 may put this mark at the start of the file.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Strips spaces, tabs and carriage returns from both ends, so CRLF lines parse like LF ones;
// all-blank text gives an empty view.
std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The value of a key from its text: a number in range, a named value, or for on/off keys
// the usual words.
bool ParseValue(const SPlayerSettingKey& key, std::string_view text, int& value) {
    // Named values are tried first and their index is the value, so for scale "sharp" gives 2.
    for (size_t index = 0; index < key.names.size(); ++index) {
        if (text == key.names[index]) {
            value = int(index);
            return true;
        }
    }
    if (key.minimum == 0 && key.maximum == 1) {
        for (std::string_view word : {"true", "on", "yes"})
            if (text == word) return (value = 1), true;
        for (std::string_view word : {"false", "off", "no"})
            if (text == word) return (value = 0), true;
    }
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // from_chars must consume the whole text and the number must be in range: "175x", "+5" and,
    // for rate (80..450), "500" are all refused, and value is left untouched.
    if (error != std::errc() || end != text.data() + text.size()) return false;
    if (number < key.minimum || number > key.maximum) return false;
    value = number;
    return true;
}

std::string ValueText(const SPlayerSettingKey& key, int value) {
    // For a named key, value must be a valid index into names.
    if (!key.names.empty()) return key.names[size_t(value)];
    if (key.minimum == 0 && key.maximum == 1) return value ? "true" : "false";
    return std::to_string(value);
}

std::string RangeText(const SPlayerSettingKey& key) {
    if (!key.names.empty()) {
        std::string names;
        for (const char* name : key.names) names.append(names.empty() ? "" : "|").append(name);
        return names;
    }
    if (key.minimum == 0 && key.maximum == 1) return "true|false";
    return std::to_string(key.minimum) + ".." + std::to_string(key.maximum);
}

const SPlayerSettingKey* FindKey(std::string_view section, std::string_view name) {
    for (const SPlayerSettingKey& key : PlayerSettingKeys())
        if (section == key.section && name == key.key) return &key;
    return nullptr;
}

}  // namespace

const std::vector<SPlayerSettingKey>& PlayerSettingKeys() {
    static const std::vector<SPlayerSettingKey> keys = {
        {"window",
         "scale",
         "integer: whole multiples only; smooth: fills the window, filtered; sharp: the "
         "largest whole multiple, then smoothed to fit",
         &SPlayerSettings::scale,
         0,
         2,
         {"integer", "smooth", "sharp"}},
        {"window",
         "fullscreen",
         "start in desktop full screen (Alt+Enter and F11 toggle it)",
         &SPlayerSettings::fullScreen,
         0,
         1,
         {}},
        {"gamepad",
         "enabled",
         "game controllers move between buttons and decide",
         &SPlayerSettings::gamepad,
         0,
         1,
         {}},
        {"voice",
         "enabled",
         "read messages and focused buttons aloud (V toggles it)",
         &SPlayerSettings::voice,
         0,
         1,
         {}},
        {"voice",
         "rate",
         "speaking rate in words per minute",
         &SPlayerSettings::voiceRate,
         80,
         450,
         {}},
        {"voice",
         "volume",
         "speaking volume in percent",
         &SPlayerSettings::voiceVolume,
         0,
         100,
         {}},
    };
    return keys;
}

std::string DescribePlayerSettings() {
    const SPlayerSettings defaults;
    std::string text;
    for (const SPlayerSettingKey& key : PlayerSettingKeys()) {
        std::string name = std::string(key.section) + "." + key.key;
        // Pads "section.key" to at least 18 characters, always with at least one space, so the
        // ranges line up in one column.
        name.resize(std::max<size_t>(name.size() + 1, 18), ' ');
        text += "  " + name + RangeText(key) + " (default " + ValueText(key, defaults.*key.field) +
                ")\n      " + key.help + "\n";
    }
    return text;
}

CPlayerSettings::CPlayerSettings(std::string folder)
    : m_Path(std::move(folder) + "/" + kFileName) {}

int CPlayerSettings::Parse(std::string_view text, SPlayerSettings& settings) {
    settings = SPlayerSettings{};
    int damaged = 0;
    std::string section;
    int number = 0;
    // Every damaged line is counted, but only the first kMaxLoggedLines are logged; the summary
    // after the loop reports the rest.
    auto bad = [&](const char* why, std::string_view line) {
        if (++damaged <= kMaxLoggedLines)
            KLOG_WARN("%s line %d: %s: '%.*s'", CPlayerSettings::kFileName, number, why,
                      int(line.size()), line.data());
    };
    if (text.substr(0, kUtf8Mark.size()) == kUtf8Mark) text.remove_prefix(kUtf8Mark.size());
    while (!text.empty()) {
        // A last line without '\n' is still read: end is clamped to the text size, and so is the
        // prefix removal.
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        ++number;
        // '#' or ';' anywhere starts a comment, so a value can contain neither.
        const size_t comment = line.find_first_of("#;");
        line = Trim(line.substr(0, comment));
        if (line.empty()) continue;
        if (line.front() == '[') {
            // An unclosed header clears the section, so the keys under it are reported as unknown
            // instead of landing in the previous section.
            if (line.back() != ']') {
                bad("unclosed section", line);
                section.clear();
                continue;
            }
            section = std::string(Trim(line.substr(1, line.size() - 2)));
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            bad("not 'key = value'", line);
            continue;
        }
        // Section and key must match exactly, case included; a key repeated later in the file
        // overwrites the earlier value.
        const SPlayerSettingKey* key = FindKey(section, Trim(line.substr(0, equals)));
        if (!key) {
            bad("unknown key", line);
            continue;
        }
        int value = 0;
        if (!ParseValue(*key, Trim(line.substr(equals + 1)), value)) {
            bad("bad value (the default stays)", line);
            continue;
        }
        settings.*key->field = value;
    }
    if (damaged > kMaxLoggedLines)
        KLOG_WARN("%s: %d more damaged lines not listed", CPlayerSettings::kFileName,
                  damaged - kMaxLoggedLines);
    return damaged;
}

std::string CPlayerSettings::Format(const SPlayerSettings& settings) {
    std::string text = "# Korvane player settings; `korvane --help` lists the keys.\n";
    std::string section;
    for (const SPlayerSettingKey& key : PlayerSettingKeys()) {
        // A header is written whenever the table's section changes, so keys of one section must
        // stay adjacent in the table or the header repeats.
        if (section != key.section) {
            section = key.section;
            text += "\n[" + section + "]\n";
        }
        text += "# " + std::string(key.help) + " (" + RangeText(key) + ")\n";
        text += std::string(key.key) + " = " + ValueText(key, settings.*key.field) + "\n";
    }
    return text;
}

bool CPlayerSettings::Load() {
    m_Settings = SPlayerSettings{};
    m_Damaged = false;
    // A missing file is not damage: defaults stand, and a later Save writes a fresh file.
    if (!platform::PathExists(m_Path)) return true;
    std::vector<uint8_t> bytes;
    if (!platform::ReadWholeFile(m_Path, bytes)) {
        KLOG_ERROR("%s cannot be read (%s); defaults are used", m_Path.c_str(),
                   std::strerror(errno));
        m_Damaged = true;
        return false;
    }
    // The cursor is bounded by kMaxFileSize; a null from taking the whole file, or a NUL byte in
    // it, refuses the file.
    platform::ByteCursor cursor(bytes.data(), std::min(bytes.size(), kMaxFileSize));
    const uint8_t* text = cursor.Take(bytes.size());
    if (!text || std::memchr(text, 0, bytes.size())) {
        KLOG_ERROR("%s is not a settings file (%zu bytes); defaults are used", m_Path.c_str(),
                   bytes.size());
        m_Damaged = true;
        return false;
    }
    // A set m_Damaged makes the next Save set this file aside before writing.
    m_Damaged =
        Parse(std::string_view(reinterpret_cast<const char*>(text), bytes.size()), m_Settings) != 0;
    if (m_Damaged) KLOG_ERROR("%s has damaged lines; their defaults are used", m_Path.c_str());
    return !m_Damaged;
}

bool CPlayerSettings::Save() {
    // The player's damaged file is kept for them to look at, not silently replaced.
    if (m_Damaged && platform::PathExists(m_Path) && !KeepDamagedFile(m_Path)) return false;
    // Cleared once the old file is set aside or absent, so later saves write normally even if this
    // one fails.
    m_Damaged = false;
    const std::string text = Format(m_Settings);
    const size_t slash = m_Path.find_last_of('/');
    if (slash != std::string::npos && slash > 0) platform::MakeDirectories(m_Path.substr(0, slash));
    if (WriteFileSafely(m_Path, text.data(), text.size())) return true;
    KLOG_ERROR("%s cannot be written: %s", m_Path.c_str(), std::strerror(errno));
    return false;
}

bool CPlayerSettings::Set(int SPlayerSettings::*field, int value) {
    // An unchanged value returns true without touching the disk.
    if (m_Settings.*field == value) return true;
    m_Settings.*field = value;
    return Save();
}
