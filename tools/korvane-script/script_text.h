// The text form of a script: one command per line (or per { } block), kinds and
// parameters by name, links as labels, texts as quoted UTF-8. See docs/script-format.md.
#pragma once

#include <string>
#include <vector>

#include "script/adv_command.h"

// Writes records as text. Every record carries its id (@N) and every link is written
// as @N, so that reading the text back gives the same records.
std::string PrintScriptText(const std::vector<CAdvCommand>& records);

// The command at index as one line of that text (fields that would make a block stay on
// the line), without the newline.
std::string PrintCommandLine(const std::vector<CAdvCommand>& records, size_t index);

struct ScriptTextError {
    int line;
    std::string message;
};

// Reads the text form. Commands without an id get ids in line order, and commands
// without next= continue to the following line; a text that gives no id at all gets a
// start marker in front of its first command. False, with every error found, when the
// text is not a valid script.
bool ParseScriptText(const std::string& text, std::vector<CAdvCommand>& records,
                     std::vector<ScriptTextError>& errors);
