/*
 * Turns a line-based note text into a Standard MIDI File with one track. BuildSong reads the
 * tempo, loop, chords, part and melody lines first. It then expands each chord, one per 4/4 bar,
 * through every part's style and repeats the melody once per loop, all as SNote values in ticks.
 * WriteMidi turns those notes into tempo, program-change, note-on and note-off events, sorts them
 * by tick and writes them as delta times under a format-0 MThd header.
 */
#include "music.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

namespace {

// A 4/4 bar is therefore 1920 ticks and an eighth note 240; the same value is written as the
// header's division.
constexpr int kTicks = 480;  // per quarter note

struct SNote {
    int start, length, channel, key, velocity;
};

// A part's channel is its index among the part lines. Its program is sent at tick 0 and its octave
// places the chord root. Its style is pad, bass or pulse, and any other word means arpeggio.
struct SPart {
    int channel, program, octave;
    std::string style;
};

// Gives the semitone above C for a note letter, in either case, or -1 for any other character;
// callers use -1 to reject a name.
int NoteIndex(char letter) {
    static const std::map<char, int> kIndex = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                               {'G', 7}, {'A', 9}, {'B', 11}};
    const auto it = kIndex.find(static_cast<char>(std::toupper(letter)));
    return it == kIndex.end() ? -1 : it->second;
}

// "C", "F#m", "Bb7", "Amaj7", "Dsus4": root and the chord's intervals.
bool ParseChord(const std::string& name, int& root, std::vector<int>& intervals) {
    // Only one accidental is read, and the rest of the name must match a suffix exactly. For
    // example, "F#m" gives root 5+1 = 6 and the intervals {0,3,7}.
    if (name.empty() || NoteIndex(name[0]) < 0) return false;
    root = NoteIndex(name[0]);
    size_t at = 1;
    if (at < name.size() && (name[at] == '#' || name[at] == 'b'))
        root += name[at++] == '#' ? 1 : -1;
    const std::string kind = name.substr(at);
    if (kind.empty())
        intervals = {0, 4, 7};
    else if (kind == "m")
        intervals = {0, 3, 7};
    else if (kind == "7")
        intervals = {0, 4, 7, 10};
    else if (kind == "m7")
        intervals = {0, 3, 7, 10};
    else if (kind == "maj7")
        intervals = {0, 4, 7, 11};
    else if (kind == "sus4")
        intervals = {0, 5, 7};
    else if (kind == "add9")
        intervals = {0, 4, 7, 14};
    else
        return false;
    return true;
}

// "E5", "F#4", "Bb3": a MIDI key.
bool ParseKey(const std::string& token, int& key) {
    // Octaves follow C4 = 60, so "E5" is (5+1)*12+4 = 76 and "Bb3" is (3+1)*12+11-1 = 58.
    // Everything after the accidental must be the octave number, and keys outside 0..127 fail.
    if (token.size() < 2 || NoteIndex(token[0]) < 0) return false;
    int k = NoteIndex(token[0]);
    size_t at = 1;
    if (token[at] == '#' || token[at] == 'b') k += token[at++] == '#' ? 1 : -1;
    char* end = nullptr;
    const long octave = std::strtol(token.c_str() + at, &end, 10);
    if (end == token.c_str() + at || *end) return false;
    key = static_cast<int>((octave + 1) * 12 + k);
    return key >= 0 && key < 128;
}

