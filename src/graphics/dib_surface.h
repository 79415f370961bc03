// CDIBSurface: the device-independent-bitmap kind. Its pixels are a plain top-down buffer in
// the same layout as CMemorySurface; it differs in its format index (kind base 16) and in
// keeping a locked flag, since no drawing context exists on this platform.
#pragma once

#include "graphics/memory_surface.h"

class CDIBSurface : public CMemorySurface {
public:
    CDIBSurface() : CMemorySurface(kDIBKindBase) {}

    bool Lock() override;
    void Unlock() override;
    bool IsLocked() const { return m_Locked; }

private:
    static constexpr int kDIBKindBase = 16;
    bool m_Locked = false;
};
