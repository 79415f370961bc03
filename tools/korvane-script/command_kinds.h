// Names of the command kinds and of their parameters, as the text form of a script
// writes them (Message name="..." text="...").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class ParamField { Num, Str, Branch };

struct KindParam {
    const char* name;
    ParamField field;
    int index;
};

struct KindInfo {
    int32_t kind;
    const char* name;
    std::vector<KindParam> params;
};

// The named kind, or null.
const KindInfo* FindKindInfo(int32_t kind);

// "Message", "Comment.1" for a kind that shares its name with an earlier one, "Kind.57"
// for a kind without a name.
std::string KindToken(int32_t kind);
// Reads a kind token back; false when it names no kind.
bool ParseKindToken(std::string_view token, int32_t& kind);

// The named parameter of a kind, or null.
const KindParam* FindKindParam(int32_t kind, std::string_view name);
