// CReplayPanel: the scene replay panel of the extras screen. Each category
// ("cfg\playview1.txt" to "cfg\playview5.txt") lists scenes with a thumbnail and a key;
// a scene is open once the story has passed its replay point. Choosing one starts the play
// scene on it, with the extras screen kept alive underneath.
#pragma once

#include <string>
#include <vector>

#include "game/menus/thumbnail_panel.h"

class CReplayPanel : public CThumbnailPanel {
public:
    explicit CReplayPanel(CGame* game);

    // (entries - 1) / 15 + 1: a category of exactly fifteen entries has one page.
    int GetPageCount() const override;

protected:
    void _ReadCategory(int category) override;
    void _OnChosen(int item) override;

private:
    struct SEntry {
        int32_t number = 0;
        int32_t key = 0;
    };
    std::vector<SEntry> m_Entries;
};
