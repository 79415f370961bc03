/*
 * Lays out and fills one row of the save and load screen. SSlotPictures::Load reads the pictures
 * all rows share. Init fixes the row's y and adds every part to the row's draw list. Show hides
 * all parts, then shows either the used-slot parts (number, date, counter, mark, frame, thumbnail,
 * optional marker, comment) or the empty-slot placeholders, reading values from the slot store.
 * Parts are attached to the shared surfaces; only the thumbnail is loaded per slot, by
 * _LoadThumbnail.
 */
#include "game/menus/save_row.h"

#include <algorithm>

#include "file/path.h"
#include "file/safe_file.h"
#include "game/menus/slot_writer.h"
#include "platform/log.h"
#include "script/play_variables.h"
#include "script/variable_store.h"

namespace {

// Layout: y is the row's top, 80 + 126 r.
constexpr int32_t kRowTop = 80;
constexpr int32_t kRowStep = 126;
// The two columns of the slot number.
constexpr int32_t kNumberX[2] = {264, 276};
// Four year columns, then pairs for month, day, hour and minute; the gaps between pairs hold the
// separators.
constexpr int32_t kDateX[12] = {378, 390, 402, 414, 462, 474, 522, 534, 582, 594, 642, 654};
constexpr int32_t kDateDy = 22;  // the date stands where its placeholder does
// Where the month, day, hour and minute begin in kDateX: a separator stands before each.
constexpr int kDateGroupStart[4] = {4, 6, 8, 10};
constexpr int32_t kCounterX[2] = {265, 277};
constexpr int32_t kCounterDy = 40;
constexpr POINT kMark{379, 40};  // (x, dy)
constexpr POINT kFrame{100, -14};
constexpr POINT kThumbnail{104, -10};
constexpr POINT kMarker{96, -16};
constexpr POINT kEmpty{380, 43};
constexpr int32_t kPlaceholderX = 462;
constexpr int32_t kPlaceholderStep = 60;
constexpr int32_t kPlaceholderDy = 22;
constexpr POINT kCounterPlaceholder{265, 62};
constexpr POINT kDatePlaceholder{378, 22};
constexpr POINT kComment{265, 81};
// The comment: one line of 40 bytes (20 wide characters) in white.
constexpr int32_t kCommentColumns = 40;
constexpr int32_t kCommentHeight = 16;

constexpr const char* kDigitFormat = "obj\\d_002_%03d.bmp";  // 2..11 are 0..9

// A missing picture only warns; _ShowSurface then releases a sprite whose picture was not created.
void LoadOrWarn(CSurface& surface, const char* name) {
    if (!surface.Load(name)) KLOG_WARN("cannot load %s", name);
}

}  // namespace

void SSlotPictures::Load() {
    digits.Load(kDigitFormat, 2);
    LoadOrWarn(placeholderDigit, "obj\\d_002_000.bmp");
    LoadOrWarn(placeholderDate, "obj\\d_002_001.bmp");
    LoadOrWarn(markA, "obj\\d_002_012.bmp");
    LoadOrWarn(markB, "obj\\d_002_013.bmp");
    LoadOrWarn(empty, "obj\\d_002_014.bmp");
    LoadOrWarn(marker, "obj\\d_004_000.bmp");
    LoadOrWarn(frame, "obj\\d_005_000.bmp");
}

void CSaveRow::Init(int row) {
    // Row 3 lies at 80 + 378 = 458.
    m_Y = kRowTop + kRowStep * row;
    for (CSprite& s : m_Number) Add(&s, 10);
    for (CSprite& s : m_Date) Add(&s, 10);
    for (CSprite& s : m_Counter) Add(&s, 10);
    for (CSprite& s : m_Placeholders) Add(&s, 10);
    for (CSprite& s : m_Separators) Add(&s, 10);
    // Frame (5) lies under the thumbnail (6) and marker (7), which lie under the digits (10); the
    // comment is at 20.
    for (CSprite* s : {&m_Mark, &m_Empty, &m_DatePlaceholder}) Add(s, 10);
    Add(&m_Frame, 5);
    Add(&m_Thumbnail, 6);
    Add(&m_Marker, 7);
    CFontStyle font;
    font.SetFace(0);
    font.SetHeight(kCommentHeight);
    font.SetTextColor(0xFFFFFF);
    font.SetTransparent(1);
    // One line of 40 bytes.
    m_Comment.SetFormat(kCommentColumns, 1, font);
    m_Comment.SetPos(kComment.x, m_Y + kComment.y);
    Add(&m_Comment, 20);
}

void CSaveRow::_ShowSurface(CSprite& sprite, CSurface& picture, int32_t x, int32_t y) {
    if (picture.IsCreated()) {
        // Attaches only when the sprite shows another surface; an uncreated picture leaves the
        // sprite empty but still placed and shown.
        if (sprite.GetSurface() != &picture) sprite.Attach(&picture);
    } else {
        sprite.Release();
    }
    sprite.SetPos(x, y);
    SetHidden(&sprite, false);
}

void CSaveRow::_ShowNumber(CSprite* sprites, int count, int value, const int32_t* xs, int32_t y,
                           SSlotPictures& pictures) {
    // Fills right to left. A value of 7 with two digits gives 0 then 7; higher digits beyond count
    // are dropped, so 123 shows as 23.
    for (int i = count - 1; i >= 0; --i, value /= 10) {
        pictures.digits.Show(sprites[i], value % 10, xs[i], y);
        SetHidden(&sprites[i], false);
    }
}

