/*
 * Tests the scene manager's frame loop. ChangeScene, CallScene, CallSceneKeep, ReturnScene and
 * EndAllScenes only record a request, and the next Move carries it out through the factory: it
 * runs Init, deletes or keeps scenes and pushes or pops a stack of callers, then moves the current
 * scene. Logging scenes write every call into one shared log, so the exact order of init, move,
 * redraw, return and delete can be compared, and scripts can make requests from inside Init.
 */
#include "scene/scene_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// A scene that writes every call into the log and can run a scripted action on Init or Move.
class LoggingScene : public IScene {
public:
    LoggingScene(int id, Log& log) : m_Id(id), m_Log(log) {}
    ~LoggingScene() override { Note("delete"); }
    void Init() override {
        Note("init");
        if (onInit) onInit();
    }
    int Move() override {
        Note("move");
        ++moves;
        if (onMove) onMove();
        // Move returns the id times 10, so a test can tell which scene moved, while Draw, Redraw
        // and Restore return the id.
        return m_Id * 10;
    }
    int Draw() override { return Noted("draw"); }
    int Redraw() override { return Noted("redraw"); }
    int Restore() override { return Noted("restore"); }
    void OnReturn(int ended) override { Note("return from " + std::to_string(ended)); }

    // These run inside Init and Move, so a scene can make requests while the manager is handling
    // one.
    std::function<void()> onInit;
    std::function<void()> onMove;
    int moves = 0;

private:
    void Note(const std::string& what) { m_Log.push_back(std::to_string(m_Id) + " " + what); }
    int Noted(const std::string& what) {
        Note(what);
        return m_Id;
    }
    int m_Id;
    Log& m_Log;
};

// Makes logging scenes for ids 1-9; id 9 is long-lived (like the play scene): handed out
// again and again and never deleted by DestroyScene.
class TestFactory : public ISceneFactory {
public:
    // The long-lived scene is a member of the factory, so its "delete" is logged when the factory
    // itself is destroyed.
    explicit TestFactory(Log& log) : m_Log(log), m_LongLived(9, log) {}
    IScene* CreateScene(int id) override {
        if (id == 9) return &m_LongLived;
        // Ids outside 1 to 9 give null, which the unknown-id test relies on.
        if (id < 1 || id > 9) return nullptr;
        auto* scene = new LoggingScene(id, m_Log);
        // The setup runs before the scene is returned, so onInit is already in place when the
        // manager calls Init.
        if (auto it = setups.find(id); it != setups.end()) it->second(*scene);
        return scene;
    }
    void DestroyScene(IScene* scene) override {
        if (scene != &m_LongLived) delete scene;
    }
    Log& m_Log;
    // Scripts given to every new scene of an id.
    std::map<int, std::function<void(LoggingScene&)>> setups;
    LoggingScene m_LongLived;
};

class SceneManagerTest : public ::testing::Test {
protected:
    SceneManagerTest() {
        // The manager owns the factory, and the raw pointer is kept only to edit setups and reach
        // the long-lived scene.
        auto factory = std::make_unique<TestFactory>(m_Log);
        m_Factory = factory.get();
        m_Manager.SetFactory(std::move(factory));
    }
    // The log since the last call.
    Log Take() {
        Log taken;
        taken.swap(m_Log);
        return taken;
    }

    Log m_Log;
    CSceneManager m_Manager;
    TestFactory* m_Factory;
};

TEST_F(SceneManagerTest, StartsIdleAndCreatesOnTheFirstMove) {
    EXPECT_TRUE(m_Manager.IsIdle());
    EXPECT_EQ(m_Manager.GetSceneId(), -1);
    // With no scene and no request, Move returns 0.
    EXPECT_EQ(m_Manager.Move(), 0);
    m_Manager.ChangeScene(1);
    EXPECT_FALSE(m_Manager.IsIdle());
    // ChangeScene only records the request, and the scene is created and initialised on the next
    // Move.
    EXPECT_EQ(m_Manager.Draw(), 0);  // nothing current yet
    EXPECT_EQ(m_Manager.Move(), 10);
    EXPECT_EQ(m_Manager.GetSceneId(), 1);
    EXPECT_EQ(m_Manager.Draw(), 1);
    EXPECT_EQ(Take(), (Log{"1 init", "1 move", "1 draw"}));
}

