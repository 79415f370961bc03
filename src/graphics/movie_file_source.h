// A movie's bytes read through the file layer, so a movie plays from a loose file, a single
// packed file or an archive alike, without a copy on disk.
#pragma once

#include <string>

#include "file/file.h"
#include "platform/video_decoder.h"

class CMovieFileSource : public platform::VideoSource {
public:
    // Finds the resource the way CFile::Load does.
    bool Open(const std::string& name) { return m_File.Load(name); }

    int64_t Read(void* buffer, size_t size) override;
    int64_t Seek(int64_t offset, int origin) override;
    int64_t Size() override;

private:
    CFile m_File;
};
