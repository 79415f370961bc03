// CPictureCache: the stage's pictures by file name, kept after they leave the screen. Stories
// show the same backgrounds and characters again and again, and the play scene asks for the
// pictures a script is about to show before it gets there: those are decoded on the image
// loader's threads, so that a change of pictures seldom stalls a frame and the script never
// waits a frame for them. The least recently used picture goes once the cache is full; a
// layer showing it keeps it alive. A file that cannot be loaded is remembered as missing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/image_loader.h"
#include "graphics/surface.h"

class CPictureCache {
public:
    // capacity: pictures kept; ahead: pictures that may be decoding or waiting to be used.
    CPictureCache(size_t capacity, size_t ahead) : m_Capacity(capacity), m_Loader(ahead) {}

    // The picture, now: kept, or made from what the loader decoded (waiting for it when it
    // is still being decoded), or loaded here; null when it cannot be loaded.
    std::shared_ptr<CSurface> Get(const std::string& file);
    // Has the loader decode the file, unless it is kept already. Returns at once.
    void Request(const std::string& file);
    // Kept (or known missing): Get costs nothing.
    bool Contains(const std::string& file) const;
    // Kept or asked for.
    bool IsKnown(const std::string& file) const;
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
    CImageLoader m_Loader;
};
