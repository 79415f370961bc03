/*
 * Divides the surface into a grid of cells and keeps a source rectangle relative to the current
 * cell. SetCell and SetCells store the grid position and re-run SetSrcRect. SetSrcRect offsets the
 * stored relative rectangle by the current cell's origin and passes the result to _SetSrc. Attach,
 * Create and Load each reset the grid after the base class has replaced the surface.
 */
#include "graphics/cell_sprite.h"

#include <algorithm>

RECT CCellSprite::_CellRect(int column, int row) const {
    const SIZE size = GetSurfaceSize();
    // Edges are column * width / columns in 64 bits, so uneven widths spread the remainder. For
    // example, a 10-pixel surface in 3 columns gives edges 0, 3, 6 and 10, so the last cell is 4
    // wide.
    return RECT{int32_t(int64_t(column) * size.cx / m_Columns),
                int32_t(int64_t(row) * size.cy / m_Rows),
                int32_t(int64_t(column + 1) * size.cx / m_Columns),
                int32_t(int64_t(row + 1) * size.cy / m_Rows)};
}

SIZE CCellSprite::GetSize() const {
    const RECT cell = _CellRect(m_Column, m_Row);
    return SIZE{cell.Width(), cell.Height()};
}

void CCellSprite::GetSurfaceSize(int32_t& width, int32_t& height) const {
    const SIZE size = GetSurfaceSize();
    width = size.cx;
    height = size.cy;
}

void CCellSprite::GetCell(int& column, int& row) const {
    column = m_Column;
    row = m_Row;
}

void CCellSprite::GetCells(int& columns, int& rows) const {
    columns = m_Columns;
    rows = m_Rows;
}

void CCellSprite::SetSrcRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    m_CellSrc = RECT{left, top, right, bottom};
    const RECT cell = _CellRect(m_Column, m_Row);
    _SetSrc(RECT{left + cell.left, top + cell.top, right + cell.left, bottom + cell.top});
}

void CCellSprite::SetCells(int columns, int rows) {
    m_Columns = std::max(columns, 1);
    m_Rows = std::max(rows, 1);
    m_Column = 0;
    m_Row = 0;
    // The grid and cell have just been reset, so this is the size of cell (0, 0).
    const SIZE size = GetSize();
    SetSrcRect(0, 0, size.cx, size.cy);
    const POINT pos = GetPos();
    SetDestRect(pos.x, pos.y, pos.x + size.cx, pos.y + size.cy);
}

void CCellSprite::SetCell(int column, int row) {
    column = std::max(column, 0);
    row = std::max(row, 0);
    // An index beyond the grid falls back to 0, not to the last cell.
    m_Column = column < m_Columns ? column : 0;
    m_Row = row < m_Rows ? row : 0;
    // Reapplying the stored relative rectangle makes the absolute source follow the new cell.
    SetSrcRect(m_CellSrc.left, m_CellSrc.top, m_CellSrc.right, m_CellSrc.bottom);
}

void CCellSprite::_ResetGrid() {
    m_Columns = m_Rows = 1;
    m_Column = m_Row = 0;
    // With one cell at origin 0, the relative source equals the absolute one.
    m_CellSrc = CSprite::GetSrcRect();
}

bool CCellSprite::Attach(ISurface* surface) {
    const bool valid = CSprite::Attach(surface);
    _ResetGrid();
    return valid;
}

bool CCellSprite::Create(int32_t width, int32_t height, int bpp, bool flag) {
    const bool valid = CSprite::Create(width, height, bpp, flag);
    _ResetGrid();
    return valid;
}

bool CCellSprite::Load(const std::string& fileName, int bpp, bool flag) {
    const bool valid = CSprite::Load(fileName, bpp, flag);
    _ResetGrid();
    return valid;
}
