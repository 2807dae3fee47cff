#pragma once
// A virtual runtime installed as the process's runtime, and a log of who ran at which virtual time.

#include "runtime/Timer.h"
#include "runtime/VirtualRuntime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class VirtualRuntimeFixture : public ::testing::Test {
protected:
    VirtualRuntimeFixture() {
        vrt.setPumpQtEvents(false);
        rt::setRuntime(&vrt);
    }
    ~VirtualRuntimeFixture() override { rt::setRuntime(nullptr); }

    void note(const std::string& what) { log.push_back(what + "@" + std::to_string(vrt.tickMs())); }
    std::function<void()> noter(std::string what) {
        return [this, what] { note(what); };
    }
    std::unique_ptr<rt::Timer> makeTimer(const char* name, int interval_ms) {
        auto timer = std::make_unique<rt::Timer>(QString::fromLatin1(name), noter(name));
        timer->setInterval(interval_ms);
        return timer;
    }
    std::vector<std::string> takeLog() { return std::exchange(log, {}); }

    // Declared first: every timer a test makes goes away before the runtime does.
    rt::VirtualRuntime vrt;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;