TEST_F(SceneManagerTest, CallKeepThenReturnRedrawsTheSuspendedScene) {
    m_Manager.ChangeScene(1);
    m_Manager.Move();
    m_Manager.CallSceneKeep(2);
    EXPECT_EQ(m_Manager.Draw(), CSceneManager::kCallKeep);  // not drawn while a request waits
    m_Manager.Move();
    EXPECT_EQ(m_Manager.GetSceneId(), 2);
    m_Manager.ReturnScene();
    m_Manager.Move();
    EXPECT_EQ(m_Manager.GetSceneId(), 1);
    // CallSceneKeep leaves 1 alive on the stack. Returning deletes 2, redraws 1 and tells it which
    // scene ended, with no second Init.
    EXPECT_EQ(Take(), (Log{"1 init", "1 move", "2 init", "2 move", "2 delete", "1 redraw",
                           "1 return from 2", "1 move"}));
}

TEST_F(SceneManagerTest, CallThenReturnRebuildsTheCaller) {
    m_Manager.ChangeScene(1);
    m_Manager.Move();
    m_Manager.CallScene(2);
    m_Manager.Move();
    m_Manager.ReturnScene();
    m_Manager.Move();
    // CallScene deletes 1 and keeps only its id, so returning builds a new 1 and runs Init before
    // OnReturn.
    EXPECT_EQ(Take(), (Log{"1 init", "1 move", "1 delete", "2 init", "2 move", "2 delete", "1 init",
                           "1 return from 2", "1 move"}));
}

TEST_F(SceneManagerTest, RequestsFromInitChainWithinOneFrame) {
    // 1 calls 2 keeping itself; 2 changes to 3 at once; only 3 moves this frame.
    m_Factory->setups[1] = [this](LoggingScene& s) {
        s.onInit = [this] { m_Manager.CallSceneKeep(2); };
    };
    m_Factory->setups[2] = [this](LoggingScene& s) {
        s.onInit = [this] { m_Manager.ChangeScene(3); };
    };
    m_Manager.ChangeScene(1);
    EXPECT_EQ(m_Manager.Move(), 30);
    // 2 is deleted before 3's Init even though 2 never moved, and 30 is 3's Move result.
    EXPECT_EQ(Take(), (Log{"1 init", "2 init", "2 delete", "3 init", "3 move"}));
    // Returning from 3 wakes 1, whose OnReturn sees 3.
    m_Manager.ReturnScene();
    m_Manager.Move();
    EXPECT_EQ(Take(), (Log{"3 delete", "1 redraw", "1 return from 3", "1 move"}));
}

TEST_F(SceneManagerTest, OnlyTheLastOfTwoRequestsIsCarriedOut) {
    m_Manager.ChangeScene(1);
    m_Manager.Move();
    m_Manager.CallSceneKeep(2);
    m_Manager.ChangeScene(3);
    m_Manager.Move();
    EXPECT_EQ(m_Manager.GetSceneId(), 3);
    m_Manager.ReturnScene();  // nothing stacked: the scene ends, none is left
    m_Manager.Move();
    EXPECT_FALSE(m_Manager.HasScene());
    EXPECT_EQ(m_Manager.GetSceneId(), -1);
    EXPECT_TRUE(m_Manager.IsIdle());
    // The ChangeScene replaced the CallSceneKeep, so 1 was deleted instead of being stacked.
    EXPECT_EQ(Take(), (Log{"1 init", "1 move", "1 delete", "3 init", "3 move", "3 delete"}));
}

