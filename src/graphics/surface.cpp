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
    m_Impl->SetOwner(GetOwner());
    m_Impl->SetAutoRestore(m_AutoRestore);
    return m_Impl.get();
}

bool CSurface::_Made(bool made) {
    if (!made) {
        Release();
        return false;
    }
    _OnChanged(_Whole());
    return true;
}

bool CSurface::Create(int32_t width, int32_t height, int bpp, bool flag) {
    return _Made(_NewImpl(flag)->Create(width, height, bpp, flag));
}

bool CSurface::Load(const std::string& fileName, int bpp, bool flag) {
    return _Made(_NewImpl(flag)->Load(fileName, bpp, flag));
}

bool CSurface::LoadImage(const CImageFile& image, const std::string& fileName, int bpp) {
    // Without the flag the new implementation is the memory kind.
    auto* memory = static_cast<CMemorySurface*>(_NewImpl(false));
    return _Made(memory->LoadImage(image, fileName, bpp));
}

void CSurface::Release() {
    m_Impl.reset();
}

void CSurface::SetAutoRestore(bool autoRestore) {
    m_AutoRestore = autoRestore;
    if (m_Impl) m_Impl->SetAutoRestore(autoRestore);
}
bool CSurface::IsAutoRestore() const {
    return m_AutoRestore;
}
