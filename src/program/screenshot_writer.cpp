/*
 * Writes screenshot files on a worker thread. Write picks a free name and queues the frame under
 * m_Mutex. The worker takes each job off the queue, writes the PNG with the lock released, then
 * counts the result and releases the name. m_Taken holds names already handed out but not yet on
 * disk, so two shots in one second get different suffixes before either file exists. The
 * destructor sets the stop flag, and the worker finishes every queued job before it returns.
 * ChooseFolder reads the XDG user-dirs file to find the pictures folder.
 */
#include "program/screenshot_writer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/file_system.h"
#include "platform/headless/png_writer.h"
#include "platform/log.h"

namespace {

// The value of XDG_PICTURES_DIR in a user-dirs.dirs text: "$HOME/..." or an absolute path,
// in double quotes; empty when it is not there.
std::string PicturesEntry(const std::string& text, const std::string& home) {
    // The key includes the opening quote, so only quoted values match.
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + start, end - start);
        // Moves past the newline; a last line with no newline ends the loop because start then
        // passes text.size().
        start = end + 1;
        if (line.substr(0, kKey.size()) != kKey) continue;
        const size_t close = line.find('"', kKey.size());
        // A matching line with no closing quote gives empty, and later lines are not searched.
        if (close == std::string_view::npos) return {};
        std::string value(line.substr(kKey.size(), close - kKey.size()));
        // "$HOME/Pictures" with home "/home/u" becomes "/home/u/Pictures".
        if (value.rfind("$HOME", 0) == 0) return value.replace(0, 5, home);
        // Relative values are rejected.
        return value.front() == '/' ? value : std::string();
    }
    return {};
}

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

CScreenshotWriter::CScreenshotWriter(std::string folder)
    : m_Folder(std::move(folder)), m_Worker([this] { _Run(); }) {}

CScreenshotWriter::~CScreenshotWriter() {
    {
        std::lock_guard lock(m_Mutex);
        // Set under the lock so the worker's wait predicate cannot miss it.
        m_Stop = true;
    }
    m_Wake.notify_all();
    // The worker returns only with an empty queue, so this join waits for every queued frame to be
    // written.
    m_Worker.join();
}

std::string CScreenshotWriter::ChooseFolder(const std::string& saveFolder) {
    const char* home = std::getenv("HOME");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string dirs;
    // XDG_CONFIG_HOME is used only when it is absolute; otherwise HOME/.config is tried, and with
    // neither, the fallback below is used.
    if (config && config[0] == '/')
        dirs = std::string(config) + "/user-dirs.dirs";
    else if (home && home[0] == '/')
        dirs = std::string(home) + "/.config/user-dirs.dirs";
    std::vector<uint8_t> bytes;
    if (!dirs.empty() && platform::PathExists(dirs) && platform::ReadWholeFile(dirs, bytes) &&
        bytes.size() < 64 * 1024) {
        const std::string pictures =
            PicturesEntry(std::string(bytes.begin(), bytes.end()), home ? home : "");
        // The home folder itself is what the file names when there is no pictures folder.
        if (!pictures.empty() && platform::IsDirectory(pictures) &&
            WithoutTrailingSlashes(pictures) != WithoutTrailingSlashes(home ? home : ""))
            return pictures;
    }
    return saveFolder + "/screenshots";
}

std::string CScreenshotWriter::FileName(const std::tm& local, int n) {
    char name[64];
    std::strftime(name, sizeof name, "korvane_%Y-%m-%d_%H-%M-%S", &local);
    std::string text = name;
    // n = 1 adds no suffix; n = 2 adds "_2" before ".png".
    if (n > 1) text.append("_").append(std::to_string(n));
    return text + ".png";
}

std::string CScreenshotWriter::_FreeName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r is used because the shared result of std::localtime is not safe to use across
    // threads.
    localtime_r(&now, &local);
    // Tries n = 1, 2, ... until a name is neither handed out nor on disk. Three shots in one
    // second get the plain name, then "_2", then "_3".
    for (int n = 1;; ++n) {
        const std::string path = m_Folder + "/" + FileName(local, n);
        if (std::find(m_Taken.begin(), m_Taken.end(), path) == m_Taken.end() &&
            !platform::PathExists(path)) {
            m_Taken.push_back(path);
            return path;
        }
    }
}

std::string CScreenshotWriter::Write(std::vector<uint32_t> pixels, int32_t width, int32_t height) {
    std::string path;
    {
        std::lock_guard lock(m_Mutex);
        // Called under the lock because the worker erases from m_Taken.
        path = _FreeName();
        m_Jobs.push_back(SJob{path, std::move(pixels), width, height});
    }
    m_Wake.notify_one();
    return path;
}

int CScreenshotWriter::GetWritten() {
    std::lock_guard lock(m_Mutex);
    return m_Written;
}

int CScreenshotWriter::GetFailed() {
    std::lock_guard lock(m_Mutex);
    return m_Failed;
}

void CScreenshotWriter::_Run() {
    std::unique_lock lock(m_Mutex);
    for (;;) {
        m_Wake.wait(lock, [this] { return m_Stop || !m_Jobs.empty(); });
        // Woken with an empty queue only when stopping; with stop set but jobs left, the loop
        // keeps writing.
        if (m_Jobs.empty()) return;
        SJob job = std::move(m_Jobs.front());
        m_Jobs.pop_front();
        // Released during the disk work, so Write and the counters never wait for the encoder.
        lock.unlock();
        // Made again before each file, so a folder removed meanwhile is recreated; its result is
        // not checked, and a failure shows up as a failed write.
        platform::MakeDirectories(m_Folder);
        const bool ok = platform::WritePngRgb(job.path, platform::PixelsToRgb(job.pixels),
                                              job.width, job.height);
        if (ok) KLOG_INFO("screenshot %s", job.path.c_str());
        // WritePngRgb has said why it failed.
        lock.lock();
        ++(ok ? m_Written : m_Failed);
        // Released only after writing, when PathExists will find a written file.
        std::erase(m_Taken, job.path);
    }
}
