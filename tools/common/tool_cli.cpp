#include "tool_cli.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/log.h"

namespace tool {
namespace {

constexpr const char* kHelpCommand = "help";

std::string& Name() {
    static std::string name = "korvane";
    return name;
}

// The subcommand called `name`, or null.
CLI::App* FindSubcommand(CLI::App& app, const std::string& name) {
    for (CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; }))
        if (sub->get_name() == name) return sub;
    return nullptr;
}

bool HasSubcommands(CLI::App& app) {
    return !app.get_subcommands([](CLI::App*) { return true; }).empty();
}

// The first word that is not an option: where the subcommand's name stands.
const char* FirstWord(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] != '-') return argv[i];
    return nullptr;
}

int UnknownSubcommand(const std::string& word) {
    return UsageError("unknown subcommand '" + word + "' (see '" + Name() + " --help')");
}

// "korvane-pak list --help" for a failure inside list, "korvane-pak --help" otherwise.
std::string HelpHint(const CLI::App& app) {
    std::string command = Name();
    for (const CLI::App* sub : app.get_subcommands()) command += " " + sub->get_name();
    return "see '" + command + " --help'";
}

// CLI11 starts its messages with a capital ("A subcommand is required"); a line that goes on
// after "PROGRAM: " reads better in lower case, unless the first word is a name ("PAK is...").
std::string Sentence(std::string text) {
    const std::string word = text.substr(0, text.find(' '));
    const bool name = std::any_of(word.begin() + (word.empty() ? 0 : 1), word.end(),
                                  [](char c) { return std::isupper((unsigned char)c); });
    if (!word.empty() && !name) text[0] = char(std::tolower((unsigned char)text[0]));
    return text;
}

}  // namespace

void Configure(CLI::App& app, const std::string& programName, bool keepEngineLog) {
    Name() = programName;
    app.name(programName);
    app.set_version_flag("--version", programName + " " KORVANE_VERSION,
                         "Print the version and exit");
    // Tools speak for themselves: the engine's diagnostic lines would only repeat them in
    // another style.
    if (!keepEngineLog) platform::SetLogSink([](platform::LogLevel, std::string_view) {});
}

const std::string& ProgramName() {
    return Name();
}

std::optional<int> Parse(CLI::App& app, int argc, char** argv) {
    CLI::App* help = nullptr;
    std::string helpTopic;
    if (HasSubcommands(app)) {
        help = app.add_subcommand(kHelpCommand, "Print the help of a subcommand: help SUB");
        help->add_option("SUB", helpTopic, "The subcommand");
        const char* word = FirstWord(argc, argv);
        if (word && !FindSubcommand(app, word)) return UnknownSubcommand(word);
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& done) {
        return app.exit(done);  // --help or --version, printed on stdout
    } catch (const CLI::ParseError& error) {
        return UsageError(Sentence(error.what()) + " (" + HelpHint(app) + ")");
    }
    if (!help || !help->parsed()) return std::nullopt;
    if (helpTopic.empty()) {
        // app.help() would show the help of the subcommand given: "help" itself.
        const std::string text =
            app.get_formatter()->make_help(&app, app.get_name(), CLI::AppFormatMode::Normal);
        std::fputs(text.c_str(), stdout);
        return kExitOk;
    }
    CLI::App* topic = FindSubcommand(app, helpTopic);
    if (!topic || topic == help) return UnknownSubcommand(helpTopic);
    std::fputs(topic->help(app.get_name()).c_str(), stdout);
    return kExitOk;
}

int Error(const std::string& file, const std::string& reason) {
    if (file.empty())
        std::fprintf(stderr, "%s: %s\n", Name().c_str(), reason.c_str());
    else
        std::fprintf(stderr, "%s: %s: %s\n", Name().c_str(), QuoteControls(file).c_str(),
                     reason.c_str());
    return kExitFailure;
}

int SystemError(const std::string& file, int error) {
    return Error(file, std::strerror(error));
}

bool Fail(const std::string& file, const std::string& reason) {
    Error(file, reason);
    return false;
}

int UsageError(const std::string& reason) {
    std::fprintf(stderr, "%s: %s\n", Name().c_str(), reason.c_str());
    return kExitUsage;
}

std::string QuoteControls(std::string_view utf8) {
    std::string out;
    char quoted[8];
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = (unsigned char)utf8[i];
        const unsigned char next = i + 1 < utf8.size() ? (unsigned char)utf8[i + 1] : 0;
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            std::snprintf(quoted, sizeof quoted, "\\%03o", c);
            out += quoted;
        } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {
            // U+0080..U+009F, the second set of control characters (0x9B starts a sequence).
            std::snprintf(quoted, sizeof quoted, "\\u%04x", next);
            out += quoted;
            ++i;
        } else {
            out += char(c);
        }
    }
    return out;
}

}  // namespace tool
