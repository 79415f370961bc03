#include "game/game_stores.h"

#include "file/safe_file.h"

namespace {
void Shape(CVariableStore& store, const char* file, int32_t numbers, int32_t texts) {
    store.SetFileName(file);
    store.SetIntCount(numbers);
    store.SetStrCount(texts);
}
}  // namespace

CGameStores::CGameStores() {
    Shape(m_Play, kPlayFile, kPlayNumbers, kPlayTexts);
    Shape(m_Global, kGlobalFile, kGlobalNumbers, kGlobalTexts);
    Shape(m_Config, kConfigFile, kConfigNumbers, kConfigTexts);
}

bool CGameStores::Load(const std::function<void(CVariableStore&)>& setDefaultConfig) {
    // A run killed while it wrote leaves temporaries, or a group of files half replaced:
    // the files are whole, and a group becomes all old or all new here.
    FinishInterruptedSaves();
    // A missing or damaged store starts zeroed (Load logs why and keeps the damaged file).
    (void)m_Play.Load();
    (void)m_Global.Load();
    bool configLoaded = m_Config.Load();
    if (!configLoaded && setDefaultConfig) setDefaultConfig(m_Config);
    m_Choices.Load();
    return configLoaded;
}

void CGameStores::Save() const {
    m_Play.Save();
    m_Global.Save();
    m_Config.Save();
    m_Choices.Save();
}
