/*
 * Measures JSON work in both directions with Google Benchmark: reading a page of lessons into
 * models, and writing a filled profile as text. Each benchmark builds its input once, before the
 * timed loop, so only the conversion is measured. The two share no state, and their input is
 * fixed, so the work is the same from run to run.
 */
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "backend/JsonHelper.h"
#include "backend/LessonModel.h"
#include "backend/ProfileModel.h"
#include "platform/text/Json.h"

namespace {

// One catalogue page as the backend sends it: 20 lessons, each with 3 games of 5 levels.
std::string LessonPageText() {
    // That makes 300 levels and, with five answers in each, 1500 answer objects to read.
    nlohmann::json page = nlohmann::json::array();
    for (int lesson = 0; lesson < 20; ++lesson) {
        nlohmann::json games = nlohmann::json::array();
        for (int game = 0; game < 3; ++game) {
            nlohmann::json levels = nlohmann::json::array();
            for (int level = 0; level < 5; ++level) {
                nlohmann::json answer = {
                    {"value", "Ацетилсалициловая кислота"},
                    {"image",
                     {{"id", level},
                      {"path", "https://cdn.example/answers/" + std::to_string(level) + ".png"},
                      {"metaName", "answer.png"},
                      {"metaExtension", "png"},
                      {"metaSize", 20480},
                      {"createDate", "2024-03-01T12:00:00Z"}}}};
                // A braced list becomes an object only when each element is a pair that starts
                // with a string, so the lists of answers and of plain words here become arrays.
                levels.push_back(
                    {{"goal", "Найдите все препараты группы"},
                     {"question", "Какие препараты относятся к НПВС?"},
                     {"correctAnswers", {answer, answer}},
                     {"wrongAnswers", {answer, answer, answer}},
                     {"answers", {"АСПИРИН", "ИБУПРОФЕН", "ДИКЛОФЕНАК", "НИМЕСУЛИД"}}});
            }
            // The last part is unique within the page because game stays below 10: lesson 19, game
            // 2 gives 192.
            games.push_back(
                {{"gameType", game == 0 ? "BALDA" : "QUIZ"},
                 {"answerTimeInSeconds", 90},
                 {"uuid", "3f2b8c1e-5d4a-4e6b-9a7c-" + std::to_string(lesson * 10 + game)},
                 {"levels", levels}});
        }
        // metaSize is text in the logo but a number in the answer images, so the reader meets both
        // forms. The last lesson names 1020 as the next one, an id that is not on this page.
        page.push_back({{"id", 1000 + lesson},
                        {"title", "Нестероидные противовоспалительные средства"},
                        {"body", std::string("<h2>План</h2><ol><li>Механизм действия</li></ol>") +
                                     std::string(1500, 'x')},
                        {"description", "Механизм действия, показания, побочные эффекты"},
                        {"videoLink", "https://video.example/lessons/" + std::to_string(lesson)},
                        {"positionIndex", lesson},
                        {"nextLessonId", 1001 + lesson},
                        {"sectionId", 7},
                        {"games", games},
                        {"logo",
                         {{"id", lesson},
                          {"path", "https://cdn.example/logos/" + std::to_string(lesson) + ".png"},
                          {"metaName", "logo.png"},
                          {"metaSize", "40960"},
                          {"metaExtension", "png"},
                          {"createDate", "2024-03-01T12:00:00Z"}}},
                        {"price", 49.0},
                        {"sectionTitle", "Фармакология"}});
    }
    // This call runs while the input is built, so its cost stays out of the timed loop.
    return JsonHelper::FixJson(page.dump());
}

void ReadLessonPage(benchmark::State& state) {
    const std::string text = LessonPageText();
    for (auto _ : state) {
        // The result lives inside the loop body, so freeing it is timed along with reading it.
        auto lessons = JsonHelper::FromJson<LessonModel>(text);
        benchmark::DoNotOptimize(lessons);
    }
    // The size is that of the text after FixJson, in bytes rather than characters, and gives the
    // report its bytes per second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(ReadLessonPage);

void WriteProfile(benchmark::State& state) {
    ProfileModel profile;
    profile.activated = true;
    profile.authorities = {"ROLE_USER"};
    profile.email = "maria.ivanova@example.ru";
    profile.fullName = "Иванова Мария Петровна";
    // This is 2^53 + 1, which a double cannot hold: it would come out as 9007199254740992. The id
    // has to stay an integer all the way.
    profile.id = 9007199254740993;
    profile.balance = 1250.5f;
    // Too large for 32 bits.
    profile.billingAccountId = 12345678901;
    profile.login = "maria.ivanova";
    profile.logoUrl = "https://cdn.example/profiles/9007199254740993.jpg";
    profile.organizationId = 42;
    profile.entryOrganizationId = 42;
    profile.organizationTitle = "Городская аптека №5";
    profile.phoneNumber = "+79161234567";
    profile.specialization = "Провизор";
    profile.status = "ACTIVE";
    for (int index = 0; index < 5; ++index) {
        Upload upload;
        upload.id = 5000 + index;
        upload.createDate = "2024-03-01T12:00:00Z";
        upload.metaExtension = "jpeg";
        upload.metaName = "document" + std::to_string(index) + ".jpeg";
        upload.metaSize = "524288";
        upload.path = "https://cdn.example/uploads/" + std::to_string(5000 + index) + ".jpeg";
        profile.uploads.push_back(upload);
    }
    for (auto _ : state) {
        // Both steps are timed: building the JSON value from the profile and dumping it as text.
        std::string body = platform::Json::Dump(profile.ToJson());
        benchmark::DoNotOptimize(body);
    }
}
BENCHMARK(WriteProfile);

}  // namespace

BENCHMARK_MAIN();
