// The game's scene ids, as the scene factory knows them.
#pragma once

enum SceneId {
    kSceneBoot = 1,
    kSceneSecondSplash = 2,
    kSceneFirstSplash = 3,
    kSceneMovie = 4,
    kSceneOpening = 5,
    kSceneTitle = 6,
    kSceneLoadFromTitle = 7,  // save/load screens: load or save, from the title or in play
    kSceneSaveFromTitle = 8,
    kSceneLoadInPlay = 9,
    kSceneSaveInPlay = 10,
    kSceneGallery = 11,  // the extras screen on its CG gallery or its scene replay
    kSceneReplay = 12,
    kSceneSoundRoom = 13,
    kSceneConfigFromTitle = 14,
    kSceneConfigInPlay = 15,
    kSceneChangeToPlay = 16,  // bridges into the play scene, and back to the boot sequence
    kSceneCallPlay = 17,
    kSceneCallPlayKeep = 18,
    kScenePlay = 19,
    kSceneRestartBoot = 20,
};
