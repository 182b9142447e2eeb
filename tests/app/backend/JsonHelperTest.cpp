/*
 * Checks the two steps that turn a backend array into models: FixJson puts the text under an Items
 * key, and FromJson reads that wrapper into a vector. The result has to keep an empty page, which
 * is an empty vector, apart from text that cannot be read, which is nullopt.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backend/BundleModel.h"
#include "backend/JsonHelper.h"
#include "backend/SectionModel.h"
#include "platform/text/Json.h"

namespace {

TEST(JsonHelperTest, FixJsonWrapsAnArrayAsItems) {
    EXPECT_EQ(JsonHelper::FixJson("[1,2]"), R"({"Items":[1,2]})");
    // An empty body is wrapped too. The result is not valid JSON, which is how FromJson comes to
    // report it as unreadable.
    EXPECT_EQ(JsonHelper::FixJson(""), R"({"Items":})");
}

TEST(JsonHelperTest, AnArrayBodyWithAByteOrderMarkReadsLikeARecordBody) {
    // A record body with a BOM reads; the same BOM before an array must not end up inside the
    // wrapper, where it makes the whole page unreadable.
    const std::string body = "\xEF\xBB\xBF[{\"id\": 4, \"coinCount\": 100}]";
    ASSERT_TRUE(platform::Json::Parse(body).has_value());
    EXPECT_EQ(JsonHelper::FixJson(body), R"({"Items":[{"id": 4, "coinCount": 100}]})");
    const auto bundles = JsonHelper::FromJson<BundleModel>(JsonHelper::FixJson(body));
    ASSERT_TRUE(bundles.has_value());
    ASSERT_EQ(bundles->size(), 1u);
    EXPECT_EQ((*bundles)[0].coinCount, 100);
}

TEST(JsonHelperTest, ReadsEachItemOfAPage) {
    const auto sections = JsonHelper::FromJson<SectionModel>(JsonHelper::FixJson(
        R"([{"id": 1, "title": "Первый", "logo": {"path": "a"}}, {"id": 2}, 7])"));
    ASSERT_TRUE(sections.has_value());
    ASSERT_EQ(sections->size(), 3u);
    EXPECT_EQ((*sections)[0].title, "Первый");
    EXPECT_EQ((*sections)[0].logo.path, "a");
    EXPECT_EQ((*sections)[1].id, 2u);
    // The bare 7 is no record, yet it keeps its place as a default model, so three items in give
    // three out.
    EXPECT_EQ((*sections)[2].id, 0u);
}

TEST(JsonHelperTest, TellsAnEmptyPageFromUnreadableText) {
    const std::optional<std::vector<BundleModel>> empty =
        JsonHelper::FromJson<BundleModel>(JsonHelper::FixJson("[]"));
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());

    const char* unreadable[] = {"", "<html>502 Bad Gateway</html>", "[{\"id\": 1}",
                                "{\"title\": \"Not Found\", \"status\": 404}", "null"};
    // The 404 record is valid JSON on its own, but wrapping puts an object under Items, and only
    // an array there counts as a page.
    for (const char* body : unreadable) {
        EXPECT_EQ(JsonHelper::FromJson<BundleModel>(JsonHelper::FixJson(body)), std::nullopt)
            << body;
    }
    // Text that was never wrapped is not a page either.
    EXPECT_EQ(JsonHelper::FromJson<BundleModel>("[]"), std::nullopt);
    EXPECT_EQ(JsonHelper::FromJson<BundleModel>(R"({"Items": {}})"), std::nullopt);
}

}  // namespace
