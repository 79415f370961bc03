// The command lines of korvane and its tools as a user types them. Each row of a table is
// one command (a shell line run in the test's folder, the programs named $PAK, $SCRIPT,
// $SAVE, $VIEW and $KORVANE), the exit code it must give, the first words of its message
// and, where a fault was about files left behind, a shell test that must hold afterwards.
// The message is the first line on stderr that is not a line of the game's log ("[error]
// ..."), or the first line on stdout when there is none.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli_fixtures.h"
#include "unit/file/scoped_work_dir.h"

namespace {

using namespace cli_fixtures;

// One row of a command-line table, as RunCases runs and checks it.
struct SCase {
    const char* what;
    const char* command;
    int exitCode;
    const char* message;  // its first words; '*' stands for any text
    // Optional shell command run after the case; it must exit 0. When null, nothing more is
    // checked.
    const char* then = nullptr;
};

// Returns the whole file byte for byte; a file that cannot be opened gives empty text.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The message as defined above.
std::string Message(const std::string& out, const std::string& err) {
    // Any stderr line that starts with '[' is skipped, not only error lines, and so are empty
    // lines.
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] != '[') return line;
    // With no such line, the message is stdout up to its first newline: all of stdout when it has
    // none, and empty when stdout is empty.
    return out.substr(0, out.find('\n'));
}

// Whether text starts with pattern, '*' matching any run of characters.
bool StartsLike(const char* pattern, const char* text) {
    // The pattern only has to match a prefix, so an empty pattern matches any rest of the text,
    // and a row whose message is "" accepts every message.
    if (!*pattern) return true;
    // '*' first tries to match nothing, then eats one character and tries again; "*extracting"
    // matches "\rextracting 3/300" by eating the "\r".
    if (*pattern == '*')
        return StartsLike(pattern + 1, text) || (*text && StartsLike(pattern, text + 1));
    return *text == *pattern && StartsLike(pattern + 1, text + 1);
}

// Overwrites any existing values, so the $PAK-style names in commands always expand to the
// programs given by the KORVANE_* macros.
void SetPrograms() {
    setenv("PAK", KORVANE_PAK, 1);
    setenv("SCRIPT", KORVANE_SCRIPT, 1);
    setenv("SAVE", KORVANE_SAVE, 1);
    setenv("VIEW", KORVANE_VIEW, 1);
    setenv("KORVANE", KORVANE_GAME, 1);
}

// The rows run in order in the current folder, and a later row may use files that an earlier row
// made.
void RunCases(const std::vector<SCase>& cases) {
    SetPrograms();
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ": " + c.command);
        // The parentheses make the redirections cover the whole line, including its &&, ; and
        // pipes. Standard input comes from /dev/null, so a program that reads it sees end of file
        // at once.
        const std::string line = std::string("(") + c.command + ") >case.out 2>case.err </dev/null";
        // The status is that of the shell, so a compound line reports the exit code of its last
        // command.
        const int status = std::system(line.c_str());
        // ASSERT leaves RunCases, so no row after one whose shell was ended by a signal is run.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
        const std::string out = ReadText("case.out"), err = ReadText("case.err");
        const std::string message = Message(out, err);
        EXPECT_TRUE(StartsLike(c.message, message.c_str()))
            << "message: " << message << "\nstderr:\n"
            << err.substr(0, 2000);
        // Runs without redirection, after case.out and case.err hold this case's output, so it may
        // grep them.
        if (c.then) {
            EXPECT_EQ(std::system(c.then), 0) << "afterwards: " << c.then;
        }
    }
}

// Sets only id, kind and next; every other field keeps CAdvCommand's default.
CAdvCommand Record(uint32_t id, int32_t kind, uint32_t next) {
    CAdvCommand record;
    record.id = id;
    record.kind = kind;
    record.next = next;
    return record;
}

