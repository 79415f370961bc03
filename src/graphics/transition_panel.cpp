/*
 * A sprite with a position plus an offset rectangle, whose sum is the destination rectangle, and
 * two alphas whose product over 256 is the sprite's alpha. Open and Close run the start hook and
 * set the state; Update runs that state's per-frame hook each frame, and Stop runs the finish
 * hook. Attach, Create and Load reset position, offset and both alphas after the base call.
 */
#include "graphics/transition_panel.h"

CPanelSprite::~CPanelSprite() {
    Stop();
}

void CPanelSprite::Update() {
    if (m_State == kOpening && _Opening())
        Stop();
    else if (m_State == kClosing && _Closing())
        Stop();
}

void CPanelSprite::SetAlpha(int alpha) {
    m_BaseAlpha = alpha;
    // For example, panel alpha 128 and alpha 256 show 128.
    CSprite::SetAlpha(m_PanelAlpha * alpha / 256);
}

bool CPanelSprite::Attach(ISurface* surface) {
    const bool valid = CSprite::Attach(surface);
    _Reset();
    return valid;
}

bool CPanelSprite::Create(int32_t width, int32_t height, int bpp, bool flag) {
    const bool valid = CSprite::Create(width, height, bpp, flag);
    _Reset();
    return valid;
}

bool CPanelSprite::Load(const std::string& fileName, int bpp, bool flag) {
    const bool valid = CSprite::Load(fileName, bpp, flag);
    _Reset();
    return valid;
}

void CPanelSprite::Open() {
    _OnOpen();
    m_State = kOpening;
}

void CPanelSprite::Close() {
    _OnClose();
    m_State = kClosing;
}

void CPanelSprite::Stop() {
    const int state = m_State;
    // The state is cleared before the hook runs, so a hook that calls Open or Close starts an
    // animation that stays in force.
    m_State = kIdle;
    if (state == kOpening) _OnOpened();
    if (state == kClosing) _OnClosed();
}

void CPanelSprite::SetOffsetRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    m_Offset = RECT{left, top, right, bottom};
    _Place();
}

void CPanelSprite::SetOffset(int32_t x, int32_t y) {
    // Width and height come from the current offset rectangle, so only its top-left moves.
    SetOffsetRect(x, y, x + m_Offset.Width(), y + m_Offset.Height());
}

void CPanelSprite::SetPanelAlpha(int alpha) {
    // For example, 255 stores 256, the same as full opacity.
    m_PanelAlpha = alpha < 0 ? 0 : alpha > 254 ? 256 : alpha;
    CSprite::SetAlpha(m_PanelAlpha * m_BaseAlpha / 256);
}

void CPanelSprite::_SetPos(int32_t x, int32_t y) {
    m_X = x;
    m_Y = y;
    _Place();
}

void CPanelSprite::_Place() {
    SetDestRect(m_X + m_Offset.left, m_Y + m_Offset.top, m_X + m_Offset.right,
                m_Y + m_Offset.bottom);
}

void CPanelSprite::_Reset() {
    const SIZE size = GetSize();
    m_X = m_Y = 0;
    m_Offset = RECT{0, 0, size.cx, size.cy};
    m_BaseAlpha = m_PanelAlpha = 256;
}
