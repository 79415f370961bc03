// The three unlock lists of the extras (CG gallery, sound room, scene replay), read once from
// the list files, and the marks that set their flags in the configuration store:
// 550 + n (CG entry n seen), 30 + n (sound entry n heard), 50 + n (replay entry n passed).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CVariableStore;

class CUnlockLists {
public:
    struct SNamedEntry {
        int32_t number = 0;
        std::string name;  // Shift-JIS
    };
    struct SReplayEntry {
        int32_t number = 0;
        int32_t category = 0;  // index of the playview file, 0 to 4
        int32_t key = 0;
    };

    static constexpr int kCgFlagBase = 550;
    static constexpr int kMusicFlagBase = 30;
    static constexpr int kReplayFlagBase = 50;

    // Reads "cfg\cgview1.txt".."cfg\cgview5.txt" (lines between "#p" and "##"),
    // "cfg\soundview.txt" and "cfg\playview1.txt".."cfg\playview5.txt". A missing file adds
    // nothing; a line whose number field is not a decimal number is skipped (logged).
    void Load();

    // Each sets the flag of the first entry that matches (same bytes; for replays the same
    // category and key) to 1; no match changes nothing.
    void MarkCgSeen(CVariableStore& config, const std::string& pictureName) const;
    void MarkMusicHeard(CVariableStore& config, const std::string& fileName) const;
    void MarkReplayPassed(CVariableStore& config, int32_t category, int32_t key) const;

    const std::vector<SNamedEntry>& CgList() const { return m_Cg; }
    const std::vector<SNamedEntry>& SoundList() const { return m_Sound; }
    const std::vector<SReplayEntry>& ReplayList() const { return m_Replay; }

private:
    // The number in a field; false (with a log line naming the list file) when none is there.
    static bool _Number(const std::string& field, const std::string& file, int32_t& value);
    void _LoadCgFile(const std::string& name);
    void _LoadSoundFile(const std::string& name);
    void _LoadReplayFile(const std::string& name, int32_t category);

    std::vector<SNamedEntry> m_Cg;
    std::vector<SNamedEntry> m_Sound;
    std::vector<SReplayEntry> m_Replay;
};

// Reads a list file's number field as "%d" does: optional blanks and sign, then digits.
// False when there are no digits.
bool ParseListNumber(const std::string& field, int32_t& value);
