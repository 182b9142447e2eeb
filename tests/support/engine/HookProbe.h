#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

// A component that writes "label.Hook" into a shared trace for every hook the engine
// runs on it, and can run an action from inside any of those hooks.
class HookProbe : public platform::Component {
public:
    using Action = std::function<void(HookProbe&)>;

    HookProbe(std::string label, std::vector<std::string>& trace)
        : label(std::move(label)), trace(trace) {}

    void OnCreated() override { Run("Created", onCreated); }
    void OnShown() override { Run("Shown", onShown); }
    void OnHidden() override { Run("Hidden", onHidden); }
    void OnFirstFrame() override { Run("FirstFrame", onFirstFrame); }
    void OnFrame() override { Run("Frame", onFrame); }
    void OnFixedTick() override {
        if (recordFixedTick) {
            Run("FixedTick", onFixedTick);
        }
    }
    void OnDestroyed() override { Run("Destroyed", onDestroyed); }

    Action onCreated, onShown, onHidden, onFirstFrame, onFrame, onFixedTick, onDestroyed;
    std::string label;
    // Fixed ticks are many and rarely of interest, so they stay out of the trace unless asked.
    bool recordFixedTick = false;

private:
    void Run(const char* hook, const Action& action) {
        trace.push_back(label + "." + hook);
        if (action) {
            action(*this);
        }
    }

    std::vector<std::string>& trace;
};
