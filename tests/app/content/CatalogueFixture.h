#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticsComponent.h"
#include "content/CataloguePools.h"
#include "content/GamesState.h"
#include "content/GamesUI.h"
#include "content/HomeState.h"
#include "content/HomeUI.h"
#include "content/LessonPanel.h"
#include "content/LessonState.h"
#include "content/LessonUI.h"
#include "content/SectionPanel.h"
#include "content/SectionState.h"
#include "content/SectionUI.h"
#include "content/ViewChangable.h"
#include "data/DataContainer.h"
#include "data/ImageLoader.h"
#include "data/Profile.h"
#include "games/BaldaState.h"
#include "games/QuizState.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/core/Object.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiFactory.h"
#include "support/ScriptedHttpServer.h"
#include "support/app/AppTestHarness.h"
#include "ui/HomeManagerUI.h"
#include "ui/MenuManager.h"
#include "ui/PoolConfig.h"
#include "ui/PoolManager.h"
#include "ui/PoolObject.h"

// The home tab's screens (the catalogue, a section, a lesson, its games and the games' own
// screens) under a canvas, with the real pools, the data
// container and analytics, against a scripted backend. Profile 42 is ACTIVE.
class CatalogueFixture : public ::testing::Test {
protected:
    static constexpr std::int64_t kProfileId = 42;

    CatalogueFixture() {
        PoolManager::Reset();
        PoolConfig::Reset();
        ImageLoader::list.clear();
        RegisterCataloguePools();
    }
    ~CatalogueFixture() override {
        PoolManager::Reset();
        PoolConfig::Reset();
        ImageLoader::list.clear();
        platform::AnalyticsService::Instance().Reset();
    }

    void SetUp() override {
        // A release build, so analytics events are recorded.
        harness.UseBackend(server.BaseUrl(), false);
        auto& service = platform::AnalyticsService::Instance();
        service.Reset();
        ASSERT_TRUE(service.Configure("", harness.DataDir() / "analytics.db", true));
        platform::Object::Create("Analytics").AddComponent<AnalyticsComponent>();

        harness.SetProfileId(kProfileId, 100);
        SetStatus("ACTIVE");
        // The user's progress is known (nothing open) unless a test says otherwise, so showing
        // a screen asks for nothing that could arrive after a test set its own.
        SetProgress({});
        platform::Object& services = platform::Object::Create("Services");
        container = &services.AddComponent<DataContainer>();

        // The home tab as the main scene registers it; it is shown when a test first
        // navigates, so every test scripts its pages first.
        platform::Object& canvas = platform::UiFactory::Canvas("MainCanvas", 0);
        tab = &platform::UiFactory::Node(canvas, "HomeTab");
        tab->SetActive(false);
        auto& controller = tab->AddComponent<HomeManagerUI>();
        controller.canvas = tab;
        balda = &controller.AddScreen<BaldaState>(*tab);
        quiz = &controller.AddScreen<QuizState>(*tab);
        games = &controller.AddScreen<GamesState>(*tab);
        lessonScreen = &controller.AddScreen<LessonState>(*tab);
        section = &controller.AddScreen<SectionState>(*tab);
        home = &controller.AddScreen<HomeState>(*tab);
        controller.SetRoot<HomeState>();
        // A first showing of the tab asks for the first page of sections.
        server.Script("/api/v1/sections", {200, "[]"});
        harness.StepFrames(1);
    }

    // Shows the tab, which opens on the catalogue, the first time.
    void ShowTab() {
        if (!tab->ActiveSelf()) {
            tab->SetActive(true);
            harness.StepFrames(1);
        }
    }

    static nlohmann::json Section(std::uint32_t id, std::int32_t lessonCount) {
        return {{"id", id},
                {"title", "Раздел " + std::to_string(id)},
                {"lessonCount", lessonCount},
                {"videoLink", "http://127.0.0.1:9/video.mp4"},
                {"logo", {{"path", ""}}}};
    }
    static nlohmann::json Lesson(std::uint32_t id, nlohmann::json games = nlohmann::json::array()) {
        return {{"id", id},
                {"title", "Урок о " + std::to_string(id)},
                {"description", "Описание " + std::to_string(id)},
                {"sectionId", 5},
                {"games", std::move(games)},
                {"logo", {{"path", ""}}}};
    }
    static std::string SectionPage(std::uint32_t firstId, int count, std::int32_t lessons = 3) {
        nlohmann::json page = nlohmann::json::array();
        for (int i = 0; i < count; ++i) {
            page.push_back(Section(firstId + static_cast<std::uint32_t>(i), lessons));
        }
        return page.dump();
    }
    static std::string LessonPage(std::uint32_t firstId, int count) {
        nlohmann::json page = nlohmann::json::array();
        for (int i = 0; i < count; ++i) {
            page.push_back(Lesson(firstId + static_cast<std::uint32_t>(i)));
        }
        return page.dump();
    }
    static SectionModel SectionOf(std::uint32_t id, std::int32_t lessonCount = 3) {
        return SectionModel::FromJson(Section(id, lessonCount));
    }

    void SetStatus(const std::string& status) { harness.ProfileHolder().profile->status = status; }
    void SetProgress(std::vector<std::int64_t> available, std::vector<std::int64_t> finished = {},
                     std::vector<std::string> finishedGames = {}) {
        ProgressModel progress;
        progress.profileId = kProfileId;
        progress.availableLessons = std::move(available);
        progress.finishedLessons = std::move(finished);
        progress.finishedGames = std::move(finishedGames);
        harness.ProfileHolder().progress = progress;
    }

    void ShowHome() {
        ShowTab();
        HomeManagerUI::menuManager->GoToScreenOfType<HomeState>();
        harness.StepFrames(1);
    }
    // Opens a section as a tap on its entry does.
    void OpenSection(const SectionModel& model) {
        ShowTab();
        HomeManagerUI::menuManager->GoToScreenOfType<SectionState>();
        section->SectionInit(model);
    }
    bool HomeShows(std::size_t count) {
        return harness.StepUntil([&] { return home->poolObjects.size() == count; });
    }
    bool SectionShows(std::size_t count) {
        return harness.StepUntil(
            [&] { return !container->LessonsLoading() && section->poolObjects.size() == count; });
    }

    // The look of an entry that the current view type shows.
    template <class Panel>
    static Panel* ShownLook(const platform::Weak<PoolObject>& entry) {
        auto shown = entry->GetObject().template GetComponentsInChildren<Panel>(false);
        return shown.empty() ? nullptr : shown.front();
    }
    template <class Panel>
    static std::vector<Panel*> Looks(const platform::Weak<PoolObject>& entry) {
        return entry->GetObject().template GetComponentsInChildren<Panel>(true);
    }

    std::size_t RequestsTo(const std::string& path) const {
        std::size_t count = 0;
        for (const auto& r : server.Requests()) {
            count += r.path == path ? 1 : 0;
        }
        return count;
    }
    static std::vector<platform::AnalyticsEvent> EventsNamed(const std::string& name) {
        std::vector<platform::AnalyticsEvent> found;
        for (const auto& e : platform::AnalyticsService::Instance().SentEvents()) {
            if (e.name == name) {
                found.push_back(e);
            }
        }
        return found;
    }

    ScriptedHttpServer server;
    AppTestHarness harness;
    DataContainer* container = nullptr;
    platform::Object* tab = nullptr;
    HomeUI* home = nullptr;
    SectionUI* section = nullptr;
    LessonUI* lessonScreen = nullptr;
    GamesUI* games = nullptr;
    BaldaUI* balda = nullptr;
    QuizUI* quiz = nullptr;
};
