// CCgPanel: the CG gallery panel of the extras screen. Each category ("cfg\cgview1.txt" to
// "cfg\cgview5.txt") holds groups of variants between "#p" and "##" lines; a group is one
// thumbnail, open once any of its variants has been seen in the story. Choosing an open
// thumbnail shows its seen variants full screen, one after another.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/menus/thumbnail_panel.h"
#include "graphics/box_object.h"
#include "graphics/sprite.h"

class CCgPanel : public CThumbnailPanel {
public:
    explicit CCgPanel(CGame* game);

    // Groups / 15 + 1: a category of exactly fifteen groups has a second, empty page.
    int GetPageCount() const override;
    bool IsBusy() const override { return m_Viewing; }
    int GetViewed() const { return m_Viewing ? m_ViewIndex : -1; }

protected:
    void _ReadCategory(int category) override;
    void _OnChosen(int item) override;
    void _BusyInput(bool decide, bool cancel) override;

private:
    // A group's variants: entry number and picture.
    using Group = std::vector<std::pair<int32_t, std::string>>;

    void _ShowViewed(int frames);
    void _SetViewerShown(bool shown);

    std::vector<Group> m_Groups;
    CBoxObject m_ViewerBack;
    CSprite m_Viewer;
    std::vector<std::string> m_ViewList;
    bool m_Viewing = false;
    int m_ViewIndex = 0;
};
