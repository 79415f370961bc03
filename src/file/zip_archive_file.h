// CZipArchiveFile: one entry of the packed archive that stands for a folder above the file.
#pragma once

#include <string>

#include "file/packed_file_base.h"

struct SArchiveLocation {
    std::string archivePath;  // full path of the ".pak"
    std::string entryName;    // the file's path below the folder the archive stands for
};

// Goes up from the file's folder: for C:\Game\bg\a.bmp tries C:\Game\bg.pak (entry a.bmp),
// C:\Game.pak (bg\a.bmp), C:.pak (Game\bg\a.bmp). The first archive that exists is the
// answer, whether or not it holds the entry.
bool FindArchive(const std::string& fullPath, SArchiveLocation& out);

class CZipArchiveFile : public CPackedFileBase {
protected:
    // 1 loaded, 0 no archive or not a usable archive, -1 entry missing or unreadable.
    int _Load(const std::string& fullPath) override;
};
