/*
 * Keeps a list of decode jobs guarded by one mutex: Request appends a queued job and starts a
 * worker if fewer than kWorkers run, each worker claims the earliest queued job, decodes it with
 * the lock released and marks it done, and Take hands over a finished picture, waits on m_Decoded
 * for one in progress, or decodes a still-queued one itself. The destructor raises m_Stop and
 * joins the workers, and jobs left in the list are freed with it.
 */
#include "graphics/image_loader.h"

#include <algorithm>

CImageLoader::~CImageLoader() {
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Set under the lock, so a worker between its m_Stop check and its wait cannot miss the
        // notify that follows.
        m_Stop = true;
    }
    m_Queued.notify_all();
    // A worker busy decoding finishes that picture first, then sees m_Stop on its next pass and
    // returns.
    for (std::thread& worker : m_Workers) worker.join();
}

CImageLoader::Jobs::iterator CImageLoader::_Find(const std::string& file) {
    return std::find_if(m_Jobs.begin(), m_Jobs.end(),
                        [&](const SJob& job) { return job.file == file; });
}

bool CImageLoader::IsRequested(const std::string& file) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return std::any_of(m_Jobs.begin(), m_Jobs.end(),
                       [&](const SJob& job) { return job.file == file; });
}

void CImageLoader::Request(const std::string& file) {
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // A capacity of 0 turns every request into nothing, and a file already held is never
        // queued twice.
        if (m_Capacity == 0 || _Find(file) != m_Jobs.end()) return;
        if (m_Jobs.size() >= m_Capacity) {
            // Jobs are in request order, so the first done job found is the oldest decoded one;
            // queued and decoding jobs are never evicted.
            const auto done = std::find_if(m_Jobs.begin(), m_Jobs.end(), [](const SJob& job) {
                return job.state == State::kDone;
            });
            if (done == m_Jobs.end()) return;
            m_Jobs.erase(done);
        }
        m_Jobs.push_back(SJob{file});
        if (m_Workers.size() < kWorkers) m_Workers.emplace_back([this] { _Run(); });
    }
    // Notified after the lock is released, so the woken worker does not block on it straight away.
    m_Queued.notify_one();
}

bool CImageLoader::Take(const std::string& file, std::unique_ptr<CImageFile>& image) {
    std::unique_lock<std::mutex> lock(m_Mutex);
    auto job = _Find(file);
    if (job == m_Jobs.end()) return false;
    if (job->state == State::kQueued) {
        // Not begun: decoding it here is quicker than waiting for the pictures before it.
        m_Jobs.erase(job);
        lock.unlock();
        image = _Decode(file);
        return true;
    }
    // Jobs stay where they are while being decoded, so the iterator stays good.
    m_Decoded.wait(lock, [&] { return job->state == State::kDone; });
    image = std::move(job->image);
    m_Jobs.erase(job);
    return true;
}

std::unique_ptr<CImageFile> CImageLoader::_Decode(const std::string& file) {
    auto image = std::make_unique<CImageFile>();
    if (!image->Open(file)) image.reset();
    return image;
}

void CImageLoader::_Run() {
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;) {
        auto job = std::find_if(m_Jobs.begin(), m_Jobs.end(),
                                [](const SJob& job) { return job.state == State::kQueued; });
        // Checked after every wake-up and before claiming a job, so no new decode starts once the
        // loader is stopping.
        if (m_Stop) return;
        if (job == m_Jobs.end()) {
            // No predicate: a spurious wake-up simply loops back to the search for a queued job.
            m_Queued.wait(lock);
            continue;
        }
        job->state = State::kDecoding;
        const std::string file = job->file;
        lock.unlock();
        std::unique_ptr<CImageFile> image = _Decode(file);
        lock.lock();
        // The iterator is still good: Request only erases done jobs and Take only erases queued or
        // done ones, never this job while it is in kDecoding.
        job->image = std::move(image);
        job->state = State::kDone;
        // All waiters wake because takers waiting for different files share this one condition
        // variable and each rechecks its own job.
        m_Decoded.notify_all();
    }
}
