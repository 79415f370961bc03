// Mendrel, run as a player runs it, without a display: what it prints, its exit code, and
// what the installation holds afterwards. The installed "game" is a small shell script
// that says "old", except where the real game has to run; the replacement on the patch
// medium is a small program of this machine that says "new".
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "e2e/process_test_util.h"
#include "unit/file/scoped_work_dir.h"

namespace fs = std::filesystem;

namespace {

// Every run is expected to begin its error output with these lines: refusals check the prefix with
// rfind(kStart, 0) == 0, and a successful run must print exactly kStart followed by kCopied.
const std::string kStart =
    "mendrel: 修正セットアップ: Korvaneの修正を行います。\n"
    "起動中のアプリケーションは全て終了して下さい。\n";
// The closing message of a successful run, which exits with code 0.
const std::string kCopied = "mendrel: 作業完了: 修正個所は全て修正しました。\n";
// The closing message these tests expect for refusals with codes 2, 3 and 4.
const std::string kCopyFailed = "mendrel: エラー: 修正に失敗しました。\n";
// The closing message these tests expect for code 1 refusals, where no usable installation was
// found.
const std::string kNotFound =
    "mendrel: 確認: Korvaneが検索できません。\n"
    "Korvaneがインストールされていない可能性があります。\n";

// The installed program: a shell script, so RunInstalled gets "old\n" from it.
const std::string kOldProgram = "#!/bin/sh\necho old\n";
// Read once during static initialization from the file the build names in NEW_PROGRAM_PATH. Holds
// compares against it, and AlteredProgram copies it.
const std::string kNewProgram = e2e::ReadText(NEW_PROGRAM_PATH);

// Which program a file holds, named briefly (a failure then prints no binary).
std::string Holds(const fs::path& path) {
    // The whole contents must match, so a partial copy of either program reports as "N other
    // bytes".
    const std::string bytes = e2e::ReadText(path);
    if (bytes == kOldProgram) return "old";
    if (bytes == kNewProgram) return "new";
    return std::to_string(bytes.size()) + " other bytes";
}

// The temporary stream closes at the end of the statement, before the mode is set. That mode
// replaces whatever the umask left, so the default 0644 gives a file that is not executable.
void WriteFile(const fs::path& path, const std::string& bytes, fs::perms mode = fs::perms(0644)) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    fs::permissions(path, mode);
}

// code stays -1 when mendrel could not be started or was killed on timeout, so it never equals an
// expected exit code.
struct Result {
    int code = -1;
    std::string err;
};

// Each case lives in its own folder under the work folder. NewCase must come first, because every
// path accessor builds on m_Case.
class Mendrel : public ::testing::Test {
public:
    // A fresh case folder: an installation holding the old program and a patch medium.
    void NewCase(const std::string& name) {
        m_Case = m_Root / name;
        // Written 0755 so that RunInstalled can execute it. The medium is left for each case to
        // build.
        WriteFile(Program(), kOldProgram, fs::perms(0755));
    }
    fs::path Install() const { return m_Case / "install"; }
    fs::path Program() const { return Install() / "korvane"; }
    fs::path Medium() const { return m_Case / "medium"; }
    fs::path Replacement() const { return Medium() / "data" / "korvane"; }
    // Passed to mendrel as XDG_DATA_HOME, which is why Record() sits under it.
    fs::path Xdg() const { return m_Case / "xdg"; }
    // The record the game writes, and the machine-wide one (in the case folder, not /etc).
    fs::path Record() const { return Xdg() / "korvane" / "app-paths"; }
    // Reaches mendrel through MENDREL_MACHINE_RECORD in Environment().
    fs::path MachineRecord() const { return m_Case / "etc" / "app-paths"; }
    // A file outside the installation that no run may change.
    fs::path Bystander() const { return m_Case / "other" / "korvane"; }

