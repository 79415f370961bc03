// korvane-script run, driven as a script author drives it: the tool starts a game process
// on a script, and the test reads only what the tool prints and what the game leaves behind.
// A second process takes the shared block's mutex and dies holding it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/shared_memory.h"
#include "e2e/process_test_util.h"
#include "script/script_tool_block.h"
#include "unit/file/scoped_work_dir.h"

namespace fs = std::filesystem;

namespace {

const char* const kScenePath = "cfg\\scene\\s01.txt";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The command ids in the tool's "scene @ID ..." lines.
std::vector<uint32_t> SceneIds(const std::vector<std::string>& lines) {
    std::vector<uint32_t> ids;
    for (const std::string& line : lines)
        if (line.rfind("scene @", 0) == 0) ids.push_back(uint32_t(std::stoul(line.substr(7))));
    return ids;
}

class ScriptRun : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(m_Root / "data" / "cfg" / "scene"); }

    std::string Path(const std::string& name) const { return (m_Root / name).string(); }

    // Assembles the scene script from its text form with the tool, and keeps the
    // disassembled line of every command (the tool prints those lines).
    void WriteScene(const std::string& text) {
        std::ofstream(Path("scene.txt")) << text;
        ASSERT_EQ(platform::ChildProcess::Run({KORVANE_SCRIPT_PATH, "asm", Path("scene.txt"), "-o",
                                               Path("data/cfg/scene/s01.txt")}),
                  0);
        ASSERT_EQ(platform::ChildProcess::Run(
                      {KORVANE_SCRIPT_PATH, "disasm", Path("data/cfg/scene/s01.txt")},
                      {.out = Path("scene.dis")}),
                  0);
        m_TextLines.clear();
        for (const std::string& line : Lines(e2e::ReadText(Path("scene.dis"))))
            if (line.rfind("@", 0) == 0) m_TextLines[uint32_t(std::stoul(line.substr(1)))] = line;
    }

    std::vector<std::string> ToolArguments(const std::vector<std::string>& game) const {
        std::vector<std::string> arguments{KORVANE_SCRIPT_PATH, "run",    kScenePath,     "--data",
                                           Path("data"),        "--game", FAKE_GAME_PATH, "--"};
        arguments.insert(arguments.end(), game.begin(), game.end());
        return arguments;
    }

    // What a complete run prints: the file, then the line of each command in order.
    void ExpectRunOutput(const std::vector<std::string>& lines,
                         const std::vector<uint32_t>& order) {
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], std::string("scene ") + kScenePath);
        EXPECT_EQ(SceneIds(lines), order);
        for (size_t i = 1; i < lines.size() && i <= order.size(); ++i)
            EXPECT_EQ(lines[i], "scene " + m_TextLines[order[i - 1]]);
    }

    ScopedWorkDir m_Work;
    fs::path m_Root = m_Work.Path();
    std::map<uint32_t, std::string> m_TextLines;
};

TEST_F(ScriptRun, PrintsEachCommandAsExecutedAndEndsWithTheGame) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<uint32_t> order;  // the order the game executes the commands in
        int gameExit;
    };
    // Links that jump around the file: the order printed is the order executed.
    Case jumps{"links out of file order",
               "@1 Comment next=@5\n"
               "@2 Message name=\"ミナ\" text=\"二番目\" next=@3\n"
               "@3 HideWindow next=none\n"
               "@5 ShowWindow next=@2\n",
               {1, 5, 2, 3},
               0};
    // More commands at once than the tool sees between two looks at the block.
    Case burst{"a burst of commands", "", {}, 3};
    for (uint32_t id = 1; id <= 600; ++id) {
        burst.text += "@" + std::to_string(id) + " Wait time=" + std::to_string(id) + "\n";
        burst.order.push_back(id);
    }
    for (const Case& c : {jumps, burst}) {
        SCOPED_TRACE(c.name);
        WriteScene(c.text);
        const int code = platform::ChildProcess::Run(
            ToolArguments({"--exit-code", std::to_string(c.gameExit), "--done", Path("done")}),
            {.out = Path("tool.out"), .err = Path("tool.err")});
        EXPECT_EQ(code, c.gameExit) << e2e::ReadText(Path("tool.err"));
        // The tool returns once the game has finished its run.
        EXPECT_EQ(e2e::ReadText(Path("done")), std::to_string(c.order.size()) + "\n");
        ExpectRunOutput(Lines(e2e::ReadText(Path("tool.out"))), c.order);
        EXPECT_EQ(e2e::ReadText(Path("tool.err")), "");
    }
}

TEST_F(ScriptRun, ADeadToolOrMutexHolderLocksNobodyOut) {
    std::string text;
    std::vector<uint32_t> order;
    for (uint32_t id = 1; id <= 100; ++id) {
        text += "@" + std::to_string(id) + " Wait time=" + std::to_string(id) + "\n";
        order.push_back(id);
    }
    WriteScene(text);
    auto printed = [&] { return Lines(e2e::ReadText(Path("first.out"))).size(); };

    platform::ChildProcess first;
    ASSERT_TRUE(first.Start(ToolArguments({"--pause-ms", "10", "--done", Path("done")}),
                            {.out = Path("first.out")}));
    ASSERT_TRUE(e2e::WaitFor([&] { return printed() >= 5; }));

    // A second process takes the block's mutex and dies holding it.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        CSharedMemory block;
        const char held = block.Open(script_tool::kMappingName) && block.Map() ? 1 : 0;
        if (::write(ready[1], &held, 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const size_t whileHeld = printed();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(printed(), whileHeld) << "the tool went on while another process held the block";
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_TRUE(e2e::WaitFor([&] { return printed() > whileHeld + 2; }));

    // The tool dies in the middle of the run: the game goes on to its end.
    EXPECT_LT(printed(), order.size());
    first.Signal(SIGKILL);
    EXPECT_EQ(first.Wait(), 128 + SIGKILL);
    ASSERT_TRUE(e2e::WaitFor([&] { return fs::exists(Path("done")); }));
    EXPECT_TRUE(e2e::WaitFor([&] { return e2e::ReadText(Path("done")) == "100\n"; }));

    // The next tool runs as if nothing had happened.
    EXPECT_EQ(platform::ChildProcess::Run(ToolArguments({}), {.out = Path("second.out")}), 0);
    ExpectRunOutput(Lines(e2e::ReadText(Path("second.out"))), order);
}

}  // namespace