// Every program keeps the same conventions: --version, help for a subcommand both ways,
// "unknown subcommand", and exit 2 for every usage error.
TEST(CommandLineTest, Conventions) {
    ScopedWorkDir dir;
    struct STool {
        const char* variable;
        const char* name;
        const char* subcommand;  // null: the program has none
        const char* valid;       // arguments that parse
    };
    const STool tools[] = {{"$PAK", "korvane-pak", "list", "list x.pak"},
                           {"$SCRIPT", "korvane-script", "check", "check x.scr"},
                           {"$SAVE", "korvane-save", "check", "check cfg.sav"},
                           {"$VIEW", "korvane-view", nullptr, "x.bmp"},
                           {"$KORVANE", "korvane", nullptr, "--headless"}};
    // The texts must not move, or pointers to short strings held inside them would dangle. The
    // rows below need 44 texts (12 for each of the three tools with a subcommand, 4 for each of
    // the other two), within the 64 reserved.
    std::vector<std::string> texts;  // SCase holds pointers into these
    texts.reserve(64);
    // Stores the string and returns a pointer to its characters, which stays valid while texts
    // does not grow past its reserve.
    auto text = [&texts](std::string value) {
        return texts.emplace_back(std::move(value)).c_str();
    };
    std::vector<SCase> cases;
    for (const STool& tool : tools) {
        // Quoted, so the shell keeps the expanded program path as one word.
        const std::string run = std::string("\"") + tool.variable + "\"";
        const std::string name = tool.name;
        cases.push_back({"version", text(run + " --version"), 0, text(name + " 1.01")});
        cases.push_back({"unknown option", text(run + " " + tool.valid + " --no-such-option"), 2,
                         text(name + ": the following argument was not expected: --no-such")});
        // A program without subcommands is checked only for --version and an unknown option.
        if (!tool.subcommand) continue;
        const std::string sub = tool.subcommand;
        // Help must go to stdout, since only case.out is searched for the usage line.
        const std::string usage = "grep -q 'Usage: " + name + " " + sub + " ' case.out";
        cases.push_back({"help SUB", text(run + " help " + sub), 0, "*", text(usage)});
        cases.push_back({"SUB --help", text(run + " " + sub + " --help"), 0, "*", text(usage)});
        cases.push_back({"mistyped subcommand", text(run + " lsit"), 2,
                         text(name + ": unknown subcommand 'lsit'")});
        // '*' stands for the name of whichever argument the program reports as required.
        cases.push_back({"missing argument", text(run + " " + sub), 2,
                         text(name + ": * is required (see '" + name + " " + sub + " --help')")});
        cases.push_back({"no subcommand", text(run), 2, text(name + ": a subcommand is required")});
    }
    RunCases(cases);
}