// Appends one bar for one part. base is the root's key in the part's octave, and bar counts across
// loops, so start is an absolute tick.
void Accompany(const SPart& part, int bar, int root, const std::vector<int>& chord,
               std::vector<SNote>& notes) {
    const int base = (part.octave + 1) * 12 + root, start = bar * 4 * kTicks;
    if (part.style == "pad") {
        for (int i : chord) notes.push_back({start, 4 * kTicks - 10, part.channel, base + i, 58});
    } else if (part.style == "bass") {
        // Bass plays the root for two beats, then the chord's third listed tone an octave down, or
        // its last tone for shorter chords. For a major triad that is base+7-12.
        notes.push_back({start, 2 * kTicks - 20, part.channel, base, 90});
        notes.push_back({start + 2 * kTicks, 2 * kTicks - 20, part.channel,
                         base + chord[std::min<size_t>(2, chord.size() - 1)] - 12, 80});
    } else if (part.style == "pulse") {
        // Pulse plays the whole chord on every beat, with beats 1 and 3 at velocity 64 and the
        // others at 50.
        for (int beat = 0; beat < 4; ++beat)
            for (int i : chord)
                notes.push_back({start + beat * kTicks, kTicks - 40, part.channel, base + i,
                                 beat % 2 ? 50 : 64});
    } else {  // arpeggio: eighth notes up and down the chord
        // The steps go up the chord to the octave and back down without repeating the root. For
        // {0,4,7} they are 0,4,7,12,7,4, so the eight eighths play 0,4,7,12,7,4,0,4. Each note
        // lasts 60 ticks past the next note's start.
        std::vector<int> steps = chord;
        steps.push_back(12);
        for (int i = static_cast<int>(chord.size()) - 1; i > 0; --i) steps.push_back(chord[i]);
        for (int e = 0; e < 8; ++e)
            notes.push_back({start + e * kTicks / 2, kTicks / 2 + 60, part.channel,
                             base + steps[e % steps.size()], e % 2 ? 56 : 70});
    }
}

// Writes a MIDI variable-length number: 7 bits per byte, the most significant group first, with
// bit 7 set on every byte but the last. For example, 200 becomes 0x81 0x48.
void PutVarLen(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t bytes[5];
    int n = 0;
    bytes[n++] = value & 0x7F;
    while ((value >>= 7) != 0) bytes[n++] = static_cast<uint8_t>(0x80 | (value & 0x7F));
    while (n > 0) out.push_back(bytes[--n]);
}