    // For the program /c/install/korvane this writes "Program=/c/install/korvane" and
    // "Path=/c/install". withPath=false drops the Path line.
    void WriteRecord(const fs::path& record, const fs::path& program, bool withPath = true) {
        WriteFile(record, "Program=" + program.string() + "\n" +
                              (withPath ? "Path=" + program.parent_path().string() + "\n" : ""));
    }
    // Writes the user's record, the one the game itself writes.
    void WriteRecord(const fs::path& program) { WriteRecord(Record(), program); }

    // mendrel runs from the medium as its working folder, with its error output captured to a file
    // in the case folder.
    Result Run(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> arguments{MENDREL_PATH};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        const std::string err = (m_Case / "mendrel.err").string();
        Result result;
        platform::ChildProcess mendrel;
        if (!mendrel.Start(arguments,
                           {.folder = Medium().string(), .environment = Environment(), .err = err}))
            return result;
        // A run that hangs (on a FIFO, say) is a failure, not a stuck test.
        if (!e2e::WaitFor([&] { return mendrel.HasEnded(result.code); })) {
            // Waits after the kill to reap the child, then forces the code to -1 so no case can
            // pass on a hung run.
            mendrel.Signal(SIGKILL);
            mendrel.Wait();
            result.code = -1;
        }
        // Read even after a kill, so a failure message shows whatever was printed.
        result.err = e2e::ReadText(err);
        return result;
    }
    // Empty DISPLAY and WAYLAND_DISPLAY make mendrel run as it does without a display.
    std::vector<std::string> Environment() const {
        return {"XDG_DATA_HOME=" + Xdg().string(),
                "MENDREL_MACHINE_RECORD=" + MachineRecord().string(),
                "DISPLAY=", "WAYLAND_DISPLAY="};
    }

    // What the installed program says when run ("old", "new"), or "" when it does not run.
    std::string RunInstalled() const {
        const std::string out = (m_Case / "installed.out").string();
        // A nonzero exit gives "", which never matches "old\n" or "new\n".
        if (platform::ChildProcess::Run({Program().string()}, {.out = out}) != 0) return "";
        return e2e::ReadText(out);
    }

    // The killed-copy test shows ".new" is the name of the temporary copy beside the program.
    void ExpectNoLeftovers() const {
        EXPECT_FALSE(fs::exists(Program().string() + ".new"));
        EXPECT_FALSE(fs::exists(Program().string() + ".old"));
    }

    ScopedWorkDir m_Work;
    // m_Work is declared before m_Root, so it is constructed first and Path() is ready when m_Root
    // is initialized.
    fs::path m_Root = m_Work.Path();
    fs::path m_Case;
};

