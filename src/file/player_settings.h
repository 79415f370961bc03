// The player's own settings for what the desktop build adds around the game (window
// scaling and full screen, gamepad, reading aloud): "korvane.ini" in the save folder, kept
// apart from the game's stores. Every key has a default, so a missing or damaged file only
// means defaults; a damaged file is set aside (never overwritten) before the first save.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SPlayerSettings {
    enum EScale { kScaleInteger = 0, kScaleSmooth = 1, kScaleSharp = 2 };

    int scale = kScaleSharp;  // how the 800 x 600 picture fills a larger window
    int fullScreen = 0;       // desktop full screen, toggled by Alt+Enter and F11
    int gamepad = 1;          // game controllers steer the pointer
    int voice = 0;            // read messages and buttons aloud (V toggles)
    int voiceRate = 175;      // words per minute
    int voiceVolume = 100;    // percent of full volume

    bool operator==(const SPlayerSettings&) const = default;
};

// One key of the file: "section.key", its range or its named values, and its field.
struct SPlayerSettingKey {
    const char* section;
    const char* key;
    const char* help;
    int SPlayerSettings::*field;
    int minimum;
    int maximum;
    std::vector<const char*> names;  // named values (index = value); empty: a number
};

const std::vector<SPlayerSettingKey>& PlayerSettingKeys();

// The keys with their values and defaults, one per line, for `korvane --help`.
std::string DescribePlayerSettings();

class CPlayerSettings {
public:
    static constexpr const char* kFileName = "korvane.ini";

    // The file in the given folder (the save folder).
    explicit CPlayerSettings(std::string folder);

    // Reads the file. Missing: defaults, quietly. A line that cannot be read keeps that
    // key's default and is logged with its number; the file is then kept aside on the
    // next save. False when anything was damaged.
    bool Load();
    // Writes every key (safely: temporary file, then rename). False on failure, logged.
    bool Save();

    // Parses a file's text into settings (defaults for what is missing); the number of
    // damaged lines. Logged line by line.
    static int Parse(std::string_view text, SPlayerSettings& settings);
    static std::string Format(const SPlayerSettings& settings);

    const SPlayerSettings& Get() const { return m_Settings; }
    // Changes one field and saves when the value differs.
    bool Set(int SPlayerSettings::*field, int value);
    const std::string& GetPath() const { return m_Path; }

private:
    std::string m_Path;
    SPlayerSettings m_Settings;
    bool m_Damaged = false;
};