TEST(CommandLineTest, Pak) {
    ScopedWorkDir dir;
    dir.Write("a/one.txt", "one");
    dir.Write("a/sub/two.txt", "two");
    dir.Write("big/small.txt", "x");
    dir.Write("big/huge", "");
    // int64_t(4) << 30 is 4294967296 bytes, one more than a 32-bit size can hold; the truncated
    // file is sparse and uses almost no disk.
    ASSERT_EQ(truncate((dir.Path() + "/big/huge").c_str(), int64_t(4) << 30), 0);  // sparse
    dir.Write("outside.txt", "outside");
    dir.Write("links/real.txt", "real");
    ASSERT_EQ(symlink((dir.Path() + "/outside.txt").c_str(), "links/l1"), 0);
    // A relative target that climbs out of the packed folder; the case checks that no stored name
    // contains "..".
    ASSERT_EQ(symlink("../outside.txt", "links/l2"), 0);
    std::filesystem::create_directories("dangling");
    ASSERT_EQ(symlink("/nonexistent/file", "dangling/x"), 0);
    std::filesystem::create_directories("fifo");
    ASSERT_EQ(mkfifo("fifo/p", 0600), 0);
    std::filesystem::create_directories("dirlink");
    ASSERT_EQ(symlink("../a", "dirlink/d"), 0);
    // Two names that differ only in letter case.
    dir.Write("dup/A.txt", "upper");
    dir.Write("dup/a.txt", "lower");
    dir.Write("ctlname/bad\nname", "x");
    // The name is length - 4 'n's plus ".txt", so it is exactly length bytes long (255 gives 251 +
    // 4), up to the usual 255-byte limit for one name on Linux; each file holds its length as
    // text.
    for (size_t length = 252; length <= 255; ++length)
        dir.Write("long/" + std::string(length - 4, 'n') + ".txt", std::to_string(length));
    for (int i = 0; i < 300; ++i) dir.Write("many/f" + std::to_string(i), std::to_string(i));
    WriteArchive("ctl.pak", {{"evil\nname.txt", "1"}, {"\033[2Jclear.txt", "2"}});
    // 33554432 zero bytes, which compress to a small block, so reading it back takes a measurable
    // time while the archive stays small.
    WriteArchive("zeros.pak", {{"zeros.bin", std::string(size_t(32) << 20, '\0')}});
    WriteArchive("cut.pak", {{"first.txt", "first"}, {"second.txt", std::string(4000, 's')}});
    // Cutting 10 bytes off the end leaves the 4000-byte second entry reaching past the end of the
    // file.
    std::filesystem::resize_file("cut.pak", std::filesystem::file_size("cut.pak") - 10);
    // The last block ends the file: its last four bytes are the size it announces.
    const auto announce = [&](const char* from, const char* to, uint32_t size) {
        std::vector<uint8_t> bytes = dir.Read(from);
        for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = uint8_t(size >> (8 * i));
        dir.Write(to, bytes);
    };
    // 0xFFFFFFFF is the 4294967295 bytes that the bomb case's message quotes.
    announce("zeros.pak", "bomb.pak", 0xFFFFFFFFu);
    // Announces 1000 bytes for a block that inflates to 32 MiB.
    announce("zeros.pak", "short.pak", 1000);
    // Links already inside an extraction's folder, one at the top and one deeper down.
    std::filesystem::create_directories("elsewhere");
    std::filesystem::create_directories("out-link/real");
    ASSERT_EQ(symlink("../elsewhere", "out-link/sub"), 0);
    // From out-link/real/deep, "../../elsewhere" reaches the same folder as out-link/sub does.
    ASSERT_EQ(symlink("../../elsewhere", "out-link/real/deep"), 0);
    // Entry names use backslashes as folder separators; top.txt passes through no link and must
    // still be written.
    WriteArchive("linked.pak", {{"real\\deep\\y.txt", "y"}, {"sub\\x.txt", "x"}, {"top.txt", "t"}});

    // Row order matters: links.pak, made by the second row, is read by the standard input, pipe
    // and JSON rows, and many.pak by the terminal row.
    RunCases({
        {"a file of 4 GiB is refused by name and nothing is written", "\"$PAK\" create big big.pak",
         1, "korvane-pak: big/huge: file of 4 GiB or more", "test ! -e big.pak"},
        {"links are stored under their own names with their targets' contents",
         "\"$PAK\" create links links.pak", 0, "3 files packed into links.pak",
         "\"$PAK\" list links.pak | grep -q ' l1$' && ! \"$PAK\" list links.pak | grep -q '[.][.]'"
         " && test \"$(\"$PAK\" cat links/l2)\" = outside"},
        {"a broken link is refused", "\"$PAK\" create dangling d.pak", 1,
         "korvane-pak: dangling/x: broken symbolic link", "test ! -e d.pak"},
        {"a FIFO is refused", "\"$PAK\" create fifo f.pak", 1,
         "korvane-pak: fifo/p: not a regular file (FIFO)"},
        {"a link to a folder is refused", "\"$PAK\" create dirlink l.pak", 1,
         "korvane-pak: dirlink/d: symbolic link to a folder"},
        {"two names the game cannot tell apart are refused", "\"$PAK\" create dup dup.pak", 1,
         "korvane-pak: dup/a.txt: the game cannot tell this name from dup/A.txt"},
        {"a name with a control character is refused, quoted", "\"$PAK\" create ctlname c.pak", 1,
         "korvane-pak: ctlname/bad\\nname: name holds a control character"},
        {"a cut-short archive lists with ? and fails", "\"$PAK\" list cut.pak", 1,
         "korvane-pak: cut.pak: second.txt: block lies outside the file",
         "head -1 case.out | grep -q '^packed archive, 2 entries' && grep -q '  *[?] ' case.out"},
        {"names of 252 to 255 bytes extract",
         "\"$PAK\" create long long.pak && "
         "\"$PAK\" extract long.pak out-long",
         0, "4 files packed into long.pak", "test \"$(ls out-long | wc -l)\" = 4"},
        {"many files extract, no temporaries, no progress on a pipe",
         "\"$PAK\" create many many.pak && \"$PAK\" extract many.pak out-many", 0,
         "300 files packed", "test \"$(ls -A out-many | wc -l)\" = 300 && test ! -s case.err"},
        {"progress shows on a terminal",
         "script -qec '\"$PAK\" extract many.pak out-tty' /dev/null", 0, "*extracting",
         "test \"$(ls out-tty | wc -l)\" = 300"},
        {"Ctrl-C during extraction leaves no temporary",
         "\"$PAK\" extract zeros.pak out-int & pid=$!; sleep 0.1; kill -INT $pid; wait $pid;"
         " ! find out-int -name '*.tmp' 2>/dev/null | grep -q .",
         0, ""},
        {"an entry announcing more than the game reads is refused, not inflated",
         "\"$PAK\" verify bomb.pak", 1,
         "korvane-pak: bomb.pak: zeros.bin: announces 4294967295 bytes; the game reads at most"},
        {"an entry holding more than it announces is refused",
         "\"$PAK\" extract short.pak out-short", 1,
         "korvane-pak: short.pak: zeros.bin: block holds more than the 1000 bytes",
         "test -z \"$(ls -A out-short)\""},
        {"extraction never goes through a link already in the folder",
         "\"$PAK\" extract linked.pak out-link", 1,
         "korvane-pak: linked.pak: real\\deep\\y.txt: out-link/real/deep is a symbolic link; not "
         "extracted through it",
         "grep -q 'sub.x.txt: out-link/sub is a symbolic link' case.err && "
         "test -z \"$(ls -A elsewhere)\" && test \"$(cat out-link/top.txt)\" = t"},
        {"control characters are quoted when listing", "\"$PAK\" list ctl.pak", 0,
         "packed archive, 2 entries",
         "grep -qF 'evil\\nname.txt' case.out && grep -qF '\\033[2Jclear.txt' case.out && "
         "! grep -q \"$(printf '\\033')\" case.out"},
        {"control characters are refused when extracting", "\"$PAK\" extract ctl.pak out-ctl", 1,
         "korvane-pak: ctl.pak: evil\\nname.txt: name holds a control character",
         "test -z \"$(ls -A out-ctl 2>/dev/null)\""},
        {"- is standard input", "\"$PAK\" list - < links.pak", 0, "packed archive, 3 entries"},
        {"a pipe works", "cat links.pak | \"$PAK\" verify /dev/stdin", 0,
         "/dev/stdin: 3 entries, all sound"},
        {"JSON listing", "\"$PAK\" list --json links.pak", 0,
         "{\"file\": \"links.pak\", \"kind\": \"packed archive\", \"entries\": ["},
        {"a folder is not an archive", "\"$PAK\" list a", 1, "korvane-pak: a: Is a directory"},
        {"a missing archive", "\"$PAK\" verify nope.pak", 1,
         "korvane-pak: nope.pak: No such file or directory"},
    });
}

