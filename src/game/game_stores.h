// The game object's persistent state: the current-play, global and configuration stores and
// the choice history. Loaded when the game object is built, saved when it ends.
#pragma once

#include <functional>

#include "script/choice_history.h"
#include "script/store_shape.h"
#include "script/variable_store.h"

class CGameStores {
public:
    static constexpr const char* kPlayFile = "save\\save00.sav";
    static constexpr const char* kGlobalFile = "save\\global.sav";
    static constexpr const char* kConfigFile = "save\\cfg.sav";
    static constexpr int32_t kPlayNumbers = kPlayStoreShape.numbers;
    static constexpr int32_t kPlayTexts = kPlayStoreShape.texts;
    static constexpr int32_t kGlobalNumbers = kGlobalStoreShape.numbers;
    static constexpr int32_t kGlobalTexts = kGlobalStoreShape.texts;
    static constexpr int32_t kConfigNumbers = kConfigStoreShape.numbers;
    static constexpr int32_t kConfigTexts = kConfigStoreShape.texts;

    // Names and sizes the three stores; nothing is read yet.
    CGameStores();

    // Loads the stores and the choice history. When the configuration store fails to load
    // (no file or a bad one), setDefaultConfig fills it. Returns whether it loaded.
    [[nodiscard]] bool Load(const std::function<void(CVariableStore&)>& setDefaultConfig);
    // Writes the three stores and the choice history (at the end of the game).
    void Save() const;

    CVariableStore& Play() { return m_Play; }
    CVariableStore& Global() { return m_Global; }
    CVariableStore& Config() { return m_Config; }
    CChoiceHistory& Choices() { return m_Choices; }

private:
    CVariableStore m_Play;
    CVariableStore m_Global;
    CVariableStore m_Config;
    CChoiceHistory m_Choices;
};