void CSaveRow::_ShowDateSeparators(SSlotPictures& pictures, int32_t y) {
    // The separators are the placeholder's columns between the groups of digits, so a used
    // date reads in the same form as an empty one ("----/--/-- --:--").
    const SIZE digit = pictures.digits.GetSize();
    const SIZE placeholder = pictures.placeholderDate.GetSize();
    for (int gap = 0; gap < int(m_Separators.size()); ++gap) {
        const int start = kDateGroupStart[gap];
        // For the first gap (start 4), left = 414 + digit width - 378 and right = min(462 - 378,
        // placeholder width). With digits 12 wide, columns 48 to 84 of the placeholder are drawn
        // at x 426 to 462.
        const int32_t left = kDateX[start - 1] + digit.cx - kDatePlaceholder.x;
        const int32_t right = std::min(kDateX[start] - kDatePlaceholder.x, placeholder.cx);
        CSprite& separator = m_Separators[size_t(gap)];
        // The sprite is attached, placed and shown first; the rects below then cut out the
        // separator.
        _ShowSurface(separator, pictures.placeholderDate, kDatePlaceholder.x, y);
        // A gap with no room, or beyond the placeholder, hides its separator.
        if (left >= right) {
            SetHidden(&separator, true);
            continue;
        }
        separator.SetSrcRect(left, 0, right, placeholder.cy);
        separator.SetDestRect(kDatePlaceholder.x + left, y, kDatePlaceholder.x + right,
                              y + placeholder.cy);
    }
}

void CSaveRow::_LoadThumbnail(int k) {
    const std::string name = CSlotWriter::ThumbnailFile(k);
    // On failure, a file that exists is set aside and a black picture of the thumbnail's size is
    // shown instead.
    if (m_Thumbnail.Load(name)) return;
    // A thumbnail that exists but does not decode is kept aside for the player.
    if (FileExists(name)) KeepDamagedFile(name);
    if (m_Thumbnail.Create(CSlotWriter::kThumbnailWidth, CSlotWriter::kThumbnailHeight))
        m_Thumbnail.GetOwnSurface().Fill(0);
}

void CSaveRow::Show(const CVariableStore& slot, int k, bool lastSaved, SSlotPictures& pictures) {
    // Everything is hidden first so parts of the slot shown before do not remain; the comment
    // field is always shown.
    SetHiddenAll(true);
    SetHidden(&m_Comment, false);
    // Slot index 0 shows as 01.
    _ShowNumber(m_Number.data(), 2, k + 1, kNumberX, m_Y, pictures);
    const bool used = slot.Int(play_var::kLoadedSave) != 0;
    if (used) {
        const int32_t y = m_Y + kDateDy;
        // The year goes to date columns 0 to 3. Month, day, hour and minute follow from kSaveTime
        // + 1 to + 4 in columns 4, 6, 8 and 10. The seconds are not shown.
        _ShowNumber(&m_Date[0], 4, slot.Int(play_var::kSaveTime), &kDateX[0], y, pictures);
        for (int part = 1; part <= 4; ++part) {
            _ShowNumber(&m_Date[size_t(2 + 2 * part)], 2, slot.Int(play_var::kSaveTime + part),
                        &kDateX[2 + 2 * part], y, pictures);
        }
        _ShowDateSeparators(pictures, y);
        _ShowNumber(m_Counter.data(), 2, slot.Int(play_var::kDay), kCounterX, m_Y + kCounterDy,
                    pictures);
        // kDayBackground of 0 selects markA; any other value selects markB.
        _ShowSurface(m_Mark,
                     slot.Int(play_var::kDayBackground) == 0 ? pictures.markA : pictures.markB,
                     kMark.x, m_Y + kMark.y);
        _ShowSurface(m_Frame, pictures.frame, kFrame.x, m_Y + kFrame.y);
        _LoadThumbnail(k);
        m_Thumbnail.SetPos(kThumbnail.x, m_Y + kThumbnail.y);
        SetHidden(&m_Thumbnail, false);
        if (lastSaved) _ShowSurface(m_Marker, pictures.marker, kMarker.x, m_Y + kMarker.y);
        m_Comment.SetText(slot.Str(play_var::kComment));
    } else {
        _ShowSurface(m_Empty, pictures.empty, kEmpty.x, m_Y + kEmpty.y);
        for (int i = 0; i < 4; ++i) {
            // Four placeholders at x 462, 522, 582 and 642, and a fifth at the counter.
            _ShowSurface(m_Placeholders[size_t(i)], pictures.placeholderDigit,
                         kPlaceholderX + kPlaceholderStep * i, m_Y + kPlaceholderDy);
        }
        _ShowSurface(m_Placeholders[4], pictures.placeholderDigit, kCounterPlaceholder.x,
                     m_Y + kCounterPlaceholder.y);
        _ShowSurface(m_DatePlaceholder, pictures.placeholderDate, kDatePlaceholder.x,
                     m_Y + kDatePlaceholder.y);
        // An empty slot's comment field is cleared.
        m_Comment.SetText("");
    }
}