TEST(CommandLineTest, Script) {
    ScopedWorkDir dir;
    std::filesystem::create_directories("folder");
    // A record stored without an id: loading gives it @3, the id the start marker names.
    WriteScript("zero.scr", {Record(1, 0, 3), Record(0, 2, 0)});
    // Record 1 leads to record 2, which ends with next 0.
    WriteScript("plain.scr", {Record(1, 0, 2), Record(2, 3, 0)});
    // The pipe row starts a reader on the FIFO in the background before writing into it, and
    // afterwards checks that pipe is still a FIFO.
    RunCases({
        {"disasm of a folder", "\"$SCRIPT\" disasm folder", 1,
         "korvane-script: folder: Is a directory"},
        {"asm of a folder", "\"$SCRIPT\" asm folder -o x.scr", 1,
         "korvane-script: folder: Is a directory", "test ! -e x.scr"},
        {"check of a folder", "\"$SCRIPT\" check folder", 1,
         "korvane-script: folder: Is a directory"},
        {"check of a damaged file", "\"$SCRIPT\" check /dev/null", 1,
         "korvane-script: /dev/null: shorter than the magic"},
        {"check sees ids as loading assigns them", "\"$SCRIPT\" check zero.scr", 0,
         "zero.scr: sound, 2 commands, scene command set"},
        {"- is standard input and output",
         "\"$SCRIPT\" disasm - < plain.scr | \"$SCRIPT\" asm - -o - | cmp - plain.scr", 0, ""},
        {"a pipe named as the output is written into, not replaced by a file",
         "mkfifo pipe && { timeout 10 cat pipe > got & } && \"$SCRIPT\" disasm plain.scr -o pipe "
         "&& wait && "
         "test -p pipe && \"$SCRIPT\" asm got -o - | cmp - plain.scr",
         0, ""},
        {"cond holds: exit 0", "\"$SCRIPT\" cond 'VAR[3]>=2' --var 53=2", 0, "1"},
        {"cond does not hold: exit 1", "\"$SCRIPT\" cond 'VAR[3]>=2' --var 53=1", 1, "0"},
        {"--var outside the store", "\"$SCRIPT\" cond 'FLG[0]==1' --var 1000=1", 2,
         "korvane-script: --var 1000=1: number 1000 is outside the current-play store"},
        {"--var without a value", "\"$SCRIPT\" cond 'FLG[0]==1' --var 7", 2,
         "korvane-script: --var 7: expected N=VALUE"},
    });
}

