// Mendrel, run as a player runs it, without a display: what it prints, its exit code, and
// what the installation holds afterwards. The installed "game" is a small shell script
// that says which version it is, except where the real game has to run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "e2e/process_test_util.h"
#include "unit/file/scoped_work_dir.h"

namespace fs = std::filesystem;

namespace {

const std::string kStart =
    "mendrel: 修正セットアップ: Korvaneの修正を行います。\n"
    "起動中のアプリケーションは全て終了して下さい。\n";
const std::string kCopied = "mendrel: 作業完了: 修正個所は全て修正しました。\n";
const std::string kCopyFailed = "mendrel: エラー: 修正に失敗しました。\n";
const std::string kNotFound =
    "mendrel: 確認: Korvaneが検索できません。\n"
    "Korvaneがインストールされていない可能性があります。\n";

const std::string kOldProgram = "#!/bin/sh\necho old\n";
const std::string kNewProgram = "#!/bin/sh\necho new\n";

void WriteFile(const fs::path& path, const std::string& bytes, fs::perms mode = fs::perms(0644)) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    fs::permissions(path, mode);
}

struct Result {
    int code = -1;
    std::string err;
};

class Mendrel : public ::testing::Test {
public:
    // A fresh case folder: an installation holding the old program and a patch medium.
    void NewCase(const std::string& name) {
        m_Case = m_Root / name;
        WriteFile(Program(), kOldProgram, fs::perms(0755));
    }
    fs::path Install() const { return m_Case / "install"; }
    fs::path Program() const { return Install() / "korvane"; }
    fs::path Medium() const { return m_Case / "medium"; }
    fs::path Replacement() const { return Medium() / "data" / "korvane"; }
    fs::path Xdg() const { return m_Case / "xdg"; }
    fs::path Record() const { return Xdg() / "korvane" / "app-paths"; }

    void WriteRecord(const fs::path& program, bool withPath = true) {
        WriteFile(Record(), "Program=" + program.string() + "\n" +
                                (withPath ? "Path=" + program.parent_path().string() + "\n" : ""));
    }

    Result Run(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> arguments{MENDREL_PATH};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        const std::string err = (m_Case / "mendrel.err").string();
        Result result;
        result.code = platform::ChildProcess::Run(
            arguments,
            {.folder = Medium().string(),
             .environment = {"XDG_DATA_HOME=" + Xdg().string(), "DISPLAY=", "WAYLAND_DISPLAY="},
             .err = err});
        result.err = e2e::ReadText(err);
        return result;
    }

    // What the installed program says when run ("old", "new"), or "" when it does not run.
    std::string RunInstalled() const {
        const std::string out = (m_Case / "installed.out").string();
        if (platform::ChildProcess::Run({Program().string()}, {.out = out}) != 0) return "";
        return e2e::ReadText(out);
    }

    void ExpectNoLeftovers() const {
        EXPECT_FALSE(fs::exists(Program().string() + ".new"));
        EXPECT_FALSE(fs::exists(Program().string() + ".old"));
    }

    ScopedWorkDir m_Work;
    fs::path m_Root = m_Work.Path();
    fs::path m_Case;
};

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST_F(Mendrel, RefusalsLeaveTheInstallationAsItWas) {
    struct Case {
        const char* name;
        std::function<void(Mendrel&)> setup;
        bool folderArgument;  // name an empty folder on the command line
        int code;
        const std::string& message;
    };
    const Case cases[] = {
        {"no record", [](Mendrel& t) { WriteFile(t.Replacement(), kNewProgram); }, false, 1,
         kNotFound},
        {"record points nowhere",
         [](Mendrel& t) {
             t.WriteRecord(t.m_Case / "gone" / "korvane");
             WriteFile(t.Replacement(), kNewProgram);
         },
         false, 1, kNotFound},
        {"record without Path",
         [](Mendrel& t) {
             t.WriteRecord(t.Program(), false);
             WriteFile(t.Replacement(), kNewProgram);
         },
         false, 1, kNotFound},
        {"folder without the game",
         [](Mendrel& t) {
             t.WriteRecord(t.Program());
             WriteFile(t.Replacement(), kNewProgram);
             fs::create_directories(t.m_Case / "empty");
         },
         true, 1, kNotFound},
        {"replacement missing",
         [](Mendrel& t) {
             t.WriteRecord(t.Program());
             fs::create_directories(t.Medium());
         },
         false, 3, kCopyFailed},
        {"replacement empty",
         [](Mendrel& t) {
             t.WriteRecord(t.Program());
             WriteFile(t.Replacement(), "");
         },
         false, 3, kCopyFailed},
        {"replacement is a folder",
         [](Mendrel& t) {
             t.WriteRecord(t.Program());
             fs::create_directories(t.Replacement());
         },
         false, 3, kCopyFailed},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewCase("case" + std::to_string(index++));
        c.setup(*this);
        const Result result =
            Run(c.folderArgument ? std::vector<std::string>{(m_Case / "empty").string()}
                                 : std::vector<std::string>{});
        EXPECT_EQ(result.code, c.code);
        EXPECT_EQ(result.err.rfind(kStart, 0), 0u) << result.err;
        EXPECT_TRUE(EndsWith(result.err, c.message)) << result.err;
        EXPECT_EQ(e2e::ReadText(Program()), kOldProgram);
        EXPECT_EQ(RunInstalled(), "old\n");
        ExpectNoLeftovers();
    }
}

