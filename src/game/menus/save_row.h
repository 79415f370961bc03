// One row of the save and load screen: the slot number, the date and time of the save, a
// counter and a mark from the saved state, the thumbnail in its frame, the last-saved
// marker and the typed comment; or, for an empty slot, placeholders. A draw list of its
// parts; the pictures it shows are shared by the rows (SSlotPictures).
#pragma once

#include <array>

#include "game/menus/menu_pictures.h"
#include "graphics/draw_list.h"
#include "graphics/ime_input_field.h"
#include "graphics/sprite.h"

class CVariableStore;

// The pictures every row shows.
struct SSlotPictures {
    CDigitSet digits;
    CSurface placeholderDigit;
    CSurface placeholderDate;
    CSurface markA;
    CSurface markB;
    CSurface empty;
    CSurface frame;
    CSurface marker;

    void Load();
};

class CSaveRow : public CDrawList {
public:
    // Places the row's parts for row r (0..3).
    void Init(int row);
    // Shows slot k as the slot store tells; lastSaved marks the slot saved last.
    void Show(const CVariableStore& slot, int k, bool lastSaved, SSlotPictures& pictures);
    CImeInputField& GetComment() { return m_Comment; }

private:
    void _ShowNumber(CSprite* sprites, int count, int value, const int32_t* xs, int32_t y,
                     SSlotPictures& pictures);
    void _ShowSurface(CSprite& sprite, CSurface& picture, int32_t x, int32_t y);
    void _ShowDateSeparators(SSlotPictures& pictures, int32_t y);
    // Loads the slot's thumbnail; a damaged one is set aside and a blank one shown.
    void _LoadThumbnail(int k);

    int32_t m_Y = 0;
    std::array<CSprite, 2> m_Number;
    std::array<CSprite, 12> m_Date;       // year (4), month, day, hour, minute (2 each)
    std::array<CSprite, 4> m_Separators;  // between the groups of the date
    std::array<CSprite, 2> m_Counter;
    CSprite m_Mark;
    CSprite m_Frame;
    CSprite m_Thumbnail;
    CSprite m_Marker;
    CSprite m_Empty;
    std::array<CSprite, 5> m_Placeholders;
    CSprite m_DatePlaceholder;
    CImeInputField m_Comment;
};
