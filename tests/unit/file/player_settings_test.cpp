/*
 * Tests the player settings text format and the settings file built on it. CPlayerSettings::Parse
 * fills an SPlayerSettings from text and returns the number of lines it counted as damaged, and
 * Format writes the settings back as text. A CPlayerSettings object loads, reads and sets the file
 * in the folder it is given. The parse cases are a table of texts, each with its damaged count and
 * the struct it should give, built from defaults with a few fields changed. The file tests each
 * run in a fresh ScopedWorkDir, so each starts with no settings file.
 */
#include "file/player_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/log.h"
#include "scoped_work_dir.h"

namespace {

// If the file cannot be opened, nothing is inserted into the stream, so the result is an empty
// string rather than an error.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Binary mode keeps the exact bytes, "\r\n" included, that the parse and ".bad" checks compare
// against.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

TEST(PlayerSettings, ParsesValuesAndKeepsDefaultsOfDamagedLines) {
    struct Case {
        const char* text;
        int damaged;
        SPlayerSettings expected;
    };
    SPlayerSettings changed;
    changed.scale = SPlayerSettings::kScaleInteger;
    changed.fullScreen = 1;
    changed.voiceRate = 300;
    SPlayerSettings louder;
    louder.voiceVolume = 40;
    // Expected counts in the table: the misplaced byte order mark on a later line damages that
    // line, so volume keeps its default; "scale = sharp" before any section, the unclosed
    // "[window" and the line after it count as three; "40x" and a bare "volume" count as two.
    const Case cases[] = {
        {"", 0, {}},
        {"[window]\nscale = integer\r\nfullscreen=on # comment\n[voice]\nrate = 300\n", 0, changed},
        // The byte order mark some editors put first is no part of the first line.
        {"\xEF\xBB\xBF[window]\r\nscale = integer\r\nfullscreen=on\r\n[voice]\nrate = 300\n", 0,
         changed},
        {"[voice]\n\xEF\xBB\xBFvolume = 40\n", 1, {}},
        // Out of range, not a number, unknown names: each line counted, its default kept.
        {"[voice]\nrate = 9999\nvolume = 40\nvolume2 = 1\n", 2, louder},
        {"scale = sharp\n[window\nscale = blurry\n", 3, {}},
        {"[voice]\nvolume = 40x\nvolume\n", 2, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        SPlayerSettings parsed;
        // The expected structs leave voice at its default, so this passes only if Parse starts
        // from defaults rather than keeping the caller's fields.
        parsed.voice = 1;  // reset by the parse
        EXPECT_EQ(CPlayerSettings::Parse(test.text, parsed), test.damaged);
        EXPECT_EQ(parsed, test.expected);
    }
}

// A file of thousands of damaged lines logs the first twenty of them and how many more
// there were, not a line each.
TEST(PlayerSettings, ManyDamagedLinesAreLoggedAsACount) {
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "[section" + std::to_string(i) + "]\nkey = 1\n";
    std::vector<std::string> warnings;
    // Only warnings are kept, so other log levels cannot change the count of 21.
    platform::SetLogSink([&](platform::LogLevel level, std::string_view line) {
        if (level == platform::LogLevel::Warning) warnings.emplace_back(line);
    });
    SPlayerSettings parsed;
    const int damaged = CPlayerSettings::Parse(text, parsed);
    // The sink is cleared before the checks, so no later log line reaches a lambda that refers to
    // this test's local vector.
    platform::SetLogSink({});
    EXPECT_EQ(damaged, 5000);
    ASSERT_EQ(warnings.size(), 21u);
    EXPECT_NE(warnings[19].find("line 40: unknown key"), std::string::npos);
    // 5000 damaged lines minus the 20 listed gives the 4980 in the summary line.
    EXPECT_NE(warnings[20].find("4980 more damaged lines not listed"), std::string::npos);
}

// Every field set here differs from its default, and a volume of 0 tests the lower edge.
TEST(PlayerSettings, FormatRoundTripsEveryKey) {
    SPlayerSettings settings;
    settings.scale = SPlayerSettings::kScaleSmooth;
    settings.gamepad = 0;
    settings.voice = 1;
    settings.voiceRate = 80;
    settings.voiceVolume = 0;
    SPlayerSettings parsed;
    EXPECT_EQ(CPlayerSettings::Parse(CPlayerSettings::Format(settings), parsed), 0);
    EXPECT_EQ(parsed, settings);
    // Each key in the key table must appear in the description as "section.key".
    for (const SPlayerSettingKey& key : PlayerSettingKeys())
        EXPECT_NE(DescribePlayerSettings().find(std::string(key.section) + "." + key.key),
                  std::string::npos);
}

// Loading a missing file succeeds with defaults and creates nothing; the first Set writes the
// file, which a new object then loads.
TEST(PlayerSettings, MissingFileGivesDefaultsAndSetWritesIt) {
    ScopedWorkDir dir;
    CPlayerSettings settings(dir.Path());
    EXPECT_TRUE(settings.Load());
    EXPECT_EQ(settings.Get(), SPlayerSettings{});
    EXPECT_FALSE(std::filesystem::exists(settings.GetPath()));
    EXPECT_TRUE(settings.Set(&SPlayerSettings::fullScreen, 1));
    CPlayerSettings again(dir.Path());
    EXPECT_TRUE(again.Load());
    EXPECT_EQ(again.Get().fullScreen, 1);
}

// Load reports damage but keeps the valid volume line and the default rate; the first Set copies
// the damaged text to path + ".bad" before it rewrites the file, and the rewritten file loads
// cleanly.
TEST(PlayerSettings, DamagedFileIsKeptAsideBeforeTheFirstSave) {
    ScopedWorkDir dir;
    CPlayerSettings settings(dir.Path());
    const std::string damaged = "[voice]\nrate = fast\nvolume = 50\n";
    WriteText(settings.GetPath(), damaged);
    EXPECT_FALSE(settings.Load());
    EXPECT_EQ(settings.Get().voiceVolume, 50);
    EXPECT_EQ(settings.Get().voiceRate, SPlayerSettings{}.voiceRate);
    EXPECT_TRUE(settings.Set(&SPlayerSettings::voice, 1));
    EXPECT_EQ(ReadText(settings.GetPath() + ".bad"), damaged);
    CPlayerSettings again(dir.Path());
    EXPECT_TRUE(again.Load());
    EXPECT_EQ(again.Get().voice, 1);
    EXPECT_EQ(again.Get().voiceVolume, 50);
}

TEST(PlayerSettings, BinaryOrHugeFileMeansDefaults) {
    ScopedWorkDir dir;
    CPlayerSettings settings(dir.Path());
    // The length 21 is needed because the literal holds a NUL byte: 8 bytes for "[voice]\n", 11
    // for the volume line, then NUL and 0x01. Both texts must give all defaults, even the valid
    // volume line.
    for (const std::string& text :
         {std::string("[voice]\nvolume = 5\n\0\x01", 21), std::string(70000, '#')}) {
        WriteText(settings.GetPath(), text);
        EXPECT_FALSE(settings.Load());
        EXPECT_EQ(settings.Get(), SPlayerSettings{});
    }
}
