#include "game/game_scene_factory.h"

#include <gtest/gtest.h>

#include "game/black_scene.h"
#include "game/boot_scene.h"
#include "game/bridge_scene.h"
#include "game/menus/movie_scene.h"
#include "scene/scene_manager.h"
#include "unit/menus/menu_fixture.h"

namespace {

// Stands for the game's long-lived play scene.
class FakePlayScene : public CScene {
public:
    void Init() override { ++inits; }
    int Move() override { return ++moves; }
    int inits = 0;
    int moves = 0;
};

// The real scenes need the game object: each test runs on the game's window thread.
class GameSceneFactoryTest : public menu_test::MenuTest {
protected:
    void Run(const std::function<void(CSceneManager&)>& body) {
        RunBody([&](CGame& game) {
            m_Game = &game;
            CSceneManager& scenes = game.GetSceneManager();
            scenes.SetFactory(std::make_unique<CGameSceneFactory>(&game, scenes, &m_Play));
            body(scenes);
            scenes.EndAllScenes();
            scenes.Move();
        });
    }
    // Ends a running crossfade (the bridges wait for it), carries out pending requests and
    // moves the current scene once; returns its id.
    int Frame(CSceneManager& scenes) {
        m_Game->GetScreenTransition().Finish();
        scenes.Move();
        return scenes.GetSceneId();
    }

    CGame* m_Game = nullptr;

    FakePlayScene m_Play;
};

TEST(GameSceneFactoryIdsTest, KnowsIdsOneToTwenty) {
    FakePlayScene play;
    CSceneManager scenes;
    scenes.SetFactory(std::make_unique<CGameSceneFactory>(nullptr, scenes, &play));
    ISceneFactory* factory = scenes.GetFactory();
    for (int id : {0, 21, -1}) EXPECT_EQ(factory->CreateScene(id), nullptr) << id;
    for (int id = 1; id <= 20; ++id) {
        IScene* scene = factory->CreateScene(id);
        ASSERT_NE(scene, nullptr) << id;
        EXPECT_EQ(scene == &play, id == 19) << id;
        EXPECT_EQ(dynamic_cast<CBootScene*>(scene) != nullptr, id == 1) << id;
        EXPECT_EQ(dynamic_cast<CMovieScene*>(scene) != nullptr, id == 4) << id;
        EXPECT_EQ(dynamic_cast<CBridgeScene*>(scene) != nullptr,
                  id == 16 || id == 17 || id == 18 || id == 20)
            << id;
        factory->DestroyScene(scene);  // the play scene survives this
    }
    factory->DestroyScene(nullptr);
    EXPECT_EQ(play.moves, 0);
}

TEST_F(GameSceneFactoryTest, BootSequenceShowsBothSplashesThenTheOpening) {
    Run([this](CSceneManager& scenes) {
        scenes.ChangeScene(1);
        EXPECT_EQ(Frame(scenes), 3);  // boot's Init already called the first splash
        scenes.ReturnScene();         // the splash ends
        EXPECT_EQ(Frame(scenes), 1);  // boot is current again and asks for the second
        EXPECT_EQ(Frame(scenes), 2);
        scenes.ReturnScene();
        EXPECT_EQ(Frame(scenes), 1);
        EXPECT_EQ(Frame(scenes), 5);
        scenes.ReturnScene();  // the boot scene was changed away, not stacked
        EXPECT_EQ(Frame(scenes), -1);
    });
}

TEST_F(GameSceneFactoryTest, BridgesLeadToThePlaySceneAndBack) {
    Run([this](CSceneManager& scenes) {
        // 17 calls play; when play returns, 17 returns too, to the title menu that called it.
        scenes.ChangeScene(6);
        Frame(scenes);
        scenes.CallScene(17);
        EXPECT_EQ(Frame(scenes), 17);
        EXPECT_EQ(Frame(scenes), 19);
        EXPECT_EQ(m_Play.inits, 1);
        scenes.ReturnScene();
        EXPECT_EQ(Frame(scenes), 6);

        // 18 stays alive under the play scene and returns the same way.
        scenes.CallScene(18);
        Frame(scenes);
        EXPECT_EQ(Frame(scenes), 19);
        scenes.ReturnScene();
        EXPECT_EQ(Frame(scenes), 6);

        // 16 changes to play for good; 20 restarts the boot sequence.
        scenes.ChangeScene(16);
        Frame(scenes);
        EXPECT_EQ(Frame(scenes), 19);
        const int playMoves = m_Play.moves;
        scenes.ChangeScene(20);
        Frame(scenes);
        EXPECT_EQ(Frame(scenes), 3);  // boot scene 1 at once called the first splash
        EXPECT_EQ(m_Play.moves, playMoves);
        EXPECT_EQ(m_Play.inits, 3);
    });
}

TEST(GameSceneFactoryWithoutPlaySceneTest, PlayIdShowsBlackUntilThePlaySceneExists) {
    CSceneManager scenes;
    scenes.SetFactory(std::make_unique<CGameSceneFactory>(nullptr, scenes, nullptr));
    IScene* scene = scenes.GetFactory()->CreateScene(19);
    EXPECT_NE(dynamic_cast<CBlackScene*>(scene), nullptr);
    scenes.GetFactory()->DestroyScene(scene);
}

}  // namespace
