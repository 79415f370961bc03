// One run of the demo generator: reads demo/ (the inventory, the story's assets, scripts,
// list files and note data) and writes the game's data folder, loose and packed. Work is
// split into independent jobs run on a few threads; every output depends only on its
// sources, so every run writes the same bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

struct SDemoOptions {
    std::string source;  // the demo/ folder
    std::string loose;   // output: the loose data folder
    std::string packed;  // output: the packed data folder (empty: none)
    int jobs = 2;
    bool verbose = false;
};

// A spoken line found in a scene script.
struct SVoiceLine {
    std::string file;     // voice\atu_0001.ogg
    std::string reading;  // kana for the speech synthesiser (UTF-8)
    std::string speaker;  // atu, kon, ser, rui
};

class CDemoBuild {
public:
    explicit CDemoBuild(SDemoOptions options);
    // False (with the errors printed) when anything could not be made.
    bool Run();

private:
    using Job = std::function<bool()>;

    // Planning: each adds its jobs.
    bool _PlanInventory();
    bool _PlanAssets();
    bool _PlanScripts();
    bool _PlanLists();
    bool _PlanMovie();

    bool _RunJobs(std::vector<Job>& jobs);
    bool _Pack();

    // Output helpers (thread-safe).
    bool _Write(const std::string& gameName, const std::vector<uint8_t>& bytes);
    bool _Error(const std::string& message);
    std::string _WorkFile(const std::string& name) const;
    bool _ReadSource(const std::string& relative, std::string& text);

    // Makers used by the jobs.
    bool _MakePicture(const std::string& name, int width, int height, int columns, int rows,
                      const std::string& look, const struct SDemoRow& row);
    bool _MakeEffect(const std::string& name, const std::string& recipe);
    bool _MakeMusic(const std::string& name, const std::string& notes);
    bool _MakeVoice(const SVoiceLine& line);
    bool _MakeMovie();
    bool _EncodeWavFile(const std::string& name, const std::string& wavPath, float quality);

    SDemoOptions m_Options;
    std::string m_Out;   // the loose folder being written (renamed into place at the end)
    std::string m_Work;  // scratch files of the outside tools
    std::vector<Job> m_Jobs;
    std::vector<Job> m_LateJobs;                       // jobs that read what the first ones wrote
    std::vector<Job> m_Checks;                         // run last: every promised file exists
    std::map<std::string, std::string> m_VoiceStyles;  // speaker -> "pitch speed"
    std::mutex m_Lock;
    std::vector<std::string> m_Errors;
};

// Stable 32-bit hash of a name: the Ogg stream serial numbers and paint seeds.
uint32_t DemoNameHash(const std::string& text);
