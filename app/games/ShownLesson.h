#pragma once

#include <cstdint>

// The lesson whose games are played: hints are bought for a game in that lesson.
class ShownLesson {
public:
    // 0 when no lesson has been opened.
    static std::uint32_t Id();
};
