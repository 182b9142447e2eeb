/*
 * Turns user actions into analytics events and keeps a once-a-second counter from which lesson and
 * session durations are taken. GameStart zeroes the counter and registers the repeating timer
 * whose tick advances it through SetTime, which also rewrites the text that OnAppQuit sends.
 * OnViewLesson and OnLeaveLesson work as a pair: the first stores a reading of the counter, the
 * second subtracts it from a later one. The event methods return early in a development build,
 * while the counter runs there too.
 */
#include "analytics/AnalyticsComponent.h"

#include <cstdio>

#include "backend/Config.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/core/Application.h"
#include "platform/core/Object.h"
#include "text/Transliteration.h"

platform::Weak<AnalyticsComponent> AnalyticsComponent::Instance;

namespace {

platform::AnalyticsService& Service() {
    return platform::AnalyticsService::Instance();
}

// Hours keep every digit they need; minutes and seconds always take two.
std::string CounterText(std::int32_t seconds) {
    std::int64_t t = seconds;
    char buffer[32];
    // The width of two is a minimum, so 3661 gives "01:01:01" and 360000 gives "100:00:00". The
    // largest 32-bit value gives "596523:14:07", which fits the buffer with room to spare.
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", static_cast<long long>(t / 3600),
                  static_cast<long long>((t / 60) % 60), static_cast<long long>(t % 60));
    return buffer;
}

}  // namespace

void AnalyticsComponent::OnCreated() {
    // A second component destroys its whole object, not just itself, and leaves Instance pointing
    // at the first.
    if (Instance && Instance.Get() != this) {
        platform::Destroy(GetObject());
        return;
    }
    Instance = this;
}

void AnalyticsComponent::OnDestroyed() {
    // The callback refers to this component; a counter without it has nobody to report to.
    if (timer) {
        platform::TimerService::Instance().Cancel(*timer);
        timer.reset();
    }
}

void AnalyticsComponent::SetTime(std::int32_t value) {
    time = value;
    timeText = CounterText(value);
}

bool AnalyticsComponent::IsOnAnalytics() const {
    return !Config::Instance().devBuild;
}

void AnalyticsComponent::GameStart() {
    auto& timers = platform::TimerService::Instance();
    // The old timer is cancelled before a new one is registered, so that two loops never advance
    // the same counter.
    if (timer) {
        timers.Cancel(*timer);
    }
    // Sets timeText to "00:00:00" at once, so a quit before the first tick still has a duration to
    // report.
    SetTime(0);
    // The callback holds only a weak reference, so a tick that finds the component gone does
    // nothing.
    platform::Weak<AnalyticsComponent> self(this);
    timer = timers.Register(
        1.0,
        [self] {
            if (AnalyticsComponent* component = self.Get()) {
                component->Timer_Tick();
            }
        },
        true, platform::TimerTime::Application);
}

void AnalyticsComponent::Timer_Tick() {
    // Goes through SetTime rather than raising the field directly, which keeps timeText in step
    // with the number.
    SetTime(Time() + 1);
}

void AnalyticsComponent::OnStartGame(const std::string& name) {
    if (!IsOnAnalytics()) {
        return;
    }
    using platform::Application;
    Service().SendEvent(
        "Game Start",
        {
            {"Version", Application::Version()},
            {"Name", Transliteration::Front(name)},
            {"Platform", Application::PlatformName(Application::Platform())},
            {"Install Mode",
             platform::AnalyticsService::InstallModeText(Application::CurrentInstallMode())},
            {"Internet Reachability",
             platform::AnalyticsService::ReachabilityText(Application::Reachability())},
        });
}

void AnalyticsComponent::OnClickBalance() {
    if (!IsOnAnalytics()) {
        return;
    }
    Service().SendEvent("Clicking on the balance button");
}

void AnalyticsComponent::OnClickSection(const std::string& sectionTitle, std::int64_t sectionId) {
    if (!IsOnAnalytics()) {
        return;
    }
    Service().SendEvent("Clicking on a section",
                        {
                            {"Section title", Transliteration::Front(sectionTitle)},
                            {"Section Id", sectionId},
                        });
}

void AnalyticsComponent::OnClickLesson(const std::string& lessonTitle, std::int64_t lessonId) {
    if (!IsOnAnalytics()) {
        return;
    }
    Service().SendEvent("Clicking on a lesson",
                        {
                            {"Lesson title", Transliteration::Front(lessonTitle)},
                            {"Lesson Id", lessonId},
                        });
}

// The index becomes part of the event's name, so index 3 is sent as "Clicking on game #3" and each
// index is an event of its own.
void AnalyticsComponent::OnClickLessonGame(const std::string& lessonTitle, std::uint32_t lessonId,
                                           const std::string& gameId, std::int32_t gameIndex,
                                           const std::string& gameType) {
    if (!IsOnAnalytics()) {
        return;
    }
    // "Game Id " ends with a blank: the collector's reports already group by that key.
    Service().SendEvent("Clicking on game #" + std::to_string(gameIndex),
                        {
                            {"Lesson Title", Transliteration::Front(lessonTitle)},
                            {"Lesson Id", std::int64_t{lessonId}},
                            {"Game Id ", gameId},
                            {"Game Type", gameType},
                        });
}

void AnalyticsComponent::OnViewLesson() {
    if (!IsOnAnalytics()) {
        return;
    }
    // Only a reading is taken; the counter runs on, so the total time in the application is not
    // disturbed.
    lessonStartTime = Time();
}

void AnalyticsComponent::OnLeaveLesson(const std::string& lessonTitle, std::uint32_t lessonId) {
    if (!IsOnAnalytics()) {
        return;
    }
    // A lesson shown at 40 and left at 42 lasts 2 seconds and is dropped; left at 43 it lasts 3
    // and is sent. The start value is not cleared afterwards, so OnViewLesson has to run at each
    // showing before this.
    std::int32_t duration = Time() - lessonStartTime;
    if (duration < 3) {
        return;
    }
    Service().SendEvent("Duration of the lesson",
                        {
                            {"Lesson title", Transliteration::Front(lessonTitle)},
                            {"Lesson Id", std::int64_t{lessonId}},
                            {"Duration", std::int64_t{duration}},
                        });
}

void AnalyticsComponent::OnAppQuit() {
    if (!IsOnAnalytics()) {
        return;
    }
    // Without a counter value there is no duration to send, but the flush below still runs for
    // events queued earlier.
    if (timeText) {
        Service().SendEvent("Time spent in the app", {{"Time spent in the app", *timeText}});
    }
    // Nothing runs frames after quit; give the queued events one bounded chance to leave.
    Service().Flush(1.0);
}