// check judges a store as the game does: the files it refuses are the ones the game sets
// aside when it starts.
TEST(CommandLineTest, Save) {
    ScopedWorkDir dir;
    std::filesystem::create_directories("game");
    // The store is 1000/100, while the row expects a configuration store to be 2000/100.
    WriteSaveFile("save/cfg.sav", StorePayload(1000, 100));
    // The eight raw bytes make the raw block the row reports.
    WriteSaveFile("save/global.sav", StorePayload(100, 30, 8));
    // size_t(1) << 20 = 1048576 trailing zero bytes, the count the row's message quotes.
    WriteSaveFile("save/save00.sav", StorePayload(1000, 100, 0, size_t(1) << 20));
    // The one sound store: the game leaves it in place, so the standard input rows can still read
    // it after the game row.
    WriteSaveFile("save/save05.sav", StorePayload(1000, 100));
    // A file whose name tells neither kind nor slot.
    dir.Write("save/other.bin", "x");
    // The game row expects exactly the three refused stores as .bad files, and then expects check
    // to accept the new cfg.sav and save00.sav.
    RunCases({
        {"a configuration store of the wrong shape", "\"$SAVE\" check save/cfg.sav", 1,
         "save/cfg.sav: not sound: shape 1000/100 differs from the store's 2000/100"},
        {"a store with a raw block", "\"$SAVE\" check save/global.sav", 1,
         "save/global.sav: not sound: raw block of 8 bytes"},
        {"valid counts followed by zeros", "\"$SAVE\" check save/save00.sav", 1,
         "save/save00.sav: not sound: 1048576 bytes after the last text"},
        {"a sound slot", "\"$SAVE\" check save/save05.sav", 0,
         "save/save05.sav: sound (slot store, 1000 numbers, 100 texts)"},
        {"the game sets aside exactly the files check refuses",
         "\"$KORVANE\" --data game --save-dir save --headless --frames 1", 0, "",
         "test -e save/cfg.sav.bad && test -e save/global.sav.bad && test -e save/save00.sav.bad"
         " && \"$SAVE\" check save/cfg.sav >/dev/null && \"$SAVE\" check save/save00.sav"
         " >/dev/null"},
        {"the kind given for standard input", "\"$SAVE\" check --kind config - < save/save05.sav",
         1, "standard input: not sound: shape 1000/100 differs"},
        {"dump of standard input", "\"$SAVE\" dump - < save/save05.sav", 0,
         "{\"intCount\": 1000, \"strCount\": 100, \"rawSize\": 0,"},
        {"a name that tells nothing", "\"$SAVE\" check save/other.bin", 2,
         "korvane-save: save/other.bin: the name does not tell what file this is"},
        {"a missing file", "\"$SAVE\" dump save/none.sav", 1,
         "korvane-save: save/none.sav: No such file or directory"},
    });
}

TEST(CommandLineTest, View) {
    ScopedWorkDir dir;
    // Header sizes are given per file; all three carry the same two pixels of data.
    WriteBmp("ok.bmp", 2, 1, 0);
    // Compression 1, which the row expects to be reported as RLE8.
    WriteBmp("rle.bmp", 2, 1, 1);
    // A width of 9000 is over the 8192-pixel side that the help and the error message name.
    WriteBmp("wide.bmp", 9000, 1, 0);
    std::filesystem::create_directories("run");
    // The runtime folder gets owner-only rights, as the XDG base directory rules ask, since it
    // serves as XDG_RUNTIME_DIR.
    chmod("run", 0700);
    RunCases({
        {"the help lists the formats", "\"$VIEW\" --help", 0, "Shows a picture",
         "grep -q 'Reads BMP' case.out && grep -q 'PNG' case.out && grep -q '8192' case.out"},
        {"a compressed BMP says why", "\"$VIEW\" rle.bmp -o x.png", 1,
         "korvane-view: rle.bmp: unsupported BMP compression 1 (RLE8)", "test ! -e x.png"},
        {"the size limit and its value", "\"$VIEW\" wide.bmp -o x.png", 1,
         "korvane-view: wide.bmp: picture of 9000 x 1 pixels is outside the size limit (at "
         "most 8192 pixels a side"},
        {"no display: said at once",
         "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR=\"$PWD/run\" "
         "timeout 60 \"$VIEW\" ok.bmp",
         1, "korvane-view: no display"},
        {"- is standard output", "\"$VIEW\" ok.bmp -o - > ok.png", 0, "ok.bmp: 2 x 1",
         "head -c 4 ok.png | grep -q PNG"},
        {"a missing picture", "\"$VIEW\" nope.bmp -o x.png", 1,
         "korvane-view: nope.bmp: no such picture"},
    });
}

