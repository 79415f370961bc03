/*
 * Keeps decoded pictures in a vector searched by file name. Get advances a clock and stamps it on
 * the entry it returns, so the smallest stamp marks the least recently used entry.
 */
#include "game/play/picture_cache.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/text/encoding.h"

bool CPictureCache::Contains(const std::string& file) const {
    return std::any_of(m_Entries.begin(), m_Entries.end(),
                       [&](const SEntry& entry) { return entry.file == file; });
}

bool CPictureCache::IsKnown(const std::string& file) const {
    return Contains(file) || m_Loader.IsRequested(file);
}

void CPictureCache::Request(const std::string& file) {
    if (!Contains(file)) m_Loader.Request(file);
}

std::shared_ptr<CSurface> CPictureCache::Get(const std::string& file) {
    ++m_Clock;
    for (SEntry& entry : m_Entries) {
        if (entry.file != file) continue;
        entry.used = m_Clock;
        return entry.surface;
    }
    auto surface = std::make_shared<CSurface>();
    std::unique_ptr<CImageFile> image;
    // A picture the loader took is built from its decoded image; otherwise the file is loaded on
    // this thread.
    const bool loaded = m_Loader.Take(file, image) ? image && surface->LoadImage(*image, file)
                                                   : surface->Load(file);
    if (!loaded) {
        KLOG_WARN("cannot load the picture %s", platform::SjisToUtf8(file).c_str());
        // The null is still stored, so later calls return it without trying the file again.
        surface.reset();
    }
    // With capacity 3 and three entries, the oldest stamp goes before the new entry is added; a
    // layer's shared pointer keeps an evicted picture alive.
    if (!m_Entries.empty() && m_Entries.size() >= m_Capacity) {
        m_Entries.erase(
            std::min_element(m_Entries.begin(), m_Entries.end(),
                             [](const SEntry& a, const SEntry& b) { return a.used < b.used; }));
    }
    m_Entries.push_back(SEntry{file, surface, m_Clock});
    return surface;
}
