/*
 * Reduces a list of 0x00RRGGBB pixels to at most 256 colours and gives each pixel an index into
 * them. QuantizeColours counts the distinct colours into one SBox. It then keeps splitting the box
 * with the highest score, along that box's widest channel at its pixel-weighted median, until
 * there are 256 boxes or no box scores above zero. Each box's weighted average becomes one palette
 * entry. Pixels are then dithered row by row with Floyd-Steinberg error diffusion, and a 32x32x32
 * grid, filled lazily through Nearest, turns each adjusted colour into an index.
 */
#include "palette.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace {

struct SBox {
    // Each distinct colour paired with the number of pixels that hold it; a box produced by a
    // split keeps at least one entry.
    std::vector<std::pair<uint32_t, uint32_t>> colours;  // colour, count
    // Channel 0 is red (shift 16), 1 is green (shift 8) and 2 is blue (shift 0).
    int Channel(uint32_t c, int ch) const { return static_cast<int>(c >> (16 - 8 * ch) & 0xFF); }
    int Range(int ch) const {
        int lo = 255, hi = 0;
        for (const auto& [c, n] : colours) {
            lo = std::min(lo, Channel(c, ch));
            hi = std::max(hi, Channel(c, ch));
        }
        return hi - lo;
    }
    uint64_t Weight() const {
        uint64_t w = 0;
        for (const auto& entry : colours) w += entry.second;
        return w;
    }
    uint32_t Average() const {
        uint64_t sum[3] = {0, 0, 0}, total = 0;
        for (const auto& [c, n] : colours) {
            for (int ch = 0; ch < 3; ++ch) sum[ch] += static_cast<uint64_t>(Channel(c, ch)) * n;
            total += n;
        }
        uint32_t out = 0;
        // Rounds to the nearest value: one pixel of 255 and one of 254 give (509 + 1) / 2 = 255.
        for (int ch = 0; ch < 3; ++ch)
            out |= static_cast<uint32_t>((sum[ch] + total / 2) / total) << (16 - 8 * ch);
        return out;
    }
};

int Nearest(const std::vector<uint32_t>& palette, int r, int g, int b) {
    int best = 0;
    long bestDistance = -1;
    for (size_t i = 0; i < palette.size(); ++i) {
        const long dr = static_cast<long>(palette[i] >> 16 & 0xFF) - r;
        const long dg = static_cast<long>(palette[i] >> 8 & 0xFF) - g;
        const long db = static_cast<long>(palette[i] & 0xFF) - b;
        // Weighted squared distance with green counted most and blue least; on a tie the earlier
        // entry wins, because only a strictly smaller distance replaces best.
        const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

}  // namespace

void QuantizeColours(const std::vector<uint32_t>& colours, int width,
                     std::vector<uint32_t>& palette, std::vector<uint8_t>& indexes) {
    std::unordered_map<uint32_t, uint32_t> counts;
    for (uint32_t c : colours) ++counts[c];
    std::vector<SBox> boxes(1);
    boxes[0].colours.assign(counts.begin(), counts.end());
    std::sort(boxes[0].colours.begin(),
              boxes[0].colours.end());  // a fixed order: same palette every run
    while (boxes.size() < 256) {
        // Split the box with the widest channel range, weighted by how many pixels it holds.
        size_t pick = boxes.size();
        uint64_t pickScore = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].colours.size() < 2) continue;
            const int range = std::max({boxes[i].Range(0), boxes[i].Range(1), boxes[i].Range(2)});
            const uint64_t score = static_cast<uint64_t>(range) * (boxes[i].Weight() + 1);
            if (score > pickScore) {
                pickScore = score;
                pick = i;
            }
        }
        // No box with two or more colours scored above zero, so the palette ends with fewer than
        // 256 entries.
        if (pick == boxes.size()) break;
        SBox& box = boxes[pick];
        int channel = 0;
        for (int ch = 1; ch < 3; ++ch)
            if (box.Range(ch) > box.Range(channel)) channel = ch;
        // stable_sort keeps the prior colour order among equal channel values, so the cut falls
        // the same way on every run.
        std::stable_sort(box.colours.begin(), box.colours.end(), [&](const auto& a, const auto& b) {
            return box.Channel(a.first, channel) < box.Channel(b.first, channel);
        });
        const uint64_t half = box.Weight() / 2;
        uint64_t seen = 0;
        size_t cut = 1;
        // The cut stays between 1 and size-1, so both halves keep at least one colour; with
        // weights 1,1,1,1 half is 2 and the loop stops at cut 2.
        for (; cut < box.colours.size() - 1; ++cut) {
            seen += box.colours[cut - 1].second;
            if (seen >= half) break;
        }
        SBox upper;
        upper.colours.assign(box.colours.begin() + static_cast<long>(cut), box.colours.end());
        box.colours.resize(cut);
        boxes.push_back(std::move(upper));
    }
    palette.clear();
    for (const SBox& box : boxes) palette.push_back(box.Average());

    // Floyd-Steinberg over the picture, the nearest entry looked up on a 5-bit grid.
    std::vector<int16_t> grid(32 * 32 * 32, -1);
    const auto lookup = [&](int r, int g, int b) {
        // Top five bits of each channel: r=200, g=16, b=255 gives key 25<<10 | 2<<5 | 31.
        const int key = (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
        // The index is computed once at the cell centre, so every colour in a cell shares it; -1
        // marks a cell not looked up yet.
        if (grid[key] < 0)
            grid[key] =
                static_cast<int16_t>(Nearest(palette, (r & ~7) + 4, (g & ~7) + 4, (b & ~7) + 4));
        return grid[key];
    };
    const int height = static_cast<int>(colours.size() / width);
    // Two rows of error, alternated by y%2, each width+2 wide so that x-1 and x+1 still land
    // inside the row.
    std::vector<std::array<int, 3>> error(static_cast<size_t>(width + 2) * 2, {0, 0, 0});
    indexes.assign(colours.size(), 0);
    for (int y = 0; y < height; ++y) {
        std::array<int, 3>* row = &error[static_cast<size_t>(y % 2) * (width + 2)];
        std::array<int, 3>* next = &error[static_cast<size_t>((y + 1) % 2) * (width + 2)];
        // The next row is cleared before any pixel of this row spreads error into it.
        std::fill(next, next + width + 2, std::array<int, 3>{0, 0, 0});
        for (int x = 0; x < width; ++x) {
            const uint32_t c = colours[static_cast<size_t>(y) * width + x];
            int v[3];
            // Error is stored scaled by 16, divided here, and the sum is clamped to a byte.
            for (int ch = 0; ch < 3; ++ch)
                v[ch] = std::clamp(
                    static_cast<int>(c >> (16 - 8 * ch) & 0xFF) + row[x + 1][ch] / 16, 0, 255);
            const int index = lookup(v[0], v[1], v[2]);
            indexes[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(index);
            for (int ch = 0; ch < 3; ++ch) {
                const int e = v[ch] - static_cast<int>(palette[index] >> (16 - 8 * ch) & 0xFF);
                // Slot x+2 is the pixel to the right; next[x], next[x+1] and next[x+2] are
                // below-left, below and below-right, with weights 7, 3, 5 and 1 out of 16.
                row[x + 2][ch] += e * 7;
                next[x][ch] += e * 3;
                next[x + 1][ch] += e * 5;
                next[x + 2][ch] += e;
            }
        }
    }
}
