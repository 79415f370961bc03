// CPictureCache: the stage's pictures by file name, kept after they leave the screen. Stories
// show the same backgrounds and characters again and again, and the play scene loads the
// pictures a script is about to show before it gets there, so that a change of pictures
// never stalls a frame. The least recently used picture goes once the cache is full; a
// layer showing it keeps it alive. A file that cannot be loaded is remembered as missing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/surface.h"

class CPictureCache {
public:
    explicit CPictureCache(size_t capacity) : m_Capacity(capacity) {}

    // The picture, loaded now when it is not kept yet; null when it cannot be loaded.
    std::shared_ptr<CSurface> Get(const std::string& file);
    // Kept (or known missing): Get costs nothing.
    bool Contains(const std::string& file) const;
    void Clear() { m_Entries.clear(); }
    size_t GetCount() const { return m_Entries.size(); }

private:
    struct SEntry {
        std::string file;
        std::shared_ptr<CSurface> surface;  // null: the file is missing
        uint64_t used;
    };

    size_t m_Capacity;
    std::vector<SEntry> m_Entries;
    uint64_t m_Clock = 0;
};
