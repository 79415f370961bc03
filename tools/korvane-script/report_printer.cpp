/*
 * Turns each journal entry from the game into one printed line, keeping a parsed copy of the
 * current scene script and the current flow script. A file report empties that script's records
 * and id index, rereads the file with ReadAdvScript and prints the script's label and path. A
 * command report looks its id up in that index and prints the command's text line. The first
 * command report after each load prints nothing, because it marks where the script starts rather
 * than a command being run.
 */
#include "report_printer.h"

#include "file/file.h"
#include "platform/text/encoding.h"
#include "script/adv_script_file.h"
#include "script_text.h"

using script_tool::Report;

void CReportPrinter::Print(const script_tool::JournalEntry& report) {
    switch (report.what) {
        case Report::SceneFile:
            return _Load(m_Scene, report.path);
        case Report::FlowFile:
            return _Load(m_Flow, report.path);
        case Report::SceneCommand:
            return _Command(m_Scene, report.id);
        case Report::FlowCommand:
            return _Command(m_Flow, report.id);
    }
    std::fprintf(m_Out, "? report %d\n", int(report.what));
}

void CReportPrinter::_Load(Script& script, const std::string& path) {
    script.records.clear();
    script.byId.clear();
    script.justLoaded = true;
    std::string note;
    std::vector<uint8_t> bytes;
    if (!LoadFileBytes(path, bytes)) {
        note = " (cannot be read here)";
    } else {
        const AdvScriptReadResult result =
            ReadAdvScript(bytes.data(), bytes.size(), script.records);
        if (!result.ok) note = " (not a script: " + result.problem + ")";
    }
    // Built even after a failed read, so a partly read or empty list still answers lookups. A
    // repeated id keeps the index of its last record.
    for (size_t i = 0; i < script.records.size(); ++i) script.byId[script.records[i].id] = i;
    std::fprintf(m_Out, "%s %s%s\n", script.label, platform::SjisToUtf8(path).c_str(),
                 note.c_str());
    std::fflush(m_Out);
}

void CReportPrinter::_Command(Script& script, int32_t id) {
    // Every load reports the file, then where the script starts; the file line stands for
    // that position, and the command there is printed when it is executed.
    const bool loadReport = script.justLoaded;
    script.justLoaded = false;
    if (loadReport) return;
    const auto found = script.byId.find(uint32_t(id));
    if (found == script.byId.end()) {
        std::fprintf(m_Out, "%s @%u (not in the script)\n", script.label, unsigned(id));
    } else {
        std::fprintf(m_Out, "%s %s\n", script.label,
                     PrintCommandLine(script.records, found->second).c_str());
    }
    std::fflush(m_Out);
}
