/*
 * Checks how CIdlePacer chooses between waiting one frame and waiting kBurstFrames, based on a
 * history of frames marked as changed, unchanged or bringing input.
 */
#include "app/idle_pacer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Feeds frames written as a string, oldest first: '#' changed the picture, '.' did not,
// 'i' brought input.
uint32_t AfterFrames(CIdlePacer& pacer, const std::string& frames) {
    // Each character is one OnFrame call: '#' is a change, 'i' is input without a change, and '.'
    // is neither.
    for (char frame : frames) pacer.OnFrame(frame == '#', frame == 'i');
    return pacer.FramesToWait();
}

std::string Repeat(const std::string& part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
}

TEST(IdlePacerTest, BurstsOnlyWhileChangesStaySparse) {
    struct Case {
        const char* name;
        std::string frames;
        uint32_t expected;
    };
    // In these counts, 34 still frames still wait one frame while 36 burst. Two changes followed
    // by 33 still frames block the burst, and by 35 they no longer do. Input starts the settling
    // count over, as in a fresh pacer.
    const Case cases[] = {
        {"nothing seen yet", "", 1},
        {"settling", std::string(34, '.'), 1},
        {"still", std::string(36, '.'), CIdlePacer::kBurstFrames},
        {"a mark every sixth frame", Repeat(".....#", 6), CIdlePacer::kBurstFrames},
        {"every fifth frame is motion", Repeat("....#", 8), 1},
        {"two changes side by side", std::string(36, '.') + "##" + std::string(33, '.'), 1},
        {"they scroll out of the window", std::string(36, '.') + "##" + std::string(35, '.'),
         CIdlePacer::kBurstFrames},
        {"input starts settling again", std::string(36, '.') + "i" + std::string(34, '.'), 1},
        {"and it settles", std::string(36, '.') + "i" + std::string(36, '.'),
         CIdlePacer::kBurstFrames},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CIdlePacer pacer;
        EXPECT_EQ(AfterFrames(pacer, c.frames), c.expected);
    }
    CIdlePacer pacer;
    AfterFrames(pacer, std::string(36, '.'));
    // Restart drops the settled history, so the pacer waits one frame again.
    pacer.Restart();
    EXPECT_EQ(pacer.FramesToWait(), 1u);
}

}  // namespace
