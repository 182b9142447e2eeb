#pragma once

namespace platform {

class Engine;

// Hooks the HTTP client into the frame loop: finished transfers are collected at the start
// of every frame, so tasks waiting on them resume in the same frame.
class NetSystem {
public:
    static void Install(Engine& engine);
};

}  // namespace platform
