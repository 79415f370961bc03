// korvane-script: the script author's tool.
//   disasm FILE [-o OUT]       binary script -> text form
//   asm TEXT -o FILE           text form -> binary script
//   check FILE [--set S]       exit 1 listing the problems of a script
//   cond 'TEXT' [--var N=V]... exit 0 when a condition over the current-play numbers holds
//   run SCRIPT [--data DIR] [--flow] [--game PROGRAM] [-- GAME ARGUMENTS]
//                              start the game on a script and print each command it executes
// FILE, TEXT and OUT may be "-" for standard input or output.
#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/text/encoding.h"
#include "script/adv_command_control.h"
#include "script/adv_script_file.h"
#include "script/check_condition.h"
#include "script/variable_store.h"
#include "script_check.h"
#include "script_run.h"
#include "script_text.h"
#include "tool_cli.h"
#include "tool_files.h"

namespace {

// Size of the number store that cond builds. It is also the range --var accepts (0..999).
constexpr int kCurrentPlayNumbers = 1000;
constexpr int kCurrentPlayTexts = 100;
// VAR[n] reads number kVarBase + n, so VAR[3] is number 53.
constexpr int kVarBase = 50;
// FLG[n] reads number n from the same store. So VAR[0] and FLG[50] are one and the same number.
constexpr int kFlagBase = 0;

// Reads a script file; false (reported) when it cannot be read or is not a sound script.
bool ReadScript(const std::string& path, std::vector<uint8_t>& bytes,
                std::vector<CAdvCommand>& records, AdvScriptReadResult& result) {
    if (!tool::ReadInput(path, bytes)) return false;
    result = ReadAdvScript(bytes.data(), bytes.size(), records);
    // tool::Fail reports the problem under the input's name, and its value becomes the result
    // here.
    return result.ok || tool::Fail(tool::InputName(path), result.problem);
}

int Disassemble(const std::string& path, const std::string& outPath) {
    std::vector<uint8_t> bytes;
    std::vector<CAdvCommand> records;
    AdvScriptReadResult result;
    if (!ReadScript(path, bytes, records, result)) return tool::kExitFailure;
    const std::string shown = tool::InputName(path);
    // These are warnings only: the text is still written, but the dropped bytes are lost.
    // Assembling the text again therefore cannot give back those bytes.
    if (!result.textsExact)
        tool::Error(shown, "warning: some texts hold bytes after their NUL; they are dropped");
    if (result.trailingBytes)
        tool::Error(shown, "warning: " + std::to_string(result.trailingBytes) +
                               " bytes after the last record are dropped");
    // The first line names the input and the record count.
    const std::string text = "# " + shown + ": " + std::to_string(records.size()) + " commands\n" +
                             PrintScriptText(records);
    return tool::WriteOutput(outPath, text.data(), text.size()) ? tool::kExitOk
                                                                : tool::kExitFailure;
}

int Assemble(const std::string& path, const std::string& outPath) {
    std::string text;
    if (!tool::ReadInput(path, text)) return tool::kExitFailure;
    std::vector<CAdvCommand> records;
    std::vector<ScriptTextError> errors;
    // Every error is listed with its line, and nothing is written when any error exists.
    if (!ParseScriptText(text, records, errors)) {
        for (const ScriptTextError& error : errors)
            tool::Error(tool::InputName(path) + ":" + std::to_string(error.line), error.message);
        return tool::kExitFailure;
    }
    std::vector<uint8_t> bytes;
    // The header holds the record count, and the records follow in text order.
    AppendAdvScriptHeader(bytes, uint32_t(records.size()));
    for (const CAdvCommand& record : records) AppendAdvCommand(bytes, record);
    return tool::WriteOutput(outPath, bytes.data(), bytes.size()) ? tool::kExitOk
                                                                  : tool::kExitFailure;
}

// The records as the game holds them once loaded: a record stored without an id has been
// given one, and links are judged against those ids.
std::vector<CAdvCommand> AsLoaded(const std::vector<uint8_t>& bytes, const std::string& name) {
    // Loading through the game's own command store applies the ids it gives on load. Check can
    // then judge links the way the game would.
    CAdvCommandControl store;
    store.LoadFromMemory(bytes.data(), bytes.size(), name);
    std::vector<CAdvCommand> records;
    for (int i = 0; i < store.GetCount(); ++i) records.push_back(*store.GetAt(i));
    return records;
}

int Check(const std::string& path, const std::string& setName) {
    std::vector<uint8_t> bytes;
    std::vector<CAdvCommand> stored;
    AdvScriptReadResult result;
    if (!ReadScript(path, bytes, stored, result)) return tool::kExitFailure;
    const std::string shown = tool::InputName(path);
    // Checks run on the loaded records, not the stored ones. The name is passed in Shift-JIS, the
    // encoding the game uses for names.
    const std::vector<CAdvCommand> records = AsLoaded(bytes, platform::Utf8ToSjis(shown));
    // An explicit --set wins; "auto" guesses the set from the records.
    const CommandSet set = setName == "flow"    ? CommandSet::Flow
                           : setName == "scene" ? CommandSet::Scene
                                                : GuessCommandSet(records);
    const std::vector<std::string> problems = CheckScript(records, set);
    for (const std::string& problem : problems)
        std::printf("%s: %s\n", shown.c_str(), problem.c_str());
    // Problems go to standard output, one line each, prefixed with the input name.
    if (!problems.empty()) return tool::kExitFailure;
    std::printf("%s: sound, %zu commands, %s command set\n", shown.c_str(), records.size(),
                set == CommandSet::Flow ? "flow" : "scene");
    return tool::kExitOk;
}

// "N=VALUE" with N a current-play number; false (a usage error) otherwise.
bool ParseVar(const std::string& var, int32_t& index, int32_t& value) {
    // The index is parsed up to '=', and the value from there to the end. "3=2" gives index 3 and
    // value 2. "x=1" and "3=" are refused, and "-1=5" parses but fails the range check below.
    const char* end = var.data() + var.size();
    const auto [equals, indexError] = std::from_chars(var.data(), end, index);
    if (indexError != std::errc() || equals == end || *equals != '=') {
        tool::UsageError("--var " + var + ": expected N=VALUE");
        return false;
    }
    const auto [last, valueError] = std::from_chars(equals + 1, end, value);
    // from_chars also reports result_out_of_range, so a value beyond 32 bits is refused here too.
    if (valueError != std::errc() || last != end) {
        tool::UsageError("--var " + var + ": VALUE must be a 32-bit whole number");
        return false;
    }
    if (index < 0 || index >= kCurrentPlayNumbers) {
        tool::UsageError("--var " + var + ": number " + std::to_string(index) +
                         " is outside the current-play store (0.." +
                         std::to_string(kCurrentPlayNumbers - 1) + ")");
        return false;
    }
    return true;
}

// Exit 0 when the condition holds and 1 when it does not, as test(1) does.
int Condition(const std::string& text, const std::vector<std::string>& vars) {
    // A fresh store for each call, sized like the current-play store.
    CVariableStore store;
    store.SetIntCount(kCurrentPlayNumbers);
    store.SetStrCount(kCurrentPlayTexts);
    for (const std::string& var : vars) {
        int32_t index = 0, value = 0;
        // Stops at the first bad --var with the usage exit code.
        if (!ParseVar(var, index, value)) return tool::kExitUsage;
        // A later --var for the same number overrides an earlier one.
        store.Int(index) = value;
    }
    CCheckCondition check;
    // Both bases point into the one store, so VAR and FLG numbers can overlap.
    check.SetVarStore(&store, kVarBase);
    check.SetFlagStore(&store, kFlagBase);
    // The game's condition parser takes Shift-JIS, so the UTF-8 argument is converted first.
    const bool holds = check.IsCondition(platform::Utf8ToSjis(text));
    // Prints 1 or 0 as well as setting the exit code, for callers that read the output.
    std::printf("%d\n", holds ? 1 : 0);
    return holds ? tool::kExitOk : tool::kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Assemble, disassemble and check Korvane script files"};
    tool::Configure(app, "korvane-script");
    app.require_subcommand(1);

    // Shared by all subcommands, since only one of them runs. output defaults to "-" for disasm,
    // while asm must be given -o.
    std::string input, output = "-", setName = "auto", condition;
    std::vector<std::string> vars;

    CLI::App* disasm = app.add_subcommand("disasm", "Write the text form of a script file");
    disasm->add_option("FILE", input, "Script file (- for standard input)")->required();
    disasm->add_option("-o,--output", output, "Text file to write (default: standard output)");

    CLI::App* assemble = app.add_subcommand("asm", "Build a script file from its text form");
    assemble->add_option("TEXT", input, "Text form in UTF-8 (- for standard input)")->required();
    assemble->add_option("-o,--output", output, "Script file to write (- for standard output)")
        ->required();

    CLI::App* check = app.add_subcommand(
        "check", "Exit 0 and a summary for a sound script, else 1 listing the problems");
    check->add_option("FILE", input, "Script file (- for standard input)")->required();
    check->add_option("--set", setName, "Command set the script runs with: scene, flow or auto")
        ->check(CLI::IsMember({"auto", "scene", "flow"}));

    CLI::App* cond = app.add_subcommand(
        "cond", "Evaluate a condition: print 1 and exit 0 when it holds, else print 0 and exit 1");
    cond->add_option("TEXT", condition, "Condition, e.g. 'VAR[3]>=2&&FLG[10]==1'")->required();
    // --var may be given more than once, and each use adds one N=VALUE.
    cond->add_option("--var", vars,
                     "Current-play number N=VALUE, N in 0..999 (VAR[n] is number 50 + n, "
                     "FLG[n] is n)");

    // The run subcommand's options are written straight into this struct.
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

    if (auto done = tool::Parse(app, argc, argv)) return *done;
    // Once no other subcommand was parsed, cond is the only one left, because exactly one is
    // required.
    if (runCommand->parsed()) return RunScript(run);
    if (disasm->parsed()) return Disassemble(input, output);
    if (assemble->parsed()) return Assemble(input, output);
    if (check->parsed()) return Check(input, setName);
    return Condition(condition, vars);
}
