#include "game/game_scene_factory.h"

#include <gtest/gtest.h>

#include "game/black_scene.h"
#include "game/boot_scene.h"
#include "game/bridge_scene.h"
#include "game/menus/movie_scene.h"
#include "scene/scene_manager.h"

namespace {

// Stands for the game's long-lived play scene.
class FakePlayScene : public CScene {
public:
    void Init() override { ++inits; }
    int Move() override { return ++moves; }
    int inits = 0;
    int moves = 0;
};

class GameSceneFactoryTest : public ::testing::Test {
protected:
    GameSceneFactoryTest() {
        m_Scenes.SetFactory(std::make_unique<CGameSceneFactory>(nullptr, m_Scenes, &m_Play));
    }
    // Carries out pending requests and moves the current scene once; returns its id.
    int Frame() {
        m_Scenes.Move();
        return m_Scenes.GetSceneId();
    }

    FakePlayScene m_Play;
    CSceneManager m_Scenes;
};

TEST_F(GameSceneFactoryTest, KnowsIdsOneToTwenty) {
    ISceneFactory* factory = m_Scenes.GetFactory();
    for (int id : {0, 21, -1}) EXPECT_EQ(factory->CreateScene(id), nullptr) << id;
    for (int id = 1; id <= 20; ++id) {
        IScene* scene = factory->CreateScene(id);
        ASSERT_NE(scene, nullptr) << id;
        EXPECT_EQ(scene == &m_Play, id == 19) << id;
        EXPECT_EQ(dynamic_cast<CBootScene*>(scene) != nullptr, id == 1) << id;
        EXPECT_EQ(dynamic_cast<CMovieScene*>(scene) != nullptr, id == 4) << id;
        EXPECT_EQ(dynamic_cast<CBridgeScene*>(scene) != nullptr,
                  id == 16 || id == 17 || id == 18 || id == 20)
            << id;
        factory->DestroyScene(scene);  // the play scene survives this
    }
    factory->DestroyScene(nullptr);
    EXPECT_EQ(m_Play.moves, 0);
}

TEST_F(GameSceneFactoryTest, BootSequenceShowsBothSplashesThenTheOpening) {
    m_Scenes.ChangeScene(1);
    EXPECT_EQ(Frame(), 3);   // boot's Init already called the first splash
    m_Scenes.ReturnScene();  // the splash ends
    EXPECT_EQ(Frame(), 1);   // boot is current again and asks for the second
    EXPECT_EQ(Frame(), 2);
    m_Scenes.ReturnScene();
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(Frame(), 5);
    m_Scenes.ReturnScene();  // the boot scene was changed away, not stacked
    EXPECT_EQ(Frame(), -1);
}

TEST_F(GameSceneFactoryTest, BridgesLeadToThePlaySceneAndBack) {
    // 17 calls play; when play returns, 17 returns too, to the title menu that called it.
    m_Scenes.ChangeScene(6);
    Frame();
    m_Scenes.CallScene(17);
    EXPECT_EQ(Frame(), 17);
    EXPECT_EQ(Frame(), 19);
    EXPECT_EQ(m_Play.inits, 1);
    m_Scenes.ReturnScene();
    EXPECT_EQ(Frame(), 6);

    // 18 stays alive under the play scene and returns the same way.
    m_Scenes.CallScene(18);
    Frame();
    EXPECT_EQ(Frame(), 19);
    m_Scenes.ReturnScene();
    EXPECT_EQ(Frame(), 6);

    // 16 changes to play for good; 20 restarts the boot sequence.
    m_Scenes.ChangeScene(16);
    Frame();
    EXPECT_EQ(Frame(), 19);
    const int playMoves = m_Play.moves;
    m_Scenes.ChangeScene(20);
    Frame();
    EXPECT_EQ(Frame(), 3);  // boot scene 1 at once called the first splash
    EXPECT_EQ(m_Play.moves, playMoves);
    EXPECT_EQ(m_Play.inits, 3);
}

TEST(GameSceneFactoryWithoutPlaySceneTest, PlayIdShowsBlackUntilThePlaySceneExists) {
    CSceneManager scenes;
    scenes.SetFactory(std::make_unique<CGameSceneFactory>(nullptr, scenes, nullptr));
    IScene* scene = scenes.GetFactory()->CreateScene(19);
    EXPECT_NE(dynamic_cast<CBlackScene*>(scene), nullptr);
    scenes.GetFactory()->DestroyScene(scene);
}

}  // namespace
