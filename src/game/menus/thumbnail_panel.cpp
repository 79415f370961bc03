/*
 * Runs the part the two thumbnail panels share. Init loads the fixed pictures and adds every part
 * to the panel's draw list. SelectCategory has the subclass fill m_Items and m_Completion, then
 * shows the caption, the percentage and the first page. ShowPage composes each item into a cell
 * picture on the hidden one of two pages, registers one grid row per cell and swaps the pages.
 * HandleInput passes the cursor to the grid, or to the subclass while it is busy, and Update fades
 * the title in, or out after Close.
 */
#include "game/menus/thumbnail_panel.h"

#include <algorithm>

#include "game/menus/picture_tools.h"
#include "platform/log.h"

namespace {

// Layout.
constexpr POINT kTitlePlace{278, 23};
constexpr const char* kCaptionFrame = "obj\\e_004_000.bmp";
constexpr POINT kCaptionFramePlace{18, 544};
constexpr POINT kLabelPlace{37, 562};
constexpr const char* kCaptionFormat = "obj\\e_005_%03d.bmp";  // 0..4
constexpr POINT kCaptionPlace{24, 546};
constexpr const char* kPercentFormat = "obj\\e_005_%03d.bmp";  // 7..16 are 0..9
constexpr int kPercentFirst = 7;
constexpr int32_t kPercentX[3] = {146, 156, 166};
constexpr int32_t kPercentY = 563;
constexpr const char* kPercentSign = "obj\\e_005_017.bmp";
constexpr POINT kPercentSignPlace{177, 562};

// A cell: the frame, the small picture at (8, 18), for the gallery a counter.
constexpr const char* kCellFrame = "obj\\e_001_000.bmp";
constexpr SIZE kDefaultCell{160, 144};
constexpr POINT kPictureInCell{8, 18};
constexpr const char* kCounterFormat = "obj\\e_002_%03d.bmp";
constexpr const char* kCounterSeparator = "obj\\e_002_010.bmp";
constexpr POINT kSeenTens{80, 104}, kSeenOnes{94, 104}, kSeparator{109, 99};
constexpr POINT kTotalTens{124, 104}, kTotalOnes{138, 104};
constexpr int kMosaicMode = 11;
constexpr int kMosaicBlock = 8;

// The grid: cells 160 apart, rows 152 apart from y 64; locked cells are out of reach.
constexpr int32_t kCellStepX = 160;
constexpr int32_t kCellStepY = 152;
constexpr int32_t kGridTop = 64;
constexpr int32_t kLocked = 1000;

constexpr int kTitleStep = 10;

void Place(CSprite& sprite, const std::string& name, POINT at) {
    PlacePicture(sprite, name, at.x, at.y);
}

void BlitWhole(CSurface& target, CSurface& source, POINT at) {
    const SIZE size = source.GetSize();
    const SIZE bounds = target.GetSize();
    target.Blt(&source, at.x, at.y, RECT{0, 0, size.cx, size.cy}, RECT{0, 0, bounds.cx, bounds.cy});
}

}  // namespace

CThumbnailPanel::CThumbnailPanel(CGame* game, const char* titlePicture, const char* completionLabel)
    : m_Game(game), m_TitlePicture(titlePicture), m_LabelPicture(completionLabel) {}

std::string CThumbnailPanel::_ListFile(const char* stem, int category) {
    return std::string("cfg\\") + stem + std::to_string(category + 1) + ".txt";
}

