// CThumbnailPanel: what the extras' two panels (the CG gallery and the scene replay) share:
// five categories read from list files, shown as pages of fifteen thumbnail cells that
// snake in and out, a grid highlight list over the open cells, the category's caption and
// its completion in percent, and the panel's title that fades in while the panel is active
// and out while it closes. A draw list of its parts.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/menus/highlight_list.h"
#include "game/menus/menu_pictures.h"
#include "game/menus/thumbnail_page.h"
#include "graphics/draw_list.h"
#include "graphics/sprite.h"

class CGame;

class CThumbnailPanel : public CDrawList {
public:
    static constexpr int kCategories = 5;

    // One thumbnail: its picture (the small version is shown), open or locked, and for the
    // gallery the counter of seen and all variants (-1: no counter).
    struct SItem {
        bool open = false;
        std::string picture;
        int seen = -1;
        int total = -1;
    };

    // titlePicture and completionLabel name the panel's own pictures.
    CThumbnailPanel(CGame* game, const char* titlePicture, const char* completionLabel);

    // Loads the fixed pictures.
    void Init();
    // Reads the category and shows its first page.
    void SelectCategory(int category);
    void ShowPage(int page);
    int GetCategory() const { return m_Category; }
    int GetPage() const { return m_Page; }
    virtual int GetPageCount() const = 0;
    int GetCompletion() const { return m_Completion; }
    const std::vector<SItem>& GetItems() const { return m_Items; }

    // Per frame: the cursor and the decide and cancel inputs.
    void HandleInput(int32_t x, int32_t y, bool decide, bool cancel);
    // Busy: the panel has taken the input over (a picture on view, a replay starting).
    virtual bool IsBusy() const { return false; }
    // A page is moving in or out.
    bool IsMoving() const;

    // The title fades out and the shown page leaves.
    void Close();
    bool IsClosed() const;
    // Title fade, then the parts.
    void Update() override;

    CGridHighlightList& GetGrid() { return m_Grid; }

protected:
    // Fills m_Items and m_Completion for the category (its list file).
    virtual void _ReadCategory(int category) = 0;
    // The player chose an open item.
    virtual void _OnChosen(int item) = 0;
    // Input while busy.
    virtual void _BusyInput(bool decide, bool cancel) {}

    // "cfg\<stem><category + 1>.txt".
    static std::string _ListFile(const char* stem, int category);

    CGame* m_Game;
    std::vector<SItem> m_Items;
    int m_Completion = 0;

private:
    void _ComposeCell(CSurface& cell, const SItem& item);
    void _ShowCompletion();

    const char* m_TitlePicture;
    const char* m_LabelPicture;
    CSprite m_Title;
    CSprite m_CaptionFrame;
    CSprite m_Label;
    std::array<CSprite, kCategories> m_Captions;
    std::array<CSprite, 3> m_PercentDigits;
    CSprite m_PercentSign;
    CDigitSet m_Percent;
    CDigitSet m_Counter;
    CSurface m_CounterSeparator;
    CSurface m_Frame;
    std::array<CThumbnailPage, 2> m_Pages;
    int m_Front = 0;  // the page shown (or last shown)
    CGridHighlightList m_Grid;
    int m_Category = 0;
    int m_Page = 0;
    bool m_Closing = false;
};
