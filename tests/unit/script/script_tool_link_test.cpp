// The game's side of the script-tool link, seen from the tool's side of the block: every
// field is checked at its byte offset, as an authoring tool reads it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "script/script_tool_link_shm.h"

namespace {

class ScriptToolLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Name = "korvane test link " + std::to_string(::getpid()) + " " +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ASSERT_TRUE(m_Tool.Create(m_Name, 544, 0));
    }

    // Runs access on the tool's view of the block.
    template <typename Access>
    void Tool(Access access) {
        auto* block = static_cast<uint8_t*>(m_Tool.Map());
        ASSERT_NE(block, nullptr);
        access(block);
        m_Tool.Unmap();
    }
    uint8_t Byte(size_t offset) {
        uint8_t value = 0;
        Tool([&](uint8_t* block) { value = block[offset]; });
        return value;
    }
    int32_t Int(size_t offset) {
        int32_t value = 0;
        Tool([&](uint8_t* block) { std::memcpy(&value, block + offset, 4); });
        return value;
    }
    std::string Text(size_t offset) {
        std::string value;
        Tool([&](uint8_t* block) { value = reinterpret_cast<const char*>(block + offset); });
        return value;
    }
    void Request(const char* scene, int32_t mode, const char* flow) {
        Tool([&](uint8_t* block) {
            std::strcpy(reinterpret_cast<char*>(block + 4), scene);
            std::memcpy(block + 272, &mode, 4);
            std::strcpy(reinterpret_cast<char*>(block + 276), flow);
        });
    }

    std::string m_Name;
    CSharedMemory m_Tool;
};

TEST_F(ScriptToolLinkTest, AnInactiveLinkOnlySaysTheGameIsThere) {
    Request("cfg\\scene\\a.txt", 1, "cfg\\flow\\0.txt");
    {
        CScriptToolLink link(m_Name);
        EXPECT_EQ(Byte(1), 1);
        for (const char* argument : {"", "script_tool_execute", "SCRIPT_TOOL_EXECUTE "}) {
            EXPECT_FALSE(link.Start(argument)) << argument;
            EXPECT_FALSE(link.IsActive());
        }
        EXPECT_EQ(link.GetRequestedScene(), "");
        EXPECT_EQ(link.GetRequestedFlow(), "");
        EXPECT_EQ(link.GetRunMode(), 0);
        link.ReportSceneFile("cfg\\scene\\b.txt");
        link.ReportSceneCommand(5);
        link.ReportFlowCommand(6);
        link.Finish();
    }
    EXPECT_EQ(Byte(1), 0);
    EXPECT_EQ(Text(4), "cfg\\scene\\a.txt");
    EXPECT_EQ(Int(264), 0);
    EXPECT_EQ(Int(536), 0);
    for (size_t offset : {268, 269, 542}) EXPECT_EQ(Byte(offset), 0) << offset;
}

TEST_F(ScriptToolLinkTest, AnActiveLinkReportsAtTheFieldsAndInTheJournal) {
    Request("cfg\\scene\\a.txt", 1, "cfg\\flow\\0.txt");
    // The tool's own bytes and the reserved byte are never written by the game.
    Tool([](uint8_t* block) {
        for (size_t offset : {0, 2, 3, 540, 541, 543}) block[offset] = 0x5A;
    });
    {
        CScriptToolLink link(m_Name);
        ASSERT_TRUE(link.Start("SCRIPT_TOOL_EXECUTE"));
        EXPECT_EQ(Byte(268), 1);
        EXPECT_EQ(link.GetRequestedScene(), "cfg\\scene\\a.txt");
        EXPECT_EQ(link.GetRequestedFlow(), "cfg\\flow\\0.txt");
        EXPECT_EQ(link.GetRunMode(), 1);

        link.ReportFlowFile("cfg\\flow\\1.txt");
        link.ReportFlowCommand(1);
        link.ReportSceneFile("cfg\\scene\\b.txt");
        link.ReportSceneCommand(1);
        link.ReportSceneCommand(-7);
        link.ReportFlowCommand(0x12345678);
        EXPECT_EQ(Text(276), "cfg\\flow\\1.txt");
        EXPECT_EQ(Text(4), "cfg\\scene\\b.txt");
        EXPECT_EQ(Int(264), -7);
        EXPECT_EQ(Int(536), 0x12345678);
        EXPECT_EQ(Byte(269), 0);

        platform::SharedMemory journal;
        ASSERT_TRUE(journal.Open(script_tool::JournalName(m_Name)));
        const auto* view = static_cast<const uint8_t*>(journal.Map());
        ASSERT_NE(view, nullptr);
        using script_tool::Report;
        const script_tool::JournalEntry expected[] = {
            {Report::FlowFile, 0, "cfg\\flow\\1.txt"},
            {Report::FlowCommand, 1, ""},
            {Report::SceneFile, 0, "cfg\\scene\\b.txt"},
            {Report::SceneCommand, 1, ""},
            {Report::SceneCommand, -7, ""},
            {Report::FlowCommand, 0x12345678, ""},
        };
        ASSERT_EQ(script_tool::JournalCount(view), std::size(expected));
        for (size_t i = 0; i < std::size(expected); ++i) {
            const script_tool::JournalEntry entry = script_tool::ReadJournal(view, i);
            EXPECT_EQ(entry.what, expected[i].what) << i;
            EXPECT_EQ(entry.id, expected[i].id) << i;
            EXPECT_EQ(entry.path, expected[i].path) << i;
        }
    }
    // Leaving finishes the run.
    EXPECT_EQ(Byte(269), 1);
    EXPECT_EQ(Byte(542), 1);
    EXPECT_EQ(Byte(1), 0);
    for (size_t offset : {0, 2, 3, 540, 541, 543}) EXPECT_EQ(Byte(offset), 0x5A) << offset;
}

TEST_F(ScriptToolLinkTest, APathTooLongForItsFieldIsNotCutIntoAnotherName) {
    CScriptToolLink link(m_Name);
    ASSERT_TRUE(link.Start("SCRIPT_TOOL_EXECUTE"));
    // No tool wrote a request: an empty scene in run mode 0.
    EXPECT_EQ(link.GetRequestedScene(), "");
    EXPECT_EQ(link.GetRunMode(), 0);
    link.ReportSceneCommand(42);
    link.ReportSceneFile(std::string(259, 'a'));
    EXPECT_EQ(Text(4), std::string(259, 'a'));
    link.ReportSceneFile(std::string(260, 'b'));
    EXPECT_EQ(Text(4), "");
    EXPECT_EQ(Int(264), 42);  // the next field is untouched
}

}  // namespace
