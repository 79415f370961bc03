#include "game/menus/slot_writer.h"

#include <vector>

#include "file/file.h"
#include "file/path.h"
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
    std::snprintf(name, sizeof name, format, slot + 1);
    return name;
}

// Far above a thumbnail's size; a larger file in its place is set aside as damaged.
constexpr size_t kMaxKeptBytes = 1 << 20;

// The previous contents of a file, to put back (nothing when there was none).
struct SKept {
    CPlayerFileGuard file;
    bool existed = false;
    std::vector<uint8_t> bytes;

    explicit SKept(const std::string& name) {
        file.SetName(name);
        existed = file.Load(kMaxKeptBytes, [this](const std::vector<uint8_t>& in, std::string&) {
            bytes = in;
            return true;
        });
    }
    void PutBack() const {
        if (existed && !file.Write(bytes.data(), bytes.size()))
            KLOG_ERROR("cannot put back %s", file.GetName().c_str());
    }
};

}  // namespace

std::string CSlotWriter::SlotFile(int slot) {
    return Numbered("save\\save%02d.sav", slot);
}

std::string CSlotWriter::ThumbnailFile(int slot) {
    return Numbered("save\\image%02d.bmp", slot);
}

bool CSlotWriter::ComposeThumbnail(const CVariableStore& play, CSurface& out) {
    bool started = false;
    if (play.Int(play_var::kLayerShown) != 0)
        started = out.Load(SmallPictureName(play.Str(play_var::kLayerFile)));
    if (!started) {
        if (!out.Create(kThumbnailWidth, kThumbnailHeight)) return false;
        out.Fill(0);
    }
    const SIZE size = out.GetSize();
    const RECT all{0, 0, size.cx, size.cy};
    for (int i = 0; i < 3; ++i) {
        if (play.Int(play_var::kLayerShown + 1 + i) == 0) continue;
        CSurface character;
        if (!character.Load(SmallPictureName(play.Str(play_var::kLayerFile + 1 + i)))) continue;
        const SIZE c = character.GetSize();
        const int32_t centre = (size.cx - c.cx) / 2;
        const int32_t x = i == 0 ? centre : i == 1 ? centre - size.cx / 4 : centre + size.cx / 4;
        out.Blt(&character, x, 0, RECT{0, 0, c.cx, c.cy}, all);
    }
    return true;
}

bool CSlotWriter::Save(CGame& game, CVariableStore& slot, int k) {
    const platform::LocalTime now = platform::GetClock().GetLocalTime();
    const CVariableStore before = slot;
    CVariableStore& config = game.GetConfigStore();
    const int32_t lastSlot = config.Int(play_var::kLastSlot);

    // The slot in memory: a copy of the current play with its own comment.
    const std::string comment = slot.Str(play_var::kComment);
    slot = game.GetPlayStore();
    slot.Str(play_var::kComment) = comment;
    slot.Int(play_var::kLoadedSave) = 1;
    const int stamp[6] = {now.year, now.month, now.day, now.hour, now.minute, now.second};
    for (int i = 0; i < 6; ++i) slot.Int(play_var::kSaveTime + i) = stamp[i];
    config.Int(play_var::kLastSlot) = k;

    CSurface thumbnail;
    std::vector<uint8_t> bytes;
    const bool composed =
        ComposeThumbnail(game.GetPlayStore(), thumbnail) && EncodeBMP24(&thumbnail, bytes);
    const std::string image = ThumbnailFile(k);
    const SKept oldImage(image);
    MakeDirectories(GetParentPath(image));
    // Each write replaces its file whole or leaves it as it was; a slot that cannot be
    // written gets its old thumbnail back.
    bool written = composed && WriteFileSafely(image, bytes.data(), bytes.size());
    if (written && !slot.Save()) {
        oldImage.PutBack();
        written = false;
    }
    if (!written) {
        KLOG_ERROR("saving into slot %d failed; the slot stays as it was", k + 1);
        slot = before;
        config.Int(play_var::kLastSlot) = lastSlot;
        return false;
    }
    game.GetConfigStore().Save();
    game.GetGlobalStore().Save();
    KLOG_INFO("slot %d saved", k + 1);
    return true;
}
