// The screenshot key's files: each frame handed in is encoded and written as a PNG on a
// worker thread, so the frame that asked never waits for the disk. Files are named by the
// local date and time ("korvane_2026-12-13_08-36-14.png", "_2", "_3" ... within one second)
// in the user's pictures folder (XDG_PICTURES_DIR of user-dirs.dirs), else the save
// folder's "screenshots".
#pragma once

#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CScreenshotWriter {
public:
    explicit CScreenshotWriter(std::string folder);
    // Writes what is still queued, then ends the worker.
    ~CScreenshotWriter();
    CScreenshotWriter(const CScreenshotWriter&) = delete;
    CScreenshotWriter& operator=(const CScreenshotWriter&) = delete;

    // Queues the frame (0x00RRGGBB words) and answers the file it will be written to.
    std::string Write(std::vector<uint32_t> pixels, int32_t width, int32_t height);
    // Files written and failed so far (written by the worker).
    int GetWritten();
    int GetFailed();

    // The pictures folder: XDG_PICTURES_DIR from $XDG_CONFIG_HOME/user-dirs.dirs (as
    // xdg-user-dir reads it) when it names an existing folder other than the home folder;
    // else "screenshots" in the save folder.
    static std::string ChooseFolder(const std::string& saveFolder);
    // "korvane_YYYY-MM-DD_HH-MM-SS.png"; n > 1 adds "_n".
    static std::string FileName(const std::tm& local, int n);

private:
    struct SJob {
        std::string path;
        std::vector<uint32_t> pixels;
        int32_t width, height;
    };
    void _Run();
    std::string _FreeName();

    std::string m_Folder;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::deque<SJob> m_Jobs;
    std::vector<std::string> m_Taken;  // names handed out that may not be on disk yet
    bool m_Stop = false;
    int m_Written = 0;
    int m_Failed = 0;
    std::thread m_Worker;
};
