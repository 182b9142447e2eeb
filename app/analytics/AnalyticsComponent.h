#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/TimerService.h"
#include "platform/core/Weak.h"

// Reports how the application is used (taps on sections, lessons, games and the balance
// button, time on a lesson, time in the application) and keeps the application-time
// counter those durations are measured with. Development builds send nothing.
class AnalyticsComponent : public platform::Component {
public:
    static platform::Weak<AnalyticsComponent> Instance;

    // The looped one-second timer that drives the counter, once started.
    std::optional<platform::TimerHandle> timer;
    // The counter's value when the lesson screen was last shown.
    std::int32_t lessonStartTime = 0;
    // The counter as "hh:mm:ss"; none until the counter is first set.
    std::optional<std::string> timeText;
    // Seconds counted since the counter was started.
    std::int32_t time = 0;

    std::string TypeName() const override { return "AnalyticsComponent"; }

    std::int32_t Time() const { return time; }
    // Stores the value and rebuilds timeText.
    void SetTime(std::int32_t value);
    // False in a development build.
    bool IsOnAnalytics() const;

    // Starts the counter from 0; a counter started earlier is replaced.
    void GameStart();
    void Timer_Tick();

    void OnStartGame(const std::string& name);
    void OnClickBalance();
    void OnClickSection(const std::string& sectionTitle, std::int64_t sectionId);
    void OnClickLesson(const std::string& lessonTitle, std::int64_t lessonId);
    void OnClickLessonGame(const std::string& lessonTitle, std::uint32_t lessonId,
                           const std::string& gameId, std::int32_t gameIndex,
                           const std::string& gameType);
    void OnViewLesson();
    void OnLeaveLesson(const std::string& lessonTitle, std::uint32_t lessonId);

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnAppQuit() override;
};
