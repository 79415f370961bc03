/*
 * Gathers every resource name the game can ask for into a list of references, then checks each
 * against an index of the data folder. Run first adds the inventory's names, then walks each
 * script row as a flow, following flow jumps and scene plays recursively and collecting the names
 * scene commands use, then reads the picture, sound and replay lists. m_Walked, shared by both
 * walks, keeps a script from being read twice and ends cycles. Each name is then judged once: an
 * exact match is decoded with the engine's loaders, otherwise it is a case mismatch, a Shift-JIS
 * name or missing.
 */
#include "resource_check.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "file/file.h"
#include "file/text_field_reader.h"
#include "graphics/image_file.h"
#include "platform/text/encoding.h"
#include "resource_index.h"
#include "script/adv_command_control.h"
#include "sound/ogg_vorbis_decoder.h"
#include "sound/wave_file_decoder.h"

namespace {

// Scene and flow command kinds whose texts name resources.
constexpr int32_t kMessage = 2, kBackground = 5, kBackground2 = 6, kCharacter = 8, kTransition = 12,
                  kPlayMusic = 14, kPlaySound = 19, kPlayScene = 30, kGotoFlow = 31, kCallFlow = 32,
                  kReplayPoint = 36;
// A transition names a picture only when its first number equals this value; other transitions add
// nothing.
constexpr int32_t kRuleTransition = 2;
constexpr const char* kPlayviewFolder = "cfg\\playview\\";
constexpr const char* kSmallFolder = "obj\\small\\";

// Turns a game name (Shift-JIS, '\') into the index's form (UTF-8, '/'): bg\a.bmp becomes
// bg/a.bmp.
std::string ToHostName(const std::string& sjis) {
    std::string name = platform::SjisToUtf8(sjis);
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

// Lowercased text after the last dot, so A.PNG gives png; a name without a dot gives an empty
// string, and such a sound is then opened as Ogg Vorbis.
std::string Extension(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : LowerAscii(name.substr(dot + 1));
}

std::string FileNamePart(const std::string& path) {
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

ResourceKind KindForInventory(const SInventoryEntry& e) {
    if (e.kind == "picture") return ResourceKind::Picture;
    if (e.kind == "sound") return ResourceKind::Sound;
    if (e.kind == "list") return ResourceKind::List;
    if (e.kind == "movie") return ResourceKind::Movie;
    return ResourceKind::FlowScript;
}

// The save thumbnails, the gallery and the replay panel show small versions of pictures.
std::string SmallName(const std::string& name) {
    // Names already under obj\small (either slash, any letter case) are returned as they are, so
    // the prefix is never doubled; bg\a.bmp becomes obj\small\bg\a.bmp.
    const std::string lower = LowerAscii(name);
    if (lower.rfind("obj\\small\\", 0) == 0 || lower.rfind("obj/small/", 0) == 0) return name;
    return kSmallFolder + name;
}

// A wav name gets the WAV decoder and any other name the Ogg Vorbis decoder; the sound passes only
// when it opens and reports a length above zero.
bool DecodesAsSound(const std::string& name) {
    std::unique_ptr<IWaveDecoder> decoder;
    if (Extension(name) == "wav")
        decoder = std::make_unique<CWaveFileDecoder>();
    else
        decoder = std::make_unique<COggVorbisDecoder>();
    if (!decoder->Open(name)) return false;
    const bool ok = decoder->GetLength() > 0;
    decoder->Close();
    return ok;
}

std::string CheckPicture(const std::string& name) {
    CImageFile image;
    if (!image.Open(name)) return "does not decode as a picture";
    // Only non-PNG pictures are checked for an alpha file; a missing one is fine, but one with
    // fewer bytes than width times height (307200 for 640x480) is reported.
    if (Extension(name) != "png") {
        // A short alpha file is dropped silently by the game: say so here.
        const std::string alp = name.substr(0, name.rfind('.')) + ".alp";
        std::vector<uint8_t> bytes;
        const SIZE size = image.GetSize();
        if (LoadFileBytes(alp, bytes) && bytes.size() < static_cast<size_t>(size.cx) * size.cy)
            return "its alpha file " + ToHostName(alp) + " is too short";
    }
    return "";
}

// A list file's number field, read the way the game reads it ("%d": 0 when not a number).
int32_t ReadNumber(const std::string& field) {
    // strtol stops at the first non-digit and gives 0 when no digit leads, so "12x" reads as 12
    // and "x" as 0.
    return static_cast<int32_t>(std::strtol(field.c_str(), nullptr, 10));
}

}  // namespace

bool CResourceCheck::_IsFixedFlow(const std::string& name) const {
    return std::any_of(m_Inventory.begin(), m_Inventory.end(), [&](const SInventoryEntry& e) {
        return e.kind == "script" && LowerAscii(e.name) == LowerAscii(name);
    });
}

// Empty names are dropped here, so an empty list field or command text is never reported as
// missing; duplicates are kept and merged later in Run.
void CResourceCheck::_Add(const std::string& name, ResourceKind kind, const std::string& from) {
    if (name.empty()) return;
    m_References.push_back({name, kind, from});
}

void CResourceCheck::_AddWithSmall(const std::string& name, const std::string& from) {
    if (name.empty()) return;
    _Add(name, ResourceKind::Picture, from);
    _Add(SmallName(name), ResourceKind::Picture, from + " (small version)");
}

void CResourceCheck::_WalkFlow(const std::string& name) {
    // Names are remembered lowercased, so a script reached under two spellings is walked once;
    // this also ends flows that jump back to each other.
    if (std::find(m_Walked.begin(), m_Walked.end(), LowerAscii(name)) != m_Walked.end()) return;
    m_Walked.push_back(LowerAscii(name));
    CAdvCommandControl flow(nullptr);
    if (!flow.Load(name)) return;  // reported by the decode step
    const std::string from = ToHostName(name);
    for (int i = 0; i < flow.GetCount(); ++i) {
        const CAdvCommand* c = flow.GetAt(i);
        // A scene is recorded with this flow as its source and walked; flow jumps and calls
        // recurse into _WalkFlow, where that flow becomes the source.
        if (c->kind == kPlayScene) {
            _Add(c->str[0], ResourceKind::SceneScript, from);
            _WalkScene(c->str[0], from);
        } else if (c->kind == kGotoFlow || c->kind == kCallFlow) {
            _Add(c->str[0], ResourceKind::FlowScript, from);
            _WalkFlow(c->str[0]);
        } else if (c->kind == kReplayPoint) {
            // The point's first two numbers are its category and key; searched holds when this
            // flow is named by an inventory row of kind script, letter case ignored.
            m_Replays.AddPoint(c->num[0], c->num[1], from, _IsFixedFlow(name));
        }
    }
}

void CResourceCheck::_WalkScene(const std::string& name, const std::string& from) {
    if (std::find(m_Walked.begin(), m_Walked.end(), LowerAscii(name)) != m_Walked.end()) return;
    m_Walked.push_back(LowerAscii(name));
    CAdvCommandControl scene(nullptr);
    if (!scene.Load(name)) return;
    const std::string here = ToHostName(name);
    for (int i = 0; i < scene.GetCount(); ++i) {
        const CAdvCommand* c = scene.GetAt(i);
        switch (c->kind) {
            case kMessage:
                _Add(c->str[2], ResourceKind::Sound, here);
                break;
            case kBackground:
            case kBackground2:
            case kCharacter:
                _AddWithSmall(c->str[0], here);
                break;
            case kTransition:
                if (c->num[0] == kRuleTransition) _Add(c->str[0], ResourceKind::Picture, here);
                break;
            case kPlayMusic:
            case kPlaySound:
                _Add(c->str[0], ResourceKind::Sound, here);
                break;
            default:
                break;
        }
    }
    // Replay points of the scene, when it has any.
    const std::string points = kPlayviewFolder + FileNamePart(name);
    CFile probe;
    if (probe.Load(points)) _Add(points, ResourceKind::SceneScript, here + " (replay points)");
}

void CResourceCheck::_ReadLists() {
    std::vector<std::string> fields;
    // cgview1 to cgview5 are read when they exist; only lines between a #p line and the next ##
    // line name pictures, in their second field.
    for (int i = 1; i <= 5; ++i) {
        const std::string list = "cfg\\cgview" + std::to_string(i) + ".txt";
        CTextFieldReader reader;
        if (!reader.Open(list)) continue;
        bool inGroup = false;
        while (reader.ReadFields(2, fields)) {
            if (fields[0] == "#p")
                inGroup = true;
            else if (fields[0] == "##")
                inGroup = false;
            else if (inGroup)
                _AddWithSmall(fields[1], ToHostName(list));
        }
    }
    CTextFieldReader sounds;
    if (sounds.Open("cfg\\soundview.txt")) {
        // Each soundview line names a sound in its second field and two pictures in its third and
        // fourth.
        while (sounds.ReadFields(4, fields)) {
            _Add(fields[1], ResourceKind::Sound, "cfg/soundview.txt");
            _Add(fields[2], ResourceKind::Picture, "cfg/soundview.txt");
            _Add(fields[3], ResourceKind::Picture, "cfg/soundview.txt");
        }
    }
    for (int i = 1; i <= 5; ++i) {
        const std::string list = "cfg\\playview" + std::to_string(i) + ".txt";
        CTextFieldReader reader;
        if (!reader.Open(list)) continue;
        while (reader.ReadFields(5, fields)) {
            // playviewN holds the entries of category N-1, the third field being the key and the
            // first the entry number: in playview2 a line whose first field is 4 and third is 9
            // gives category 1, key 9, entry 4.
            m_Replays.AddEntry(i - 1, ReadNumber(fields[2]), ReadNumber(fields[0]),
                               ToHostName(list));
            // The second field is checked only in its small version; the fourth and fifth may be
            // of any kind and need only be readable.
            _Add(SmallName(fields[1]), ResourceKind::Picture, ToHostName(list));
            _Add(fields[3], ResourceKind::Any, ToHostName(list));
            _Add(fields[4], ResourceKind::Any, ToHostName(list));
        }
    }
}

std::string CResourceCheck::_Decode(const SReference& r) {
    switch (r.kind) {
        case ResourceKind::Picture:
            return CheckPicture(r.name);
        case ResourceKind::Sound:
            return DecodesAsSound(r.name) ? "" : "does not decode as a sound";
        case ResourceKind::SceneScript:
        case ResourceKind::FlowScript: {
            CAdvCommandControl script(nullptr);
            return script.Load(r.name) ? "" : "is not a readable script";
        }
        case ResourceKind::Movie: {
            std::vector<uint8_t> bytes;
            static const uint8_t kMatroska[] = {0x1A, 0x45, 0xDF, 0xA3};
            // A movie passes only when it has at least four bytes and starts with the four bytes
            // of kMatroska.
            if (!LoadFileBytes(r.name, bytes) || bytes.size() < 4 ||
                !std::equal(kMatroska, kMatroska + 4, bytes.begin()))
                return "is not a Matroska movie";
            return "";
        }
        case ResourceKind::List:
        case ResourceKind::Any: {
            CFile file;
            return file.Load(r.name) ? "" : "cannot be read";
        }
    }
    return "";
}

SCheckReport CResourceCheck::Run(const std::string& dataDir) {
    SCheckReport report;
    CResourceIndex index;
    index.Build(dataDir);
    // A row marked optional=1 names something the game loads only when it is there (the
    // flows searched for replay points, the after-story's flow): checked when present.
    const auto present = [&](const SInventoryEntry& e) {
        const std::string host = ToHostName(e.name);
        return e.row.Option("optional") != "1" || index.HasExact(host) ||
               !index.FindIgnoringCase(host).empty();
    };
    for (const SInventoryEntry& e : m_Inventory)
        if (present(e)) _Add(e.name, KindForInventory(e), "the screens");
    for (const SInventoryEntry& e : m_Inventory)
        if (e.kind == "script") _WalkFlow(e.name);
    _ReadLists();

    for (const std::string& problem : index.Problems()) report.problems.push_back(problem);
    for (const std::string& problem : m_Replays.Problems()) report.problems.push_back(problem);
    std::set<std::string> used, reported;
    for (const SReference& r : m_References) {
        const std::string host = ToHostName(r.name);
        // Each name is judged once, ignoring letter case: the first reference wins, so its kind is
        // the one decoded and its source the one reported.
        if (!reported.insert(LowerAscii(host)).second) continue;
        ++report.checked;
        const auto say = [&](const std::string& why) {
            report.problems.push_back(host + ": " + why + " (named by " + r.from + ")");
        };
        if (index.HasExact(host)) {
            used.insert(LowerAscii(host));
            const std::string why = _Decode(r);
            if (!why.empty()) say(why);
            continue;
        }
        const std::vector<std::string> others = index.FindIgnoringCase(host);
        // A case-only match counts as used, so that file is not listed again as unused.
        if (!others.empty()) {
            used.insert(LowerAscii(host));
            say("found only as " + others.front() + " (the letter case differs)");
            continue;
        }
        std::string raw = r.name;
        std::replace(raw.begin(), raw.end(), '\\', '/');
        // A match among the Shift-JIS names is reported here; those files are still listed as
        // unused below.
        if (index.RawNames().count(raw)) {
            say("stored under its Shift-JIS name; the game looks for the UTF-8 name");
            continue;
        }
        say("missing");
    }
    // Alpha files go with their pictures; everything else nobody names is unused.
    for (const std::string& name : index.Names()) {
        std::string lower = LowerAscii(name);
        if (Extension(lower) == "alp") {
            // The base keeps the dot, so bg/a.alp is kept when any used name starts with bg/a.,
            // such as bg/a.bmp.
            const std::string base = lower.substr(0, lower.size() - 3);
            if (std::any_of(used.begin(), used.end(),
                            [&](const std::string& u) { return u.rfind(base, 0) == 0; }))
                continue;
        }
        if (!used.count(lower)) report.unused.push_back(name);
    }
    for (const std::string& raw : index.RawNames())
        report.unused.push_back(platform::SjisToUtf8(raw) + " (a Shift-JIS file name)");
    return report;
}
