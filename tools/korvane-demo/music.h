// Music from our own note data: a small text of chords, accompaniment parts and a melody
// (see demo/story/music/README) turned into a Standard MIDI File for fluidsynth.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SSong {
    int tempo = 90;  // quarter notes per minute
    double lengthSeconds = 0;
    std::vector<uint8_t> midi;
};

// False with "line N: reason".
bool BuildSong(const std::string& noteText, SSong& song, std::string& why);
