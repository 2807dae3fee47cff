#include "core/WakeDevices.h"

#include <gtest/gtest.h>

namespace {

TEST(WakeDeviceChunk, LineBreaksRemovedAndNoneDropped) {
    const struct {
        const char* chunk;
        const char* after;
        bool taken;
    } cases[] = {
        {"NONE\r\n", "NONE", false},
        {"NONEXISTENT\r\n", "NONEXISTENT", false},  // only the first four characters count
        {"NON", "NON", true},                       // shorter than four: compared whole
        {"HID Keyboard\r\nUSB Root Hub\r\n", "HID KeyboardUSB Root Hub", true},
        {"\r\n", "", false},
        {"", "", false},
        {"none\r\n", "none", true},  // the comparison is case-sensitive
    };
    for (const auto& c : cases) {
        QString chunk = QLatin1String(c.chunk);
        EXPECT_EQ(core::takeWakeDeviceChunk(chunk), c.taken) << c.chunk;
        EXPECT_EQ(chunk, QLatin1String(c.after));
    }
}

}  // namespace