void CThumbnailPanel::Init() {
    Place(m_Title, m_TitlePicture, kTitlePlace);
    // The title starts transparent; Update raises its alpha each frame until the panel closes.
    m_Title.SetAlpha(0);
    Place(m_CaptionFrame, kCaptionFrame, kCaptionFramePlace);
    Place(m_Label, m_LabelPicture, kLabelPlace);
    for (int c = 0; c < kCategories; ++c) {
        Place(m_Captions[size_t(c)], NumberedName(kCaptionFormat, c), kCaptionPlace);
        Add(&m_Captions[size_t(c)], 11);
    }
    Place(m_PercentSign, kPercentSign, kPercentSignPlace);
    if (!m_Percent.Load(kPercentFormat, kPercentFirst))
        KLOG_WARN("cannot load the percentage digits");
    m_Counter.Load(kCounterFormat, 0);
    if (!m_CounterSeparator.Load(kCounterSeparator)) KLOG_WARN("cannot load %s", kCounterSeparator);
    if (m_Frame.Load(kCellFrame))
        m_Frame.SetColorKeyEnable(false);
    else
        KLOG_WARN("cannot load %s", kCellFrame);
    // Depths: the two pages at 0, the grid at 5 above them, the title and caption frame at 10, and
    // the label, captions and percentage at 11.
    Add(&m_Pages[0], 0);
    Add(&m_Pages[1], 0);
    Add(&m_Grid, 5);
    m_Grid.Init();
    Add(&m_Title, 10);
    Add(&m_CaptionFrame, 10);
    Add(&m_Label, 11);
    for (CSprite& digit : m_PercentDigits) Add(&digit, 11);
    Add(&m_PercentSign, 11);
}

void CThumbnailPanel::SelectCategory(int category) {
    // Out-of-range categories are clamped, so 7 becomes 4. The list and completion are emptied
    // first, so _ReadCategory starts from no items and 0 %.
    m_Category = std::clamp(category, 0, kCategories - 1);
    m_Items.clear();
    m_Completion = 0;
    _ReadCategory(m_Category);
    _ShowCompletion();
    ShowPage(0);
}

void CThumbnailPanel::_ShowCompletion() {
    for (int c = 0; c < kCategories; ++c) SetHidden(&m_Captions[size_t(c)], c != m_Category);
    // Values outside 0..100 are clamped first. Leading zeros are hidden: 7 gives 0, 0, 7 with only
    // the ones shown, 45 shows 4 and 5, and only 100 shows the hundreds digit.
    const int percent = std::clamp(m_Completion, 0, 100);
    const int digits[3] = {percent / 100, percent / 10 % 10, percent % 10};
    const bool shown[3] = {percent == 100, percent > 9, true};
    for (int i = 0; i < 3; ++i) {
        m_Percent.Show(m_PercentDigits[size_t(i)], digits[i], kPercentX[i], kPercentY);
        SetHidden(&m_PercentDigits[size_t(i)], !shown[i]);
    }
}

void CThumbnailPanel::_ComposeCell(CSurface& cell, const SItem& item) {
    // The cell takes the frame's size, or 160×144 without a frame; if the surface cannot be
    // created, nothing is drawn into it.
    const SIZE size = m_Frame.IsCreated() ? m_Frame.GetSize() : kDefaultCell;
    if (!cell.Create(size.cx, size.cy)) return;
    if (m_Frame.IsCreated()) BlitWhole(cell, m_Frame, POINT{0, 0});
    CSurface picture;
    if (picture.Load(SmallPictureName(item.picture))) {
        const SIZE p = picture.GetSize();
        const RECT source{0, 0, p.cx, p.cy};
        if (item.open) {
            BlitWhole(cell, picture, kPictureInCell);
        } else {
            const RECT target{kPictureInCell.x, kPictureInCell.y, kPictureInCell.x + p.cx,
                              kPictureInCell.y + p.cy};
            // Locked items are not copied plainly: the picture goes through BlendBlt with
            // kMosaicMode and kMosaicBlock, into the same rectangle at (8, 18) that an open
            // picture fills.
            cell.BlendBlt(kMosaicMode, &picture, target, source, RECT{0, 0, size.cx, size.cy}, 256,
                          kMosaicBlock);
        }
    }
    // Only open items with seen >= 0 get a counter; locked cells and items without one end here.
    if (!item.open || item.seen < 0) return;
    // The counter: seen variants, a separator, all variants (two digits each).
    CSprite digit;
    // Each value shows only its last two digits: seen 7 of 12 draws 0, 7, 1, 2, and seen 123 would
    // draw 2, 3.
    const std::pair<int, POINT> digits[] = {{item.seen / 10 % 10, kSeenTens},
                                            {item.seen % 10, kSeenOnes},
                                            {item.total / 10 % 10, kTotalTens},
                                            {item.total % 10, kTotalOnes}};
    for (const auto& [value, at] : digits) {
        m_Counter.Show(digit, value, at.x, at.y);
        if (ISurface* source = digit.GetSurface()) {
            const SIZE d = source->GetSize();
            cell.Blt(source, at.x, at.y, RECT{0, 0, d.cx, d.cy}, RECT{0, 0, size.cx, size.cy});
        }
    }
    if (m_CounterSeparator.IsCreated()) BlitWhole(cell, m_CounterSeparator, kSeparator);
}

