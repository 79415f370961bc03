/*
 * Opens FFmpeg's five shared libraries on demand and resolves each listed function into one table,
 * through a single loader object whose mutex makes the first Load run once and hands later callers
 * its stored outcome. Ffmpeg() may be read only after LoadFfmpeg returned true;
 * UseFfmpegLibraryNames swaps the names and resets the outcome, so the next load tries again.
 */
#include "platform/video/ffmpeg_library.h"

#include <dlfcn.h>

#include <mutex>

#include "platform/log.h"

extern "C" {
#include <libavcodec/version.h>
#include <libavformat/version.h>
#include <libavutil/version.h>
#include <libswresample/version.h>
#include <libswscale/version.h>
}

namespace platform::ffmpeg {
namespace {

std::string Soname(const char* library, int major) {
    // E.g. library "avutil" with major 57 gives "libavutil.so.57".
    return std::string("lib") + library + ".so." + std::to_string(major);
}

// Loads once and keeps the outcome; the mutex orders the first load before every use.
class FfmpegLoader {
public:
    bool Load() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Outcome == Outcome::kNotTried) {
            Library table;
            const bool opened = _Open(table);
            // The table is copied in only after every function resolved, so a failed attempt never
            // leaves a half-filled table.
            if (opened) m_Table = table;
            // A failure is remembered too: later calls return false at once without trying again.
            m_Outcome = opened ? Outcome::kLoaded : Outcome::kFailed;
        }
        return m_Outcome == Outcome::kLoaded;
    }

    const Library& Table() const { return m_Table; }

    void UseNames(const LibraryNames& names) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Names = names;
        m_Outcome = Outcome::kNotTried;
    }

private:
    enum class Outcome { kNotTried, kLoaded, kFailed };

    // Opens the libraries and fills `table`; on failure closes what it opened and logs why.
    bool _Open(Library& table) const {
        std::array<void*, kLibraryCount> handles{};
        bool resolved = true;  // stops at the first library or function missing
        for (size_t i = 0; i < handles.size() && resolved; ++i) {
            // RTLD_NOW resolves every symbol at load time, so a library with unmet dependencies
            // fails here and not during playback; RTLD_LOCAL keeps its symbols out of the global
            // namespace.
            handles[i] = dlopen(m_Names[i].c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!handles[i]) {
                KLOG_ERROR("%s cannot be loaded (%s); no movie can be played", m_Names[i].c_str(),
                           dlerror());
                resolved = false;
            }
        }
#define KORVANE_FFMPEG_RESOLVE(library, name) \
    resolved = resolved && _Resolve(handles[library], library, #name, table.name);
        // Expands to one _Resolve per listed function; the && stops at the first failure, so only
        // one missing function is logged.
        KORVANE_FFMPEG_FUNCTIONS(KORVANE_FFMPEG_RESOLVE)
#undef KORVANE_FFMPEG_RESOLVE
        if (resolved) return true;
        // On failure every handle opened so far is closed; on success they all stay open for the
        // life of the process.
        for (void* handle : handles) {
            if (handle) dlclose(handle);
        }
        return false;
    }

    template <typename Function>
    bool _Resolve(void* handle, LibraryId library, const char* name, Function& slot) const {
        void* address = dlsym(handle, name);
        if (!address) {
            KLOG_ERROR("%s lacks %s (%s); no movie can be played", m_Names[library].c_str(), name,
                       dlerror());
            return false;
        }
        // Cast to the slot's own pointer type, which comes from FFmpeg's declaration of the
        // function.
        slot = reinterpret_cast<Function>(address);
        return true;
    }

    std::mutex m_Mutex;
    // Starts with the sonames of the headers built against.
    LibraryNames m_Names = FfmpegSonames();
    Outcome m_Outcome = Outcome::kNotTried;
    // Filled by a successful load only; its pointers stay valid until the process ends.
    Library m_Table;
};

FfmpegLoader& TheLoader() {
    // A function-local static, so it is constructed once on first use even when threads reach it
    // together, by C++'s rules for local statics.
    static FfmpegLoader loader;
    return loader;
}

}  // namespace

bool LoadFfmpeg() {
    return TheLoader().Load();
}

const Library& Ffmpeg() {
    return TheLoader().Table();
}

LibraryNames FfmpegSonames() {
    LibraryNames names;
    names[kAvutil] = Soname("avutil", LIBAVUTIL_VERSION_MAJOR);
    names[kSwresample] = Soname("swresample", LIBSWRESAMPLE_VERSION_MAJOR);
    names[kSwscale] = Soname("swscale", LIBSWSCALE_VERSION_MAJOR);
    names[kAvcodec] = Soname("avcodec", LIBAVCODEC_VERSION_MAJOR);
    names[kAvformat] = Soname("avformat", LIBAVFORMAT_VERSION_MAJOR);
    return names;
}

void UseFfmpegLibraryNames(const LibraryNames& names) {
    TheLoader().UseNames(names);
}

}  // namespace platform::ffmpeg