TEST_F(SceneManagerTest, UnknownIdLeavesNoSceneUntilTheNextRequest) {
    m_Manager.ChangeScene(1);
    m_Manager.Move();
    m_Manager.ChangeScene(42);
    EXPECT_EQ(m_Manager.Move(), 0);
    // The id is kept although no object exists, and every call below that needs a scene returns 0.
    EXPECT_EQ(m_Manager.GetSceneId(), 42);
    EXPECT_FALSE(m_Manager.HasScene());
    EXPECT_EQ(m_Manager.Draw(), 0);
    EXPECT_EQ(m_Manager.Redraw(), 0);
    EXPECT_EQ(m_Manager.RestoreScenes(), 0);
    m_Manager.ChangeScene(2);
    EXPECT_EQ(m_Manager.Move(), 20);
}

TEST_F(SceneManagerTest, RestoreVisitsStackedScenesTopFirstThenTheCurrent) {
    m_Manager.ChangeScene(1);
    m_Manager.Move();
    m_Manager.CallSceneKeep(2);
    m_Manager.Move();
    m_Manager.CallScene(3);  // 2 is stacked without an object
    m_Manager.Move();
    m_Manager.CallSceneKeep(4);
    m_Manager.Move();
    Take();
    // Restore reaches stacked objects from the top, first 3 and then 1, skipping 2, which has no
    // object. The current scene 4 comes last, and its result is returned.
    EXPECT_EQ(m_Manager.RestoreScenes(), 4);
    EXPECT_EQ(m_Manager.Redraw(), 4);
    EXPECT_EQ(Take(), (Log{"3 restore", "1 restore", "4 restore", "4 redraw"}));
    m_Manager.EndAllScenes();
    EXPECT_EQ(m_Manager.RestoreScenes(), CSceneManager::kEndAll);
    m_Manager.Move();
    EXPECT_TRUE(m_Manager.IsIdle());
    // While the end is pending, RestoreScenes returns the request code. Move then deletes the
    // stacked scenes from the top down, and the current scene last.
    EXPECT_EQ(Take(), (Log{"3 restore", "1 restore", "3 delete", "1 delete", "4 delete"}));
}

TEST_F(SceneManagerTest, LongLivedSceneKeepsItsStateAcrossChanges) {
    m_Manager.ChangeScene(9);
    m_Manager.Move();
    m_Manager.Move();
    m_Manager.ChangeScene(1);
    m_Manager.Move();
    m_Manager.ChangeScene(9);
    m_Manager.Move();
    EXPECT_EQ(m_Manager.GetScene(), &m_Factory->m_LongLived);
    // There are three moves, two before the change and one after, because the factory handed back
    // the same object.
    EXPECT_EQ(m_Factory->m_LongLived.moves, 3);
}

TEST_F(SceneManagerTest, EndlessChainWaitsForTheNextFrameInsteadOfHanging) {
    m_Factory->setups[1] = [this](LoggingScene& s) {
        s.onInit = [this] { m_Manager.ChangeScene(2); };
    };
    m_Factory->setups[2] = [this](LoggingScene& s) {
        s.onInit = [this] { m_Manager.ChangeScene(1); };
    };
    m_Manager.ChangeScene(1);
    m_Manager.Move();  // returns: the chain is cut off with its last request still pending
    // Draw returns the pending request code instead of drawing.
    EXPECT_EQ(m_Manager.GetPendingRequest(), CSceneManager::kChange);
    EXPECT_EQ(m_Manager.Draw(), CSceneManager::kChange);
    m_Factory->setups.clear();
    m_Manager.Move();
    // With the scripts cleared, the pending change completes on this Move.
    EXPECT_TRUE(m_Manager.HasScene());
}

TEST(SceneManagerLifetimeTest, DestructorEndsStackedAndCurrentScenes) {
    Log log;
    {
        CSceneManager manager;
        manager.SetFactory(std::make_unique<TestFactory>(log));
        manager.ChangeScene(1);
        manager.Move();
        manager.CallSceneKeep(2);
        manager.Move();
    }
    // The stacked 1 is deleted before the current 2. The "9 delete" comes last because the
    // long-lived scene dies with the factory, after the manager has ended its scenes.
    EXPECT_EQ(log,
              (Log{"1 init", "1 move", "2 init", "2 move", "1 delete", "2 delete", "9 delete"}));
}

}  // namespace
