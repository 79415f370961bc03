// The game's application icon: the hill lighthouse at night, drawn at each size the
// desktop's icon theme asks for (hicolor/<size>x<size>/apps/korvane.png).
#pragma once

#include <string>

// Writes FOLDER/<size>x<size>/apps/korvane.png for every usual size. False, with the
// reason in error, when a file cannot be written.
bool WriteIcons(const std::string& folder, std::string& error);