bool EndsWith(const std::string& text, const std::string& end) {
    // The size test comes first, so the offset text.size() - end.size() cannot wrap around. For
    // example, "abc" and "bc" compare from offset 1.
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The new program with its ELF header changed at `offset` (e_machine: 18).
std::string AlteredProgram(size_t offset, uint16_t value) {
    std::string bytes = kNewProgram;
    // Stores the value low byte first over two bytes. 0x5A5A gives 0x5A at offsets 18 and 19.
    bytes[offset] = char(value & 0xFF);
    bytes[offset + 1] = char(value >> 8);
    return bytes;
}

// After every refusal, the installed program must still be the old one, must still run, and must
// have no ".new" or ".old" beside it.
TEST_F(Mendrel, RefusalsLeaveTheInstallationAsItWas) {
    struct Case {
        const char* name;
        std::function<void(Mendrel&)> setup;
        bool folderArgument;  // name an empty folder on the command line
        int code;
        // Refers to one of the namespace-level messages, which outlive the case array.
        const std::string& message;
        std::function<void(Mendrel&)> check = nullptr;  // more to hold afterwards
    };
    // Prefixes a medium setup with a correct user record, so that in these cases only the medium
    // is at fault.
    const auto withRecord = [](std::function<void(Mendrel&)> medium) {
        return [medium](Mendrel& t) {
            t.WriteRecord(t.Program());
            medium(t);
        };
    };
    const Case cases[] = {
        {"no record", [](Mendrel& t) { WriteFile(t.Replacement(), kNewProgram); }, false, 1,
         kNotFound},
        {"the machine-wide record lacks Path: it is still the one asked",
         [](Mendrel& t) {
             // A correct user record exists too, yet the run reports kNotFound. The machine-wide
             // record is used even without Path, and the user's record is not tried after it.
             t.WriteRecord(t.MachineRecord(), t.Program(), false);
             t.WriteRecord(t.Program());
             WriteFile(t.Replacement(), kNewProgram);
         },
         false, 1, kNotFound},
        {"the record's folder is gone",
         [](Mendrel& t) {
             // The record points into a folder that does not exist. The check afterwards requires
             // that the run did not create it.
             t.WriteRecord(t.m_Case / "gone" / "korvane");
             WriteFile(t.Replacement(), kNewProgram);
         },
         false, 4, kCopyFailed, [](Mendrel& t) { EXPECT_FALSE(fs::exists(t.m_Case / "gone")); }},
        {"Program= names a file that is not korvane in the folder of Path=",
         [](Mendrel& t) {
             WriteFile(t.Bystander(), kOldProgram);
             // Written by hand so that Program= and Path= disagree. The bystander named by
             // Program= must stay old.
             WriteFile(t.Record(),
                       "Program=" + t.Bystander().string() + "\nPath=" + t.Install().string());
             WriteFile(t.Replacement(), kNewProgram);
         },
         false, 1, kNotFound, [](Mendrel& t) { EXPECT_EQ(Holds(t.Bystander()), "old"); }},
        {"the installed program is a symbolic link",
         [](Mendrel& t) {
             WriteFile(t.Bystander(), kOldProgram, fs::perms(0755));
             // The program is replaced by a link to the bystander. Both the link and its target
             // must be left as they were.
             fs::remove(t.Program());
             fs::create_symlink(t.Bystander(), t.Program());
             t.WriteRecord(t.Program());
             WriteFile(t.Replacement(), kNewProgram);
         },
         false, 4, kCopyFailed,
         [](Mendrel& t) {
             EXPECT_TRUE(fs::is_symlink(t.Program()));
             EXPECT_EQ(Holds(t.Bystander()), "old");
         }},
        {"folder without the game",
         [](Mendrel& t) {
             t.WriteRecord(t.Program());
             WriteFile(t.Replacement(), kNewProgram);
             // Passed on the command line. The valid record is ignored, and the empty folder
             // yields kNotFound.
             fs::create_directories(t.m_Case / "empty");
         },
         true, 1, kNotFound},
        {"replacement missing", withRecord([](Mendrel& t) { fs::create_directories(t.Medium()); }),
         false, 3, kCopyFailed},
        {"replacement empty", withRecord([](Mendrel& t) { WriteFile(t.Replacement(), ""); }), false,
         3, kCopyFailed},
        {"replacement is a folder",
         withRecord([](Mendrel& t) { fs::create_directories(t.Replacement()); }), false, 3,
         kCopyFailed},
        {"replacement is a FIFO", withRecord([](Mendrel& t) {
             fs::create_directories(t.Replacement().parent_path());
             // An ASSERT here only returns from this lambda. A run that blocks opening the FIFO is
             // caught by Run's timeout, which gives code -1.
             ASSERT_EQ(mkfifo(t.Replacement().c_str(), 0644), 0);
         }),
         false, 3, kCopyFailed},
        {"replacement is a symbolic link to a program", withRecord([](Mendrel& t) {
             WriteFile(t.m_Case / "private" / "program", kNewProgram, fs::perms(0600));
             fs::create_directories(t.Replacement().parent_path());
             // A link from the medium to a 0600 program kept outside it.
             fs::create_symlink(t.m_Case / "private" / "program", t.Replacement());
         }),
         false, 3, kCopyFailed},
        {"the medium's data folder is a symbolic link", withRecord([](Mendrel& t) {
             WriteFile(t.m_Case / "private" / "korvane", kNewProgram, fs::perms(0600));
             fs::create_directories(t.Medium());
             // Here the data folder itself is the link, while the file it reaches is a plain
             // program.
             fs::create_directory_symlink(t.m_Case / "private", t.Medium() / "data");
         }),
         false, 3, kCopyFailed},
        {"replacement is a shell script, not a program",
         withRecord([](Mendrel& t) { WriteFile(t.Replacement(), "#!/bin/sh\necho new\n"); }), false,
         3, kCopyFailed},
        {"replacement is a program of another machine", withRecord([](Mendrel& t) {
             // e_machine 0x5A5A: no machine this runs on.
             WriteFile(t.Replacement(), AlteredProgram(18, 0x5A5A));
         }),
         false, 3, kCopyFailed},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Folders case0, case1 and so on keep each case's installation and records apart.
        NewCase("case" + std::to_string(index++));
        c.setup(*this);
        const Result result =
            Run(c.folderArgument ? std::vector<std::string>{(m_Case / "empty").string()}
                                 : std::vector<std::string>{});
        EXPECT_EQ(result.code, c.code);
        // True only when the error output starts with kStart.
        EXPECT_EQ(result.err.rfind(kStart, 0), 0u) << result.err;
        EXPECT_TRUE(EndsWith(result.err, c.message)) << result.err;
        // Holds checks the bytes and RunInstalled checks that the program still executes. The two
        // can differ after a partial write or a mode change.
        EXPECT_EQ(Holds(Program()), "old");
        EXPECT_EQ(RunInstalled(), "old\n");
        ExpectNoLeftovers();
        if (c.check) c.check(*this);
    }
}

// Each case must end with the new program in place, the installed mode kept, and the bystander
// untouched.
TEST_F(Mendrel, ReplacesTheProgramKeepingItsPermissions) {
    struct Case {
        const char* name;
        fs::perms mode;  // of the installed program, kept by the new one
        std::function<void(Mendrel&)> setup;
        bool folderArgument;  // the folder on the command line wins over a record elsewhere
    };
    const Case cases[] = {
        {"recorded by the game", fs::perms(0755), [](Mendrel& t) { t.WriteRecord(t.Program()); },
         false},
        {"read-only program", fs::perms(0555), [](Mendrel& t) { t.WriteRecord(t.Program()); },
         false},
        {"folder on the command line", fs::perms(0750),
         [](Mendrel& t) { t.WriteRecord(t.Bystander()); }, true},
        {"the machine-wide record comes before the user's", fs::perms(0755),
         [](Mendrel& t) {
             // The machine-wide record names the program, and the user's record names the
             // bystander. Success with the bystander still old shows the machine-wide record was
             // used.
             t.WriteRecord(t.MachineRecord(), t.Program());
             t.WriteRecord(t.Bystander());
         },
         false},
        {"a recorded program that is gone is created, executable", fs::perms(0755),
         [](Mendrel& t) {
             t.WriteRecord(t.Program());
             // Removed after the mode was set, so the expected 0755 is the mode the created file
             // gets.
             fs::remove(t.Program());
         },
         false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewCase("case" + std::to_string(index++));
        // Set before setup, so in the read-only case it is the installed program that is 0555.
        fs::permissions(Program(), c.mode);
        // The replacement is 0644 in every case, so the mode checked afterwards cannot have come
        // from it.
        WriteFile(Replacement(), kNewProgram, fs::perms(0644));
        // Written executable in every case. Every case expects it unchanged afterwards.
        WriteFile(Bystander(), kOldProgram, fs::perms(0755));
        c.setup(*this);

        const Result result = Run(c.folderArgument ? std::vector<std::string>{Install().string()}
                                                   : std::vector<std::string>{});
        EXPECT_EQ(result.code, 0);
        // Compared exactly: nothing may be printed beyond the start and success messages.
        EXPECT_EQ(result.err, kStart + kCopied);
        EXPECT_EQ(Holds(Program()), "new");
        EXPECT_EQ(fs::status(Program()).permissions(), c.mode);
        EXPECT_EQ(RunInstalled(), "new\n");
        EXPECT_EQ(Holds(Bystander()), "old");
        ExpectNoLeftovers();
    }
}

TEST_F(Mendrel, ACopyKilledMidwayLeavesTheOldProgramRunnable) {
    NewCase("killed");
    WriteRecord(Program());
    // A large replacement keeps the copy busy long enough to be caught in the middle.
    std::string big = kNewProgram;
    // 48 << 20 is 50,331,648 bytes: the new program followed by '#' padding.
    big.resize(size_t(48) << 20, '#');
    WriteFile(Replacement(), big);
    const fs::path temp = Program().string() + ".new";

    platform::ChildProcess mendrel;
    ASSERT_TRUE(
        mendrel.Start({MENDREL_PATH}, {.folder = Medium().string(), .environment = Environment()}));
    // The temporary file appearing means the copy has begun.
    ASSERT_TRUE(e2e::WaitFor([&] { return fs::exists(temp); }));
    mendrel.Signal(SIGKILL);
    // 128 + SIGKILL (137) is the code expected from a child killed by the signal.
    EXPECT_EQ(mendrel.Wait(), 128 + SIGKILL);
    ASSERT_TRUE(fs::exists(temp));
    // If the file already had the full size, the kill came too late to test anything.
    EXPECT_LT(fs::file_size(temp), big.size()) << "the copy was not caught midway";

    EXPECT_EQ(Holds(Program()), "old");
    EXPECT_EQ(RunInstalled(), "old\n");

    // The next run replaces what the stopped one left behind and completes.
    const Result result = Run();
    EXPECT_EQ(result.code, 0) << result.err;
    // The full padded size shows the leftover temporary was replaced, not resumed or kept.
    EXPECT_EQ(fs::file_size(Program()), big.size());
    EXPECT_EQ(RunInstalled(), "new\n");
    ExpectNoLeftovers();
}

TEST_F(Mendrel, RefusesWhileTheGameRuns) {
    NewCase("running");
    // The real game, installed in the case folder: it records itself when it starts.
    fs::copy_file(KORVANE_PATH, Program(), fs::copy_options::overwrite_existing);
    fs::permissions(Program(), fs::perms(0755));
    // Kept so that the bytes can be compared after the refused run.
    const std::string installed = e2e::ReadText(Program());
    WriteFile(Replacement(), kNewProgram);
    fs::create_directories(m_Case / "data" / "save");

    platform::ChildProcess game;
    // Only XDG_DATA_HOME is set, so the game writes its record to Record() in this case folder.
    ASSERT_TRUE(game.Start({Program().string(), "--headless", "--data", (m_Case / "data").string(),
                            "--save-dir", (m_Case / "data" / "save").string()},
                           {.environment = {"XDG_DATA_HOME=" + Xdg().string()}}));
    // The record appears once the game holds its single-instance guard.
    ASSERT_TRUE(e2e::WaitFor([&] { return fs::exists(Record()); }));

    Result result = Run();
    // Code 2 is the refusal while the game runs. Its message also contains "the game is running".
    EXPECT_EQ(result.code, 2);
    EXPECT_NE(result.err.find("the game is running"), std::string::npos) << result.err;
    EXPECT_TRUE(EndsWith(result.err, kCopyFailed)) << result.err;
    // EXPECT_TRUE rather than EXPECT_EQ, so a mismatch does not print the game's bytes.
    EXPECT_TRUE(e2e::ReadText(Program()) == installed);

    // Once the game has ended, the same run succeeds.
    game.Signal(SIGTERM);
    game.Wait();
    result = Run();
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(RunInstalled(), "new\n");
}

}  // namespace