std::vector<uint8_t> WriteMidi(int tempo, const std::vector<SPart>& parts, int melodyChannel,
                               int melodyProgram, std::vector<SNote> notes) {
    // order breaks ties within one tick. Tempo (0) comes before program changes (1), and note-offs
    // (2) come before note-ons (3), so a key that ends where it starts again is released before it
    // is struck.
    struct SEvent {
        int tick, order;
        std::vector<uint8_t> bytes;
    };
    std::vector<SEvent> events;
    // The tempo is stored in microseconds per quarter note: at 90 bpm, 60000000/90 = 666666,
    // written as three big-endian bytes.
    const uint32_t usPerQuarter = 60000000u / static_cast<uint32_t>(tempo);
    events.push_back(
        {0,
         0,
         {0xFF, 0x51, 0x03, static_cast<uint8_t>(usPerQuarter >> 16),
          static_cast<uint8_t>(usPerQuarter >> 8), static_cast<uint8_t>(usPerQuarter)}});
    for (const SPart& part : parts)
        events.push_back(
            {0,
             1,
             {static_cast<uint8_t>(0xC0 | part.channel), static_cast<uint8_t>(part.program)}});
    if (melodyChannel >= 0)
        events.push_back(
            {0,
             1,
             {static_cast<uint8_t>(0xC0 | melodyChannel), static_cast<uint8_t>(melodyProgram)}});
    for (const SNote& n : notes) {
        events.push_back({n.start,
                          3,
                          {static_cast<uint8_t>(0x90 | n.channel), static_cast<uint8_t>(n.key),
                           static_cast<uint8_t>(n.velocity)}});
        events.push_back(
            {n.start + n.length,
             2,
             {static_cast<uint8_t>(0x80 | n.channel), static_cast<uint8_t>(n.key), 0}});
    }
    std::stable_sort(events.begin(), events.end(), [](const SEvent& a, const SEvent& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<uint8_t> track;
    int last = 0;
    for (const SEvent& e : events) {
        // Each delta is measured from the previous event, and the sort keeps it non-negative.
        PutVarLen(track, static_cast<uint32_t>(e.tick - last));
        last = e.tick;
        track.insert(track.end(), e.bytes.begin(), e.bytes.end());
    }
    // An end-of-track meta event with zero delta closes the track.
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    std::vector<uint8_t> out = {'M',
                                'T',
                                'h',
                                'd',
                                0,
                                0,
                                0,
                                6,
                                0,
                                0,
                                0,
                                1,
                                static_cast<uint8_t>(kTicks >> 8),
                                static_cast<uint8_t>(kTicks & 0xFF),
                                'M',
                                'T',
                                'r',
                                'k'};
    const uint32_t size = static_cast<uint32_t>(track.size());
    // The track length is a 32-bit big-endian count of the bytes that follow it.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(size >> shift));
    out.insert(out.end(), track.begin(), track.end());
    return out;
}

}  // namespace

// Reads the whole text before building anything. A bad chord or a text with no chords is found
// only afterwards, so that error reports the number of the last line read.
bool BuildSong(const std::string& noteText, SSong& song, std::string& why) {
    std::istringstream in(noteText);
    std::string line;
    int lineNumber = 0, loops = 1, melodyProgram = 0, melodyChannel = -1;
    std::vector<std::string> chords;
    std::vector<SPart> parts;
    std::vector<SNote> melody;
    int melodyTick = 0;
    const auto fail = [&](const std::string& reason) {
        why = "line " + std::to_string(lineNumber) + ": " + reason;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        // '#' starts a comment at the start of a word; inside a note (F#5) it is a sharp.
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
                line.erase(i);
                break;
            }
        }
        std::istringstream words(line);
        std::string word;
        if (!(words >> word)) continue;
        if (word == "tempo") {
            // The tempo must be 20..300 quarter notes per minute.
            if (!(words >> song.tempo) || song.tempo < 20 || song.tempo > 300)
                return fail("bad tempo");
        } else if (word == "loop") {
            if (!(words >> loops) || loops < 1) return fail("bad loop count");
        } else if (word == "chords") {
            std::string c;
            // chords lines add to the list, and '|' marks a bar only for the reader, so each other
            // word is one bar.
            while (words >> c)
                if (c != "|") chords.push_back(c);
        } else if (word == "part") {
            SPart part;
            part.channel = static_cast<int>(parts.size());
            if (!(words >> part.program >> part.style >> part.octave))
                return fail("part PROGRAM STYLE OCTAVE");
            parts.push_back(part);
        } else if (word == "melody") {
            // The first melody line fixes the channel and program, and later melody lines only add
            // notes. The channel is the next one after the parts so far, moving from 9 to 10
            // because General MIDI keeps channel index 9 for percussion.
            if (melodyChannel < 0) {
                melodyChannel =
                    9 == static_cast<int>(parts.size()) ? 10 : static_cast<int>(parts.size());
                if (!(words >> melodyProgram)) return fail("melody PROGRAM notes...");
            }
            std::string token;
            while (words >> token) {
                if (token == "|") continue;
                // Each token is NOTE[:BEATS] with beats defaulting to 1; "E5:0.5" lasts 240 ticks.
                double beats = 1;
                const size_t colon = token.find(':');
                if (colon != std::string::npos) {
                    beats = std::atof(token.c_str() + colon + 1);
                    token.erase(colon);
                }
                const int length = static_cast<int>(beats * kTicks);
                if (length <= 0) return fail("bad length");
                int key = 0;
                // '-' lengthens the previous note (a tie) and '.' is a rest; both still advance
                // the melody's time.
                if (token == "-") {
                    if (!melody.empty()) melody.back().length += length;
                } else if (token != ".") {
                    if (!ParseKey(token, key)) return fail("bad note " + token);
                    melody.push_back({melodyTick, length - 30, melodyChannel, key, 92});
                }
                melodyTick += length;
            }
        } else {
            return fail("unknown word " + word);
        }
    }
    if (chords.empty()) return fail("no chords");
    std::vector<SNote> notes;
    const int bars = static_cast<int>(chords.size());
    for (int loop = 0; loop < loops; ++loop) {
        for (int bar = 0; bar < bars; ++bar) {
            int root = 0;
            std::vector<int> intervals;
            if (!ParseChord(chords[bar], root, intervals)) return fail("bad chord " + chords[bar]);
            for (const SPart& part : parts)
                Accompany(part, loop * bars + bar, root, intervals, notes);
        }
        // The melody restarts in each loop. Notes that start past the loop's last bar are dropped,
        // though a kept note may still sound beyond it.
        for (SNote n : melody) {
            n.start += loop * bars * 4 * kTicks;
            if (n.start < (loop + 1) * bars * 4 * kTicks) notes.push_back(n);
        }
    }
    // Seconds are beats * 60 / tempo; for example, 2 loops of 8 bars at 90 bpm is 64 beats, about
    // 42.7 s.
    song.lengthSeconds = loops * bars * 4 * 60.0 / song.tempo;
    song.midi = WriteMidi(song.tempo, parts, melodyChannel, melodyProgram, notes);
    return true;
}
