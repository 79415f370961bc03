// CZipSingleFile: a single packed file standing in for one loose file beside it.
#pragma once

#include <string>

#include "file/packed_file_base.h"

// The single packed file for fullPath exists, has a valid header, and the name stored in it
// equals the requested file name (ASCII case aside).
bool SinglePackedFileMatches(const std::string& fullPath);

class CZipSingleFile : public CPackedFileBase {
protected:
    // 1 loaded, 0 otherwise.
    int _Load(const std::string& fullPath) override;
};
