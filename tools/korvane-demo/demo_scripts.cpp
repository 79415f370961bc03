// Script and list jobs: the story's script texts (UTF-8, korvane-script's text form) become
// binary scripts in Shift-JIS; each voiced line's reading, kept in the command's authoring
// text, becomes a voice job. List files are converted to Shift-JIS.
#include <algorithm>
#include <filesystem>

#include "demo_build.h"
#include "platform/text/encoding.h"
#include "script/adv_script_file.h"
#include "script_check.h"
#include "script_text.h"

namespace fs = std::filesystem;

namespace {

// Only records of this kind are searched for a voice file in str[2].
constexpr int32_t kMessageKind = 2;

// This lists every .txt under the folder as a relative path with forward slashes, sorted so that
// jobs are planned in the same order on every run. If the folder is missing, the list is empty.
std::vector<std::string> SourceFiles(const fs::path& root) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
         it.increment(error))
        if (it->is_regular_file() && it->path().extension() == ".txt")
            names.push_back(fs::relative(it->path(), root).generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

// "cfg/flow/a.txt" becomes "cfg\flow\a.txt"; the extension is kept.
std::string GameName(std::string relative) {
    std::replace(relative.begin(), relative.end(), '/', '\\');
    return relative;
}

// atu/kon/ser/rui from "atu_0001.ogg" or "voice\atu_0001.ogg".
std::string Speaker(const std::string& voice) {
    // rfind(..., 0) == 0 is a starts-with test; "voice\atu_0001.ogg" gives "atu".
    const std::string tail = voice.rfind("voice\\", 0) == 0 ? voice.substr(6) : voice;
    return tail.substr(0, 3);
}

}  // namespace

// Scripts under cfg/flow/ are checked against the flow command set and all others against the
// scene set. voiceOwners spans every script in one call, so a voice file used by two lines
// anywhere is refused.
bool CDemoBuild::_PlanScripts() {
    const fs::path root = fs::path(m_Options.source) / "scripts";
    std::map<std::string, std::string> voiceOwners;
    for (const std::string& relative : SourceFiles(root)) {
        std::string text;
        if (!_ReadSource("scripts/" + relative, text)) return false;
        std::vector<CAdvCommand> records;
        std::vector<ScriptTextError> errors;
        const std::string where = "scripts/" + relative;
        if (!ParseScriptText(text, records, errors)) {
            // Every parse error is reported before the file is given up.
            for (const ScriptTextError& e : errors)
                _Error(where + ": line " + std::to_string(e.line) + ": " + e.message);
            return false;
        }
        const CommandSet set =
            relative.rfind("cfg/flow/", 0) == 0 ? CommandSet::Flow : CommandSet::Scene;
        const std::vector<std::string> problems = CheckScript(records, set);
        for (const std::string& problem : problems) _Error(where + ": " + problem);
        if (!problems.empty()) return false;
        std::vector<uint8_t> bytes;
        // The header carries the record count, so it is written before the commands.
        AppendAdvScriptHeader(bytes, static_cast<uint32_t>(records.size()));
        for (const CAdvCommand& record : records) {
            AppendAdvCommand(bytes, record);
            if (set != CommandSet::Scene || record.kind != kMessageKind || record.str[2].empty())
                continue;
            SVoiceLine line;
            line.file = record.str[2];
            // The reading is stored in Shift-JIS inside the record and is turned back into UTF-8
            // for the speech synthesiser.
            line.reading = platform::SjisToUtf8(record.auxText);
            line.speaker = Speaker(line.file);
            if (line.reading.empty())
                return _Error(where + ": " + line.file + " has no reading (auxText)");
            if (!voiceOwners.emplace(line.file, where).second)
                return _Error(where + ": " + line.file + " is spoken in " + voiceOwners[line.file] +
                              " too");
            m_Jobs.push_back([this, line] { return _MakeVoice(line); });
        }
        // The encoded bytes are captured by value; the file is only written when the job runs.
        m_Jobs.push_back([this, relative, bytes] { return _Write(GameName(relative), bytes); });
    }
    return true;
}

bool CDemoBuild::_PlanLists() {
    const fs::path root = fs::path(m_Options.source) / "lists";
    for (const std::string& relative : SourceFiles(root)) {
        std::string text;
        if (!_ReadSource("lists/" + relative, text)) return false;
        bool ok = false;
        // The ok flag is cleared when any character has no Shift-JIS form.
        const std::string sjis = platform::Utf8ToSjis(text, &ok);
        if (!ok) return _Error("lists/" + relative + ": a character has no Shift-JIS form");
        const std::vector<uint8_t> bytes(sjis.begin(), sjis.end());
        m_Jobs.push_back([this, relative, bytes] { return _Write(GameName(relative), bytes); });
    }
    return true;
}
