/*
 * Names a slot's save and thumbnail files, composes a thumbnail from the play store's layers and
 * saves the current play into a slot. Save copies the play store into the slot, stamps the time
 * and sets the last slot in the config store. It then writes the save and thumbnail files
 * together. On any failure it restores the slot and the last-slot value, so memory matches the
 * files.
 */
#include "game/menus/slot_writer.h"

#include <vector>

#include "file/safe_file.h"
#include "game/game.h"
#include "game/menus/picture_tools.h"
#include "graphics/bmp_writer.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "script/play_variables.h"

namespace {

std::string Numbered(const char* format, int slot) {
    char name[32];
    // The file number is the slot index plus one: slot 0 gives 01. The name is cut to fit the 32
    // bytes.
    std::snprintf(name, sizeof name, format, slot + 1);
    return name;
}

// The slot's file and its thumbnail, replaced together or not at all. A file of the pair
// that is there but cannot be read may hold a save the player still has: then neither is
// written.
bool WriteSlotFiles(const CVariableStore& slot, int k, const std::vector<uint8_t>& thumbnail) {
    std::vector<uint8_t> save;
    // A protected slot, or one whose file cannot be built, fails before any file is touched.
    if (slot.IsFileProtected() || !slot.BuildFile(save)) return false;
    CPlayerFileGuard saveFile, imageFile;
    saveFile.SetName(CSlotWriter::SlotFile(k));
    imageFile.SetName(CSlotWriter::ThumbnailFile(k));
    return WritePlayerFilesTogether({{&saveFile, &save}, {&imageFile, &thumbnail}});
}

}  // namespace

std::string CSlotWriter::SlotFile(int slot) {
    return Numbered("save\\save%02d.sav", slot);
}

std::string CSlotWriter::ThumbnailFile(int slot) {
    return Numbered("save\\image%02d.bmp", slot);
}

bool CSlotWriter::ComposeThumbnail(const CVariableStore& play, CSurface& out) {
    bool started = false;
    // The base layer gives the thumbnail's size when it loads. Otherwise a black picture of the
    // thumbnail size is made.
    if (play.Int(play_var::kLayerShown) != 0)
        started = out.Load(SmallPictureName(play.Str(play_var::kLayerFile)));
    if (!started) {
        if (!out.Create(kThumbnailWidth, kThumbnailHeight)) return false;
        out.Fill(0);
    }
    const SIZE size = out.GetSize();
    const RECT all{0, 0, size.cx, size.cy};
    for (int i = 0; i < 3; ++i) {
        // The three character layers follow the base layer's index; a hidden or unloadable one is
        // skipped.
        if (play.Int(play_var::kLayerShown + 1 + i) == 0) continue;
        CSurface character;
        if (!character.Load(SmallPictureName(play.Str(play_var::kLayerFile + 1 + i)))) continue;
        const SIZE c = character.GetSize();
        const int32_t centre = (size.cx - c.cx) / 2;
        // For a 160-wide thumbnail and a 60-wide character, centre is 50: layer 0 goes at 50,
        // layer 1 at 10 and layer 2 at 90, all from the top.
        const int32_t x = i == 0 ? centre : i == 1 ? centre - size.cx / 4 : centre + size.cx / 4;
        out.Blt(&character, x, 0, RECT{0, 0, c.cx, c.cy}, all);
    }
    return true;
}

bool CSlotWriter::Save(CGame& game, CVariableStore& slot, int k) {
    const platform::LocalTime now = platform::GetClock().GetLocalTime();
    // Kept for putting the slot back on failure.
    const CVariableStore before = slot;
    CVariableStore& config = game.GetConfigStore();
    const int32_t lastSlot = config.Int(play_var::kLastSlot);

    // The slot in memory: a copy of the current play with its own comment.
    const std::string comment = slot.Str(play_var::kComment);
    slot = game.GetPlayStore();
    slot.Str(play_var::kComment) = comment;
    slot.Int(play_var::kLoadedSave) = 1;
    // The seconds are stored too.
    const int stamp[6] = {now.year, now.month, now.day, now.hour, now.minute, now.second};
    for (int i = 0; i < 6; ++i) slot.Int(play_var::kSaveTime + i) = stamp[i];
    config.Int(play_var::kLastSlot) = k;

    CSurface thumbnail;
    std::vector<uint8_t> bytes;
    const bool composed =
        ComposeThumbnail(game.GetPlayStore(), thumbnail) && EncodeBMP24(&thumbnail, bytes);
    if (!composed || !WriteSlotFiles(slot, k, bytes)) {
        KLOG_ERROR("saving into slot %d failed; the slot stays as it was", k + 1);
        slot = before;
        config.Int(play_var::kLastSlot) = lastSlot;
        return false;
    }
    // The config and global stores are written only after the slot's files are; their results are
    // not checked.
    game.GetConfigStore().Save();
    game.GetGlobalStore().Save();
    KLOG_INFO("slot %d saved", k + 1);
    return true;
}
