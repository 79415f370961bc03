// The picture korvane-view shows: loaded through the engine's file layer and image loaders
// at a chosen depth, drawn by the engine's blit over a grey checkerboard, so that alpha
// planes and colour keys show as in the game.
#pragma once

#include <string>

#include "graphics/draw_list.h"
#include "graphics/sprite.h"

class CViewPicture {
public:
    // depth 0 = the desktop's. colorKey: pure green is transparent. False with the reason
    // (for people) when the picture cannot be loaded.
    bool Load(const std::string& fileName, int depth, bool colorKey, std::string& why);
    SIZE GetSize() const { return m_Picture.GetSize(); }
    // The picture at (0, 0) over the checkerboard, in a draw list of its own size.
    CDrawList& GetList() { return m_List; }
    // A description for the console: size, depth, transparency.
    std::string Describe() const;

private:
    CSprite m_Checker;
    CSprite m_Picture;
    CDrawList m_List;
};