TEST(CommandLineTest, Game) {
    ScopedWorkDir dir;
    std::filesystem::create_directories("data");
    std::filesystem::create_directories("one/save");
    std::filesystem::create_directories("two/save");
    std::filesystem::create_directories("run");
    chmod("run", 0700);
    // The file sits in start so that the first row can find it only by a path taken from the
    // folder the game starts in.
    dir.Write("start/input.txt", "2 key SPACE\n");
    // In the second-copy row, the first game is polled for up to 600 × 0.1 s until its log shows
    // the window line; the row's exit code is the second copy's, or 99 if the copy on the other
    // folders fails.
    RunCases({
        {"paths are taken from the folder the game starts in",
         "cd start && \"$KORVANE\" --data ../data --headless --frames 3 --screenshot shot.png "
         "--save-dir saves --input input.txt",
         0, "",
         "test -e start/shot.png && test -d start/saves && test ! -e data/shot.png && "
         "test ! -e data/saves"},
        {"an audio file that cannot be created",
         "\"$KORVANE\" --data data --headless --frames 3 --audio-out /nonexistent/a.wav", 1,
         "korvane: /nonexistent/a.wav: No such file or directory"},
        {"a save folder that is a file",
         "\"$KORVANE\" --data data --headless --frames 3 --save-dir /dev/null", 1,
         "korvane: /dev/null: Not a directory"},
        {"an unwritable screenshot is noticed before the run",
         "\"$KORVANE\" --data data --headless --frames 3 --screenshot /nonexistent/s.png "
         "--log-level info",
         1, "korvane: /nonexistent/s.png: No such file or directory",
         "! grep -q 'window client area' case.err"},
        {"a full disk: said once, exit 1",
         "\"$KORVANE\" --data data --headless --frames 120 --audio-out /dev/full", 1,
         "korvane: /dev/full: No space left on device",
         "test \"$(grep -c 'cannot write' case.err)\" = 1 && test -c /dev/full"},
        {"a file size limit: no partial recording is left",
         "ulimit -f 64; \"$KORVANE\" --data data --headless --frames 600 --audio-out a.wav", 1,
         "korvane: */a.wav: File too large", "test ! -e a.wav"},
        {"a clean exit leaves no lock files",
         "XDG_RUNTIME_DIR=\"$PWD/run\" \"$KORVANE\" --data data --headless --frames 3", 0, "",
         "test -z \"$(ls -A run)\""},
        {"- is standard input",
         "printf '2 key SPACE\\n' | \"$KORVANE\" --data data --headless --frames 3 --input -", 0,
         ""},
        {"a second copy on the same folders says so; other folders run",
         ": > first.log; \"$KORVANE\" --data one --save-dir one/save --headless "
         "--frames 100000000 --log-level info 2> first.log & first=$!; i=0; "
         "while ! grep -q 'window client area' first.log && [ $i -lt 600 ]; do sleep 0.1; "
         "i=$((i+1)); done; "
         "\"$KORVANE\" --data one --save-dir one/save --headless --frames 3 --screenshot "
         "second.png; code=$?; "
         "\"$KORVANE\" --data two --save-dir two/save --headless --frames 3 || code=99; "
         "kill $first; wait $first; exit $code",
         3, "korvane: */one: another copy of the game runs on this data and save folder",
         "test ! -e second.png"},
        {"no display: said at once",
         "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR=\"$PWD/run\" "
         "timeout 60 \"$KORVANE\" --data data --frames 3",
         1, "korvane: no display"},
        {"a missing data folder", "\"$KORVANE\" --data nope --headless --frames 3", 1,
         "korvane: */nope: No such file or directory"},
        {"--input without --headless", "\"$KORVANE\" --data data --input start/input.txt", 2,
         "korvane: --input and --audio-out work on the headless host only"},
    });
}

}  // namespace
