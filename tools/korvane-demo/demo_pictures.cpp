// The picture and sound jobs of the inventory and of the story's asset table.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "demo_build.h"
#include "demo_table.h"
#include "looks.h"
#include "picture.h"

namespace fs = std::filesystem;

namespace {

// Sizes are rounded to the nearest pixel; 640 x 480 becomes 115 x 86 (115.2 and 86.4 rounded).
constexpr double kSmallScale = 0.18;  // obj\small\ pictures: 800 x 600 becomes 144 x 108

bool ParseSize(const std::string& text, int& w, int& h) {
    // Both numbers must be read and be above zero, as in "800x600".
    return std::sscanf(text.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0;
}

}  // namespace

// The look name picks the painter. Row options set the format: alpha=1 keeps alpha, key=1 uses a
// colour key, and any depth except 24 quantizes. When the encoder gives back a separate alpha
// plane, it goes to a sibling .alp file, so "bg01.bmp" also writes "bg01.alp".
bool CDemoBuild::_MakePicture(const std::string& name, int width, int height, int columns, int rows,
                              const std::string& look, const SDemoRow& row) {
    const LookPainter painter = FindLook(look);
    if (!painter) return _Error(name + ": no look named " + look);
    CPicture picture(width, height);
    SLookArgs args;
    args.columns = columns;
    args.rows = rows;
    args.row = &row;
    painter(picture, args);
    SPictureFormat format;
    format.alpha = row.Option("alpha") == "1";
    format.colourKey = row.Option("key") == "1";
    format.quantize = row.Option("depth") != "24";
    SEncodedPicture encoded = EncodePicture(picture, name, format);
    if (!_Write(name, encoded.bytes)) return false;
    if (!encoded.alpha.empty()) {
        const std::string alp = name.substr(0, name.rfind('.')) + ".alp";
        if (!_Write(alp, encoded.alpha)) return false;
    }
    // The small copy uses the same format and file name, written under obj\small\; a row without
    // small=1 gets no small copy.
    if (row.Option("small") == "1") {
        CPicture small(static_cast<int>(std::lround(width * kSmallScale)),
                       static_cast<int>(std::lround(height * kSmallScale)));
        ScalePicture(picture, small);
        SEncodedPicture smallEncoded = EncodePicture(small, name, format);
        const std::string smallName = "obj\\small\\" + name;
        if (!_Write(smallName, smallEncoded.bytes)) return false;
        if (!smallEncoded.alpha.empty() &&
            !_Write(smallName.substr(0, smallName.rfind('.')) + ".alp", smallEncoded.alpha))
            return false;
    }
    return true;
}

// Only pictures, effects and music get jobs here. Every inventory entry, whatever its kind, gets a
// check that its file exists in the loose folder once all jobs have run.
bool CDemoBuild::_PlanInventory() {
    std::string text, error;
    if (!_ReadSource("inventory.txt", text)) return false;
    std::vector<SInventoryEntry> entries;
    if (!ParseInventory(text, entries, error)) return _Error("inventory.txt: " + error);
    for (const SInventoryEntry& e : entries) {
        if (e.kind == "picture") {
            // The entry is captured by value, so the job keeps its own copy after the local list
            // of entries is gone.
            m_Jobs.push_back([this, e] {
                return _MakePicture(e.name, e.width, e.height, e.columns, e.rows, e.look, e.row);
            });
        } else if (e.kind == "sound" && e.look == "effect") {
            m_Jobs.push_back([this, e] { return _MakeEffect(e.name, e.row.Option("recipe")); });
        } else if (e.kind == "sound" && e.look == "music") {
            m_Jobs.push_back([this, e] { return _MakeMusic(e.name, e.row.Option("notes")); });
        } else if (e.kind == "sound") {
            return _Error("inventory.txt: line " + std::to_string(e.row.line) +
                          ": unknown sound look");
        }
        // Scripts, list files and the movie are made by their own planners; the late check
        // below makes sure each of them exists.
        m_Checks.push_back([this, e] {
            std::string relative = e.name;
            // Game names use backslashes; they are turned into slashes to find the file in the
            // loose folder.
            std::replace(relative.begin(), relative.end(), '\\', '/');
            if (fs::exists(fs::path(m_Out) / relative)) return true;
            return _Error("inventory.txt: line " + std::to_string(e.row.line) + ": " + e.name +
                          " was not made");
        });
    }
    return true;
}

// Asset rows are "NAME KIND ...". Pictures need exactly four columns and are always one cell wide,
// with rows taken from the rows= option (1 by default). Effect and music rows read only their
// options.
bool CDemoBuild::_PlanAssets() {
    std::string text, error;
    if (!_ReadSource("story/assets.txt", text)) return false;
    std::vector<SDemoRow> rows;
    if (!ParseDemoTable(text, rows, error)) return _Error("story/assets.txt: " + error);
    for (const SDemoRow& row : rows) {
        const std::string& name = row.Column(0);
        const std::string& kind = row.Column(1);
        const std::string where = "story/assets.txt: line " + std::to_string(row.line) + ": ";
        if (kind == "picture") {
            int w = 0, h = 0;
            if (row.columns.size() != 4 || !ParseSize(row.Column(2), w, h))
                return _Error(where + "expected NAME picture WxH LOOK");
            m_Jobs.push_back([this, name, w, h, row] {
                return _MakePicture(name, w, h, 1, row.IntOption("rows", 1), row.Column(3), row);
            });
        } else if (kind == "effect") {
            m_Jobs.push_back([this, name, row] { return _MakeEffect(name, row.Option("recipe")); });
        } else if (kind == "music") {
            m_Jobs.push_back([this, name, row] { return _MakeMusic(name, row.Option("notes")); });
        } else if (kind == "voice") {
            // Voice rows make no file. They store the speaker's pitch and speed, 50 and 160 by
            // default, which _MakeVoice reads.
            m_VoiceStyles[name] = row.Option("pitch", "50") + " " + row.Option("speed", "160");
        } else {
            return _Error(where + "unknown kind " + kind);
        }
    }
    return true;
}
