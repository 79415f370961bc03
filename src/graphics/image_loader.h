// CImageLoader: decodes picture files on worker threads of its own, so that a picture asked
// for ahead of its use is ready when it is needed and its decoding costs the caller's frames
// nothing. Only the reading and decoding happen there (CImageFile); the caller makes its
// surfaces on its own thread. What the caller gets never depends on the workers' timing: a
// picture still being decoded is waited for, one still queued is decoded by the caller.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "graphics/image_file.h"

class CImageLoader {
public:
    // Two pictures decode at once: while skipping, the window thread mostly waits for them.
    static constexpr size_t kWorkers = 2;

    // Holds at most capacity pictures (queued, being decoded or decoded and not taken).
    explicit CImageLoader(size_t capacity) : m_Capacity(capacity) {}
    // Ends the workers; pictures not taken are dropped.
    ~CImageLoader();
    CImageLoader(const CImageLoader&) = delete;
    CImageLoader& operator=(const CImageLoader&) = delete;

    // Queues the file for decoding, unless it is held already. When the loader is full the
    // oldest decoded picture makes room; with none decoded yet the request is dropped.
    void Request(const std::string& file);
    // Held: requested and not taken yet.
    bool IsRequested(const std::string& file) const;
    // Takes a requested picture: false when the file was not requested. image is null when
    // the file could not be decoded (the decoder has logged why).
    bool Take(const std::string& file, std::unique_ptr<CImageFile>& image);

private:
    enum class State { kQueued, kDecoding, kDone };
    struct SJob {
        std::string file;
        State state = State::kQueued;
        std::unique_ptr<CImageFile> image;
    };
    using Jobs = std::list<SJob>;

    void _Run();
    Jobs::iterator _Find(const std::string& file);
    static std::unique_ptr<CImageFile> _Decode(const std::string& file);

    const size_t m_Capacity;
    mutable std::mutex m_Mutex;
    std::condition_variable m_Queued;   // the workers wait for work
    std::condition_variable m_Decoded;  // takers wait for a picture being decoded
    Jobs m_Jobs;                        // in the order requested
    bool m_Stop = false;
    std::vector<std::thread> m_Workers;  // started by the first requests, up to kWorkers
};
