// CCellSprite: a sprite whose surface is a grid of equal cells (frames of an animation,
// states of a button). One cell is shown at a time; the source rectangle is given relative
// to the current cell and follows it when another cell is selected.
#pragma once

#include "graphics/sprite.h"

class CCellSprite : public CSprite {
public:
    // Relative to the current cell.
    void SetSrcRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    RECT GetSrcRect() const override { return m_CellSrc; }
    // The source rectangle on the surface.
    RECT GetAbsSrcRect() const { return CSprite::GetSrcRect(); }

    // Each also resets the grid to 1 x 1 and selects cell (0, 0).
    bool Attach(ISurface* surface) override;
    [[nodiscard]] bool Create(int32_t width, int32_t height, int bpp = 0,
                              bool flag = false) override;
    [[nodiscard]] bool Load(const std::string& fileName, int bpp = 0, bool flag = false) override;

    void ResetCells() { SetCells(1, 1); }
    // Sets the grid (values below 1 count as 1) and selects cell (0, 0), whole, at the
    // cell's size.
    void SetCells(int columns, int rows);
    // Negative values count as 0; a column or row beyond the grid selects 0.
    void SetCell(int column, int row);
    void GetCell(int& column, int& row) const;
    void GetCells(int& columns, int& rows) const;
    SIZE GetSurfaceSize() const { return CSprite::GetSize(); }
    void GetSurfaceSize(int32_t& width, int32_t& height) const;
    // The current cell's size.
    SIZE GetSize() const override;
    using CSprite::GetSize;

protected:
    SIZE _GetPlacedSize() const override { return GetSize(); }

private:
    // Cell (column, row) on the surface.
    RECT _CellRect(int column, int row) const;
    void _ResetGrid();

    int m_Columns = 1;
    int m_Rows = 1;
    int m_Column = 0;
    int m_Row = 0;
    RECT m_CellSrc{};
};
