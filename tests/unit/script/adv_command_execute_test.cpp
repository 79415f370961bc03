// CAdvCommandControl::Execute over a small test factory: the translator returns the
// command's num[0] as its step result and, for result 4, jumps to branch[0] itself.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "script/adv_command_control.h"

namespace {

class TestTranslator : public IAdvTranslator {
public:
    CAdvCommandControl* control = nullptr;
    std::vector<uint32_t> executed;
    std::function<void(const CAdvCommand&)> hook;

    int Execute(const CAdvCommand& command) override {
        executed.push_back(command.id);
        if (hook) hook(command);
        if (command.num[0] == kAdvStepJumped) control->Jump(command.branch[0]);
        return command.num[0];
    }
};

// Kinds below 0 have no translator.
class TestFactory : public IAdvTranslatorFactory {
public:
    TestTranslator translator;
    int created = 0;
    int released = 0;

    IAdvTranslator* Create(int32_t kind) override {
        if (kind < 0) return nullptr;
        ++created;
        return &translator;
    }
    void Release(IAdvTranslator* t) override {
        EXPECT_EQ(&translator, t);
        ++released;
    }
};

struct Step {
    uint32_t id;
    int result;  // num[0]
    uint32_t next;
    uint32_t branch = 0;
    int32_t kind = 0;
};

class AdvExecute : public ::testing::Test {
protected:
    AdvExecute() { factory.translator.control = &control; }

    void Build(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            CAdvCommand record;
            record.id = s.id;
            record.num[0] = s.result;
            record.next = s.next;
            record.branch[0] = s.branch;
            record.kind = s.kind;
            control.Add(record);
        }
        control.Jump(kAdvStartId);
    }

    // Runs one Execute and returns the ids the translator saw in it.
    std::vector<uint32_t> Run(bool expected = true) {
        factory.translator.executed.clear();
        EXPECT_EQ(expected, control.Execute(lastId));
        return factory.translator.executed;
    }

    using Ids = std::vector<uint32_t>;
    TestFactory factory;
    CAdvCommandControl control{&factory};
    uint32_t lastId = 12345;
};

}  // namespace

TEST_F(AdvExecute, RunsCommandsUntilOneYields) {
    // The marker's own num[0] (1) would stop the walk if it were ever translated.
    Build({{1, 1, 3}, {3, 2, 4}, {4, 1, 5}, {5, 1, 0}});
    EXPECT_EQ((Ids{3, 4}), Run());
    EXPECT_EQ(4u, lastId);
    EXPECT_EQ(5u, control.GetCurrentId());
    EXPECT_EQ((Ids{5}), Run());  // next 0: the script ends
    EXPECT_EQ(nullptr, control.GetCurrent());
    lastId = 0;
    EXPECT_EQ(Ids{}, Run(false));
    EXPECT_EQ(0u, lastId);
    EXPECT_EQ(factory.created, factory.released);
}

TEST_F(AdvExecute, UnfinishedCommandRunsAgain) {
    for (int result : {3, 0, 7, -1}) {
        control.Clear();
        Build({{1, 0, 3}, {3, result, 4}, {4, 1, 0}});
        EXPECT_EQ((Ids{3}), Run()) << result;
        EXPECT_EQ((Ids{3}), Run()) << result;
        EXPECT_EQ(3u, control.GetCurrentId());
    }
}

TEST_F(AdvExecute, JumpsAndMissingTargets) {
    // 3 jumps to 6, which continues to 4; 4 yields.
    Build({{1, 0, 3}, {3, 4, 5, 6}, {5, 1, 0}, {6, 2, 4}, {4, 1, 0}});
    EXPECT_EQ((Ids{3, 6, 4}), Run());
    EXPECT_EQ(4u, lastId);

    // A jump to an id no record has: true now, false on the next call; lastId is 0
    // because nothing is current after the jump.
    control.Clear();
    Build({{1, 0, 3}, {3, 4, 5, 99}, {5, 1, 0}});
    EXPECT_EQ((Ids{3}), Run());
    EXPECT_EQ(0u, lastId);
    EXPECT_EQ(Ids{}, Run(false));

    // A next that names nothing ends the script.
    control.Clear();
    Build({{1, 0, 3}, {3, 2, 42}});
    EXPECT_EQ((Ids{3}), Run());
    EXPECT_EQ(nullptr, control.GetCurrent());
}

TEST_F(AdvExecute, KindsWithoutTranslatorAreSkipped) {
    Build({{1, 0, 3}, {3, 1, 4, 0, -5}, {4, 1, 0}});
    EXPECT_EQ((Ids{4}), Run());
    EXPECT_EQ(4u, lastId);
    EXPECT_EQ(1, factory.created);
}

TEST_F(AdvExecute, StartMarkerAloneAndNoWork) {
    // Only a start marker whose next is missing: true, lastId untouched, then no work.
    Build({{1, 1, 0}});
    EXPECT_EQ(Ids{}, Run());
    EXPECT_EQ(12345u, lastId);
    EXPECT_EQ(Ids{}, Run(false));

    CAdvCommandControl empty(&factory);
    EXPECT_FALSE(empty.Execute(lastId));
    CAdvCommandControl readOnly;
    CAdvCommand marker;
    marker.id = kAdvStartId;
    readOnly.Add(marker);
    readOnly.Jump(kAdvStartId);
    EXPECT_FALSE(readOnly.Execute(lastId));
    EXPECT_EQ(kAdvStartId, readOnly.GetCurrentId());
}

TEST_F(AdvExecute, LoopThatNeverYieldsIsCutAfterTheStepBudget) {
    Build({{1, 0, 3}, {3, 2, 4}, {4, 2, 3}});
    const Ids first = Run();
    // The marker counts as a step too.
    EXPECT_EQ(CAdvCommandControl::kMaxStepsPerCall - 1, first.size());
    EXPECT_TRUE(control.GetCurrent() != nullptr);
    EXPECT_EQ(CAdvCommandControl::kMaxStepsPerCall, Run().size());
}

TEST_F(AdvExecute, TranslatorThatEditsTheStore) {
    // Removing an earlier record moves every position; the walk still follows the ids.
    Build({{1, 0, 3}, {9, 1, 0}, {3, 2, 4}, {4, 2, 5}, {5, 1, 0}});
    factory.translator.hook = [this](const CAdvCommand& command) {
        if (command.id == 3) control.RemoveById(9);
        if (command.id == 4) control.SetNext(4, 9);  // 9 is gone: the script ends after 4
    };
    EXPECT_EQ((Ids{3, 4}), Run());
    EXPECT_EQ(nullptr, control.GetCurrent());
    EXPECT_EQ(4, control.GetCount());
}
