/*
 * Holds the table of command kinds, each with its number, its text name and its parameters, plus
 * the lookups over that table. Each parameter says which field it lives in (number, text or branch
 * target) and which slot of that field it uses. FindKindInfo finds a kind by number; KindToken
 * writes a kind as text and ParseKindToken reads the text back; FindKindParam resolves a parameter
 * name. Some names repeat (0 and 1 are both Comment, 5 and 6 both Background). The first kind with
 * a name is written bare and later ones as "Name.N", so every token reads back to its own number.
 */
#include "command_kinds.h"

#include <charconv>

namespace {

using F = ParamField;

// A function-local static, built once on first use, so every returned pointer stays valid. A
// parameter's index is its slot within its field: for Message, text is text slot 1 and volume is
// number slot 0.
const std::vector<KindInfo>& Kinds() {
    static const std::vector<KindInfo> kinds = {
        // Scene command set.
        {0, "Comment", {{"point", F::Str, 31}}},
        {1, "Comment", {{"point", F::Str, 31}}},
        {2,
         "Message",
         {{"name", F::Str, 0},
          {"text", F::Str, 1},
          {"voice", F::Str, 2},
          {"volume", F::Num, 0},
          {"pan", F::Num, 1}}},
        {3, "ShowWindow", {}},
        {4, "HideWindow", {}},
        {5, "Background", {{"image", F::Str, 0}}},
        {6, "Background", {{"image", F::Str, 0}}},
        {7, "ClearBackground", {}},
        {8, "Character", {{"position", F::Num, 0}, {"image", F::Str, 0}}},
        {9, "ClearCharacter", {{"position", F::Num, 0}}},
        {10, "ClearCharacters", {}},
        {11, "ClearAll", {}},
        {12,
         "Transition",
         {{"type", F::Num, 0},
          {"time", F::Num, 1},
          {"ruleValue", F::Num, 2},
          {"ruleImage", F::Str, 0}}},
        {13, "Pause", {}},
        {14,
         "PlayMusic",
         {{"channel", F::Num, 0},
          {"file", F::Str, 0},
          {"volume", F::Num, 1},
          {"pan", F::Num, 2},
          {"fadeIn", F::Num, 3}}},
        {15, "StopMusic", {{"channel", F::Num, 0}, {"fade", F::Num, 1}}},
        {16, "StopAllMusic", {{"fade", F::Num, 1}}},
        {17, "MusicVolume", {{"channel", F::Num, 0}, {"volume", F::Num, 1}, {"fade", F::Num, 2}}},
        {18, "MusicPan", {{"channel", F::Num, 0}, {"pan", F::Num, 1}, {"fade", F::Num, 2}}},
        {19,
         "PlaySound",
         {{"channel", F::Num, 0},
          {"file", F::Str, 0},
          {"volume", F::Num, 1},
          {"pan", F::Num, 2},
          {"fadeIn", F::Num, 3},
          {"plays", F::Num, 4}}},
        {20, "StopSound", {{"channel", F::Num, 0}, {"fade", F::Num, 1}}},
        {21, "StopAllSounds", {{"fade", F::Num, 1}}},
        {22, "SoundVolume", {{"channel", F::Num, 0}, {"volume", F::Num, 1}, {"fade", F::Num, 2}}},
        {23, "SoundPan", {{"channel", F::Num, 0}, {"pan", F::Num, 1}, {"fade", F::Num, 2}}},
        {24, "StopAllChannels", {{"fade", F::Num, 1}}},
        {25, "Wait", {{"time", F::Num, 0}}},
        {26, "Flash", {}},
        {27, "Shake", {{"type", F::Num, 0}}},
        {28, "StopShake", {}},
        {29, "EndScene", {}},
        // Flow command set.
        {30, "PlayScene", {{"scene", F::Str, 0}}},
        {31, "GotoFlow", {{"flow", F::Str, 0}}},
        {32, "CallFlow", {{"flow", F::Str, 0}}},
        {33,
         "Choice",
         {{"choice0", F::Str, 0},
          {"choice1", F::Str, 1},
          {"choice2", F::Str, 2},
          {"choice3", F::Str, 3},
          {"choice4", F::Str, 4}}},
        {34, "If", {{"condition", F::Str, 0}, {"target", F::Branch, 0}}},
        {35,
         "SetVariable",
         {{"targetKind", F::Num, 0},
          {"targetIndex", F::Num, 1},
          {"operation", F::Num, 2},
          {"sourceKind", F::Num, 3},
          {"sourceValue", F::Num, 4}}},
        {36, "ReplayPoint", {}},
        {37, "ReplayEnd", {}},
        {38, "ReplayJump", {{"target", F::Branch, 0}}},
        {39, "DayCounter", {}},
        {40, "ImageSequence", {}},
    };
    return kinds;
}

// The prefix for kinds that have no table entry, as in "Kind.57".
constexpr std::string_view kGenericName = "Kind";

}  // namespace

// Linear search that returns the first entry with this number.
const KindInfo* FindKindInfo(int32_t kind) {
    for (const KindInfo& info : Kinds()) {
        if (info.kind == kind) return &info;
    }
    return nullptr;
}

std::string KindToken(int32_t kind) {
    const KindInfo* info = FindKindInfo(kind);
    if (!info) return std::string(kGenericName) + "." + std::to_string(kind);
    // The first table entry bearing this name decides the token. For kind 1, that first "Comment"
    // is kind 0, so the token is "Comment.1"; kind 0 gets the bare "Comment".
    for (const KindInfo& other : Kinds()) {
        if (std::string_view(other.name) == info->name)
            return other.kind == kind ? info->name
                                      : std::string(info->name) + "." + std::to_string(kind);
    }
    return info->name;
}

// Accepts "Name", "Name.N" and "Kind.N". On a false return, kind may already have been
// overwritten.
bool ParseKindToken(std::string_view token, int32_t& kind) {
    const size_t dot = token.find('.');
    const std::string_view name = token.substr(0, dot);
    if (dot != std::string_view::npos) {
        const std::string_view digits = token.substr(dot + 1);
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), kind);
        // Everything after the dot must be digits, so "Comment.1x" is refused.
        if (error != std::errc() || end != digits.data() + digits.size()) return false;
        // "Kind.N" is accepted for any N, even one in the table: "Kind.2" reads as Message.
        if (name == kGenericName) return true;
        const KindInfo* info = FindKindInfo(kind);
        // "Name.N" is accepted only when N's table name is Name: "Comment.1" and "Comment.0" pass,
        // while "Message.1" does not.
        return info && name == info->name;
    }
    // A bare name takes the first entry with it, so "Comment" reads as 0, the same as KindToken
    // writes it.
    for (const KindInfo& info : Kinds()) {
        if (name == info.name) {
            kind = info.kind;
            return true;
        }
    }
    return false;
}

// Null for an unknown kind or an unknown parameter. Names are compared exactly, case included.
const KindParam* FindKindParam(int32_t kind, std::string_view name) {
    const KindInfo* info = FindKindInfo(kind);
    if (!info) return nullptr;
    for (const KindParam& param : info->params) {
        if (name == param.name) return &param;
    }
    return nullptr;
}