TEST_F(Mendrel, ReplacesTheProgramKeepingItsPermissions) {
    struct Case {
        const char* name;
        fs::perms mode;
        bool folderArgument;  // the folder on the command line wins over a record elsewhere
    };
    const Case cases[] = {
        {"recorded by the game", fs::perms(0755), false},
        {"read-only program", fs::perms(0555), false},
        {"folder on the command line", fs::perms(0750), true},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewCase("case" + std::to_string(index++));
        fs::permissions(Program(), c.mode);
        WriteFile(Replacement(), kNewProgram, fs::perms(0644));
        const fs::path other = m_Case / "other" / "korvane";
        WriteFile(other, kOldProgram, fs::perms(0755));
        WriteRecord(c.folderArgument ? other : Program());

        const Result result = Run(c.folderArgument ? std::vector<std::string>{Install().string()}
                                                   : std::vector<std::string>{});
        EXPECT_EQ(result.code, 0);
        EXPECT_EQ(result.err, kStart + kCopied);
        EXPECT_EQ(e2e::ReadText(Program()), kNewProgram);
        EXPECT_EQ(fs::status(Program()).permissions(), c.mode);
        EXPECT_EQ(RunInstalled(), "new\n");
        EXPECT_EQ(e2e::ReadText(other), kOldProgram);
        ExpectNoLeftovers();
    }
}

TEST_F(Mendrel, ACopyKilledMidwayLeavesTheOldProgramRunnable) {
    NewCase("killed");
    WriteRecord(Program());
    // A large replacement keeps the copy busy long enough to be caught in the middle.
    std::string big = kNewProgram + "exit 0\n";
    big.resize(size_t(48) << 20, '#');
    WriteFile(Replacement(), big);
    const fs::path temp = Program().string() + ".new";

    platform::ChildProcess mendrel;
    ASSERT_TRUE(mendrel.Start({MENDREL_PATH}, {.folder = Medium().string(),
                                               .environment = {"XDG_DATA_HOME=" + Xdg().string(),
                                                               "DISPLAY=", "WAYLAND_DISPLAY="}}));
    ASSERT_TRUE(e2e::WaitFor([&] { return fs::exists(temp); }));
    mendrel.Signal(SIGKILL);
    EXPECT_EQ(mendrel.Wait(), 128 + SIGKILL);
    ASSERT_TRUE(fs::exists(temp));
    EXPECT_LT(fs::file_size(temp), big.size()) << "the copy was not caught midway";

    EXPECT_EQ(e2e::ReadText(Program()), kOldProgram);
    EXPECT_EQ(RunInstalled(), "old\n");

    // The next run replaces what the stopped one left behind and completes.
    const Result result = Run();
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(fs::file_size(Program()), big.size());
    EXPECT_EQ(RunInstalled(), "new\n");
    ExpectNoLeftovers();
}

TEST_F(Mendrel, RefusesWhileTheGameRuns) {
    NewCase("running");
    // The real game, installed in the case folder: it records itself when it starts.
    fs::copy_file(KORVANE_PATH, Program(), fs::copy_options::overwrite_existing);
    fs::permissions(Program(), fs::perms(0755));
    const std::string installed = e2e::ReadText(Program());
    WriteFile(Replacement(), kNewProgram);
    fs::create_directories(m_Case / "data" / "save");

    platform::ChildProcess game;
    ASSERT_TRUE(game.Start({Program().string(), "--headless", "--data", (m_Case / "data").string(),
                            "--save-dir", (m_Case / "data" / "save").string()},
                           {.environment = {"XDG_DATA_HOME=" + Xdg().string()}}));
    // The record appears once the game holds its single-instance guard.
    ASSERT_TRUE(e2e::WaitFor([&] { return fs::exists(Record()); }));

    Result result = Run();
    EXPECT_EQ(result.code, 2);
    EXPECT_NE(result.err.find("the game is running"), std::string::npos) << result.err;
    EXPECT_TRUE(EndsWith(result.err, kCopyFailed)) << result.err;
    EXPECT_EQ(e2e::ReadText(Program()), installed);

    game.Signal(SIGTERM);
    game.Wait();
    result = Run();
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(RunInstalled(), "new\n");
}

}  // namespace
