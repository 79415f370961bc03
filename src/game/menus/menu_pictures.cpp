/*
 * Helpers for menu pictures: building numbered file names, loading a sprite with a fallback to
 * empty, showing digits from a set of ten surfaces, and stepping a hover glow's alpha. Load
 * failures are logged and never stop the caller.
 */
#include "game/menus/menu_pictures.h"

#include <algorithm>
#include <cstdio>

#include "platform/log.h"
#include "platform/text/encoding.h"

namespace {

constexpr int kGlowStep = 50;

}  // namespace

std::string NumberedName(const char* nameFormat, int index) {
    char name[64];
    // Names longer than 63 characters are cut off by snprintf.
    std::snprintf(name, sizeof name, nameFormat, index);
    return name;
}

bool PlacePicture(CSprite& sprite, const std::string& name, int32_t x, int32_t y, int alpha) {
    const bool loaded = sprite.Load(name);
    if (!loaded) {
        sprite.Release();
        KLOG_WARN("cannot load %s", platform::SjisToUtf8(name).c_str());
    }
    // The position and alpha are set even when loading failed, so the caller's layout stays the
    // same.
    sprite.SetPos(x, y);
    sprite.SetAlpha(alpha);
    return loaded;
}

bool CDigitSet::Load(const char* nameFormat, int first) {
    bool all = true;
    // This keeps going after a failure so that every missing digit is logged. With first = 10, the
    // files numbered 10 to 19 are read.
    for (int digit = 0; digit < 10; ++digit) {
        const std::string name = NumberedName(nameFormat, first + digit);
        if (!m_Digits[size_t(digit)].Load(name)) {
            KLOG_WARN("cannot load %s", platform::SjisToUtf8(name).c_str());
            all = false;
        }
    }
    return all;
}

void CDigitSet::Show(CSprite& sprite, int digit, int32_t x, int32_t y) {
    // Out-of-range digits are clamped, e.g. 12 shows 9 and -1 shows 0.
    CSurface& picture = m_Digits[size_t(std::clamp(digit, 0, 9))];
    if (picture.IsCreated()) {
        // The sprite is reattached only when it shows a different digit.
        if (sprite.GetSurface() != &picture) sprite.Attach(&picture);
    } else {
        sprite.Release();
    }
    sprite.SetPos(x, y);
}

void StepGlow(IPositionedObject& glow, bool hovered) {
    const int alpha = glow.GetAlpha();
    // From 0 the alpha runs 50, 100, 150, 200, 250, then 256, because 250 is still below 255. From
    // 256 it falls 206, 156, 106, 56, 6, 0.
    if (hovered && alpha < 255) glow.SetAlpha(std::min(alpha + kGlowStep, 256));
    if (!hovered && alpha > 0) glow.SetAlpha(std::max(alpha - kGlowStep, 0));
}
