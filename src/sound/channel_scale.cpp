#include "sound/channel_scale.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int32_t kSteps = 1000;

// Volume v -> trunc(-10000 + 10000 * ln(v + 1) / ln(1001)); pan magnitude p ->
// trunc(10000 - 10000 * ln(1001 - p) / ln(1001)); both rise with their index, so the inverse
// is a search.
const std::array<int32_t, kSteps + 1>& VolumeTable() {
    static const auto table = [] {
        std::array<int32_t, kSteps + 1> t{};
        const double factor = 10000.0 / std::log(1001.0);
        t[0] = -10000;
        for (int32_t v = 1; v < kSteps; ++v) t[v] = int32_t(-10000.0 + factor * std::log(v + 1.0));
        t[kSteps] = 0;
        return t;
    }();
    return table;
}

const std::array<int32_t, kSteps + 1>& PanTable() {
    static const auto table = [] {
        std::array<int32_t, kSteps + 1> t{};
        const double factor = 10000.0 / std::log(1001.0);
        t[0] = 0;
        for (int32_t p = 1; p < kSteps; ++p)
            t[p] = int32_t(10000.0 - factor * std::log(1001.0 - p));
        t[kSteps] = 10000;
        return t;
    }();
    return table;
}

// Smallest k whose table value is at least `value`; 0 when none is.
int32_t SmallestReaching(const std::array<int32_t, kSteps + 1>& table, int32_t value) {
    const auto it = std::lower_bound(table.begin(), table.end(), value);
    return it == table.end() ? 0 : int32_t(it - table.begin());
}

}  // namespace

int32_t ChannelVolumeToDevice(int32_t volume) {
    return VolumeTable()[std::clamp(volume, 0, kSteps)];
}

int32_t DeviceVolumeToChannel(int32_t deviceVolume) {
    return SmallestReaching(VolumeTable(), deviceVolume);
}

int32_t ChannelPanToDevice(int32_t pan) {
    const int32_t magnitude = PanTable()[std::min(std::abs(pan), kSteps)];
    return pan < 0 ? -magnitude : magnitude;
}

int32_t DevicePanToChannel(int32_t devicePan) {
    if (devicePan == 0) return 0;
    const int32_t k = SmallestReaching(PanTable(), std::abs(devicePan));
    return devicePan < 0 ? -k : k;
}
