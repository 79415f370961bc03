// korvane-script: the script author's tool.
//   disasm FILE [-o OUT]       binary script -> text form
//   asm TEXT -o FILE           text form -> binary script
//   check FILE [--set S]       exit 1 listing the problems of a script
//   cond 'TEXT' [--var N=V]... evaluate a condition over the current-play numbers
//   run SCRIPT [--data DIR] [--flow] [--game PROGRAM] [-- GAME ARGUMENTS]
//                              start the game on a script and print each command it executes
#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "platform/text/encoding.h"
#include "script/adv_script_file.h"
#include "script/check_condition.h"
#include "script/variable_store.h"
#include "script_check.h"
#include "script_run.h"
#include "script_text.h"

namespace {

constexpr int kCurrentPlayNumbers = 1000;
constexpr int kCurrentPlayTexts = 100;
constexpr int kVarBase = 50;
constexpr int kFlagBase = 0;

bool ReadWhole(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "korvane-script: cannot open " << path << "\n";
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriteWhole(const std::string& path, const void* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), std::streamsize(size));
    if (!out.flush()) {
        std::cerr << "korvane-script: cannot write " << path << "\n";
        return false;
    }
    return true;
}

bool ReadScript(const std::string& path, std::vector<CAdvCommand>& records,
                AdvScriptReadResult& result) {
    std::string bytes;
    if (!ReadWhole(path, bytes)) return false;
    result = ReadAdvScript(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), records);
    if (!result.ok) std::cerr << path << ": " << result.problem << "\n";
    return result.ok;
}

int Disassemble(const std::string& path, const std::string& outPath) {
    std::vector<CAdvCommand> records;
    AdvScriptReadResult result;
    if (!ReadScript(path, records, result)) return 1;
    if (!result.textsExact)
        std::cerr << path << ": warning: some texts hold bytes after their NUL; they are dropped\n";
    if (result.trailingBytes)
        std::cerr << path << ": warning: " << result.trailingBytes
                  << " bytes after the last record are dropped\n";
    const std::string text = "# " + path + ": " + std::to_string(records.size()) + " commands\n" +
                             PrintScriptText(records);
    if (outPath.empty()) {
        std::cout << text;
        return std::cout.good() ? 0 : 1;
    }
    return WriteWhole(outPath, text.data(), text.size()) ? 0 : 1;
}

int Assemble(const std::string& path, const std::string& outPath) {
    std::string text;
    if (!ReadWhole(path, text)) return 1;
    std::vector<CAdvCommand> records;
    std::vector<ScriptTextError> errors;
    if (!ParseScriptText(text, records, errors)) {
        for (const ScriptTextError& error : errors)
            std::cerr << path << ":" << error.line << ": " << error.message << "\n";
        return 1;
    }
    std::vector<uint8_t> bytes;
    AppendAdvScriptHeader(bytes, uint32_t(records.size()));
    for (const CAdvCommand& record : records) AppendAdvCommand(bytes, record);
    return WriteWhole(outPath, bytes.data(), bytes.size()) ? 0 : 1;
}

int Check(const std::string& path, const std::string& setName) {
    std::vector<CAdvCommand> records;
    AdvScriptReadResult result;
    if (!ReadScript(path, records, result)) return 1;
    const CommandSet set = setName == "flow"    ? CommandSet::Flow
                           : setName == "scene" ? CommandSet::Scene
                                                : GuessCommandSet(records);
    const std::vector<std::string> problems = CheckScript(records, set);
    for (const std::string& problem : problems) std::cout << path << ": " << problem << "\n";
    return problems.empty() ? 0 : 1;
}

int Condition(const std::string& text, const std::vector<std::string>& vars) {
    CVariableStore store;
    store.SetIntCount(kCurrentPlayNumbers);
    store.SetStrCount(kCurrentPlayTexts);
    for (const std::string& var : vars) {
        int index = 0;
        int value = 0;
        char end = 0;
        if (std::sscanf(var.c_str(), "%d=%d%c", &index, &value, &end) != 2) {
            std::cerr << "korvane-script: --var needs N=VALUE, not " << var << "\n";
            return 2;
        }
        store.Int(index) = value;
    }
    CCheckCondition check;
    check.SetVarStore(&store, kVarBase);
    check.SetFlagStore(&store, kFlagBase);
    std::cout << (check.IsCondition(platform::Utf8ToSjis(text)) ? 1 : 0) << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Assemble, disassemble and check Korvane script files"};
    app.require_subcommand(1);

    std::string input, output, setName = "auto", condition;
    std::vector<std::string> vars;

    CLI::App* disasm = app.add_subcommand("disasm", "Write the text form of a script file");
    disasm->add_option("FILE", input, "Script file")->required();
    disasm->add_option("-o,--output", output, "Text file to write (default: standard output)");

    CLI::App* assemble = app.add_subcommand("asm", "Build a script file from its text form");
    assemble->add_option("TEXT", input, "Text form (UTF-8)")->required();
    assemble->add_option("-o,--output", output, "Script file to write")->required();

    CLI::App* check =
        app.add_subcommand("check", "Exit 0 for a sound script, else 1 listing the problems");
    check->add_option("FILE", input, "Script file")->required();
    check->add_option("--set", setName, "Command set the script runs with: scene, flow or auto")
        ->check(CLI::IsMember({"auto", "scene", "flow"}));

    CLI::App* cond = app.add_subcommand("cond", "Evaluate a condition; prints 1 or 0");
    cond->add_option("TEXT", condition, "Condition, e.g. 'VAR[3]>=2&&FLG[10]==1'")->required();
    cond->add_option("--var", vars,
                     "Current-play number N=VALUE (VAR[n] is number 50 + n, FLG[n] is n)");

    RunOptions run;
    CLI::App* runCommand = app.add_subcommand(
        "run", "Start the game on a script and print each command as the game executes it");
    runCommand
        ->add_option("SCRIPT", run.script,
                     "Scene script (or flow script with --flow): a file, or a name in "
                     "the data folder such as cfg\\scene\\s01.txt")
        ->required();
    runCommand->add_option("--data", run.dataFolder,
                           "The game's data folder (default: the current folder)");
    runCommand->add_flag("--flow", run.flow, "SCRIPT is a flow script");
    runCommand->add_option("--game", run.game,
                           "The game program (default: korvane beside this tool)");
    runCommand->add_option("GAME_ARGUMENTS", run.gameArguments,
                           "After --: more arguments for the game (such as --headless)");

    CLI11_PARSE(app, argc, argv);
    if (runCommand->parsed()) return RunScript(run);
    if (disasm->parsed()) return Disassemble(input, output);
    if (assemble->parsed()) return Assemble(input, output);
    if (check->parsed()) return Check(input, setName);
    return Condition(condition, vars);
}