void CThumbnailPanel::ShowPage(int page) {
    // With no pages, GetPageCount() - 1 is -1, so the upper bound is raised to 0 and page 0 is
    // used.
    m_Page = std::clamp(page, 0, std::max(GetPageCount() - 1, 0));
    // Cells are composed on the page that is off screen, so the shown page stays intact until the
    // swap below.
    CThumbnailPage& hidden = m_Pages[size_t(m_Front ^ 1)];
    CThumbnailPage& shown = m_Pages[size_t(m_Front)];
    m_Grid.ClearRows();
    m_Grid.ClearChoice();
    hidden.ClearCells();
    bool placed = false;
    for (int k = 0; k < CThumbnailPage::kCells; ++k) {
        const size_t index = size_t(m_Page * CThumbnailPage::kCells + k);
        if (index >= m_Items.size()) break;
        const SItem& item = m_Items[index];
        _ComposeCell(hidden.GetCell(k), item);
        // Position of the cell's picture: cell 0 lies at (8, 82), and each column adds 160 and
        // each row 152.
        const int32_t x = (k % CThumbnailPage::kColumns) * kCellStepX + kPictureInCell.x;
        const int32_t y = (k / CThumbnailPage::kColumns) * kCellStepY + kGridTop + kPictureInCell.y;
        // A locked item still takes a row, but at (1000, 1000), out of the cursor's reach. Row
        // numbers therefore keep matching k, and HandleInput can turn the chosen row back into an
        // item index.
        if (item.open)
            m_Grid.AddRow(x, y);
        else
            m_Grid.AddRow(kLocked, kLocked);
        placed = true;
    }
    // The shown page always leaves. When nothing was placed (an empty category), no page comes in
    // and m_Front keeps naming the page last shown.
    shown.Hide();
    if (placed) {
        hidden.Show();
        m_Front ^= 1;
    }
}

bool CThumbnailPanel::IsMoving() const {
    return m_Pages[0].IsMoving() || m_Pages[1].IsMoving();
}

void CThumbnailPanel::HandleInput(int32_t x, int32_t y, bool decide, bool cancel) {
    if (m_Closing || IsMoving()) return;
    // While busy, the subclass gets decide and cancel instead of the grid; cancel is used nowhere
    // else.
    if (IsBusy()) {
        _BusyInput(decide, cancel);
        return;
    }
    m_Grid.HandleMouse(x, y, decide);
    if (m_Grid.IsChosen()) _OnChosen(m_Page * CThumbnailPage::kCells + m_Grid.GetChosenRow());
}

void CThumbnailPanel::Close() {
    // From now on HandleInput ignores input and Update fades the title out. IsClosed turns true
    // once that fade and the page's exit are over.
    m_Closing = true;
    m_Pages[size_t(m_Front)].Hide();
    m_Grid.ClearChoice();
    SetHidden(&m_Grid, true);
}

bool CThumbnailPanel::IsClosed() const {
    return m_Closing && m_Title.GetAlpha() == 0 && !IsMoving();
}

void CThumbnailPanel::Update() {
    const int alpha = m_Title.GetAlpha();
    if (m_Closing) {
        m_Title.SetAlpha(std::max(alpha - kTitleStep, 0));
    } else if (alpha < 256) {
        // Fade in: 0, 10, ..., 250, then 260 would pass 254, so alpha is set to 256 and the fade
        // stops. Closing counts down the same way to 0.
        m_Title.SetAlpha(alpha + kTitleStep > 254 ? 256 : alpha + kTitleStep);
    }
    CDrawList::Update();
}
