#include "graphics/surface.h"

#include "graphics/dib_surface.h"
#include "graphics/memory_surface.h"

CSurface::CSurface() = default;

CSurface::~CSurface() {
    CSurface::Release();
}

ISurface* CSurface::_NewImpl(bool flag) {
    Release();
    // The DirectDraw kind would be chosen here when a DirectDraw object exists for the owner;
    // none is created on this platform, so the flag alone decides.
    if (flag) {
        m_Impl = std::make_unique<CDIBSurface>();
    } else {
        m_Impl = std::make_unique<CMemorySurface>();
    }
    m_Impl->SetOwner(m_Owner);
    m_Impl->SetAutoRestore(m_AutoRestore);
    return m_Impl.get();
}

bool CSurface::Create(int32_t width, int32_t height, int bpp, bool flag) {
    if (_NewImpl(flag)->Create(width, height, bpp, flag)) return true;
    Release();
    return false;
}

bool CSurface::Load(const std::string& fileName, int bpp, bool flag) {
    if (_NewImpl(flag)->Load(fileName, bpp, flag)) return true;
    Release();
    return false;
}

void CSurface::Release() {
    m_Impl.reset();
}

bool CSurface::SaveBMP(const std::string& fileName) {
    return m_Impl && m_Impl->SaveBMP(fileName);
}

void CSurface::SetColorKeyEnable(bool enable) {
    if (m_Impl) m_Impl->SetColorKeyEnable(enable);
}
void CSurface::SetAlphaEnable(bool enable) {
    if (m_Impl) m_Impl->SetAlphaEnable(enable);
}
bool CSurface::IsColorKeyEnable() const {
    return m_Impl && m_Impl->IsColorKeyEnable();
}
bool CSurface::IsAlphaEnable() const {
    return m_Impl && m_Impl->IsAlphaEnable();
}
void CSurface::SetColorKey(COLORREF key) {
    if (m_Impl) m_Impl->SetColorKey(key);
}
COLORVALUE CSurface::GetColorKey() const {
    return m_Impl ? m_Impl->GetColorKey() : 0;
}

bool CSurface::IsCreated() const {
    return m_Impl && m_Impl->IsCreated();
}
bool CSurface::HasAlpha() const {
    return m_Impl && m_Impl->HasAlpha();
}
int CSurface::GetFormat() const {
    return m_Impl ? m_Impl->GetFormat() : -1;
}
SIZE CSurface::GetSize() const {
    return m_Impl ? m_Impl->GetSize() : SIZE{};
}
void CSurface::GetSize(int32_t& width, int32_t& height) const {
    const SIZE size = GetSize();
    width = size.cx;
    height = size.cy;
}
int CSurface::GetBpp() const {
    return m_Impl ? m_Impl->GetBpp() : 0;
}

bool CSurface::Lock() {
    return m_Impl && m_Impl->Lock();
}
void CSurface::Unlock() {
    if (m_Impl) m_Impl->Unlock();
}
uint8_t* CSurface::GetBits() {
    return m_Impl ? m_Impl->GetBits() : nullptr;
}
int32_t CSurface::GetPitch() const {
    return m_Impl ? m_Impl->GetPitch() : 0;
}
uint8_t* CSurface::GetAlphaBits() {
    return m_Impl ? m_Impl->GetAlphaBits() : nullptr;
}
int32_t CSurface::GetAlphaPitch() const {
    return m_Impl ? m_Impl->GetAlphaPitch() : 0;
}

void CSurface::SetPixel(int32_t x, int32_t y, COLORVALUE color) {
    if (m_Impl) m_Impl->SetPixel(x, y, color);
}
COLORVALUE CSurface::GetPixel(int32_t x, int32_t y) {
    return m_Impl ? m_Impl->GetPixel(x, y) : 0;
}
void CSurface::SetAlpha(int32_t x, int32_t y, uint8_t alpha) {
    if (m_Impl) m_Impl->SetAlpha(x, y, alpha);
}
uint8_t CSurface::GetAlpha(int32_t x, int32_t y) {
    return m_Impl ? m_Impl->GetAlpha(x, y) : 0;
}

void CSurface::Fill(COLORREF color) {
    if (m_Impl) m_Impl->Fill(color);
}
void CSurface::Fill(COLORREF color, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (m_Impl) m_Impl->Fill(color, left, top, right, bottom);
}
void CSurface::FillAlpha(uint8_t alpha) {
    if (m_Impl) m_Impl->FillAlpha(alpha);
}
void CSurface::FillAlpha(uint8_t alpha, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (m_Impl) m_Impl->FillAlpha(alpha, left, top, right, bottom);
}
void CSurface::CopyAlpha(ISurface* source, int32_t dstLeft, int32_t dstTop, int32_t dstRight,
                         int32_t dstBottom, int32_t srcLeft, int32_t srcTop, int32_t srcRight,
                         int32_t srcBottom) {
    if (m_Impl) {
        m_Impl->CopyAlpha(source, dstLeft, dstTop, dstRight, dstBottom, srcLeft, srcTop, srcRight,
                          srcBottom);
    }
}

bool CSurface::Restore() {
    return m_Impl && m_Impl->Restore();
}
void CSurface::SetAutoRestore(bool autoRestore) {
    m_AutoRestore = autoRestore;
    if (m_Impl) m_Impl->SetAutoRestore(autoRestore);
}
bool CSurface::IsAutoRestore() const {
    return m_AutoRestore;
}
void CSurface::SetOwner(SurfaceOwner owner) {
    m_Owner = owner;
    if (m_Impl) m_Impl->SetOwner(owner);
}
SurfaceOwner CSurface::GetOwner() const {
    return m_Owner;
}
