/*
 * Covers two uses of organizations: searching the list by title, and entering a code that ties a
 * profile to an organization or adds a promotional sum. Both tests go through HTTP with a newly
 * signed-in user, whose starting balance of 200 the sums build on.
 */
#include "ServerFixture.h"

namespace {

class OrganizationsTest : public ServerFixture {};

TEST_F(OrganizationsTest, SearchByTitleIgnoresCaseInCyrillic) {
    std::string token = SignInByPhone("+79162220001");
    struct Case {
        std::string query;
        std::vector<std::string> titles;
    };
    // Each query is appended to an address that already has a parameter, so it starts with "&". In
    // the last case %26 keeps the ampersand inside the searched text; a bare one would begin
    // another parameter.
    const std::
        vector<Case>
            cases =
                {
                    {"",
                     {"Аптека Здоровье", "Аптечная сеть «Здоровье плюс»", "Городская больница №1",
                      "Медицинский колледж №3", "Станция скорой помощи"}},
                    {"&title.contains=%D0%97%D0%94%D0%9E%D0%A0%D0%9E%D0%92",  // ЗДОРОВ
                     {"Аптека Здоровье", "Аптечная сеть «Здоровье плюс»"}},
                    {"&title.contains=%D0%B1%D0%BE%D0%BB%D1%8C%D0%BD%D0%B8%D1%86%D0%B0%20%E2%84%"
                     "961",  // больница
                             // №1
                     {"Городская больница №1"}},
                    {"&title.contains=%D0%B2%D0%B5%D1%81%D0%BD%D0%B0",
                     {}},  // an ADVERT is not an ORGANIZATION
                    {"&title.contains=a%26b", {}},
                };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        auto result = Get("/api/v1/organizations?type.equals=ORGANIZATION" + c.query, token);
        ASSERT_EQ(result->status, 200);
        Json list = Body(result);
        ASSERT_TRUE(list.is_array());
        std::vector<std::string> titles;
        for (const Json& organization : list) {
            titles.push_back(organization["title"]);
            EXPECT_EQ(organization["type"], "ORGANIZATION");
        }
        // Comparing whole vectors checks the order of the results as well as their number.
        EXPECT_EQ(titles, c.titles);
    }
}

TEST_F(OrganizationsTest, InviteAndPromoCodesCreditOnce) {
    std::string token = SignInByPhone("+79162220002");
    std::string path = "/api/v1/profiles/" +
                       std::to_string(Profile(token)["id"].get<std::int64_t>()) + "/organizations/";

    Json joined = Body(Send("POST", path + "zdorovie", nullptr, token));
    EXPECT_EQ(joined["organizationTitle"], "Аптека Здоровье");
    EXPECT_EQ(joined["organizationId"], 3000000001);
    EXPECT_EQ(joined["entryOrganizationId"], 3000000001);
    EXPECT_EQ(joined["balance"], 200.0 + 150);
    // The code is the same but for its case, so this also shows that case is ignored.
    EXPECT_EQ(Body(Send("POST", path + "ZDOROVIE", nullptr, token))["balance"], 350.0)
        << "joining the same organization again adds nothing";

    // 350 + 100 = 450. Unlike joining again, a second use of this code is an error, and the
    // balance must stay as it was.
    EXPECT_EQ(Body(Send("POST", path + "WELCOME100", nullptr, token))["balance"], 450.0);
    auto again = Send("POST", path + "WELCOME100", nullptr, token);
    EXPECT_EQ(again->status, 400);
    EXPECT_EQ(Profile(token)["balance"], 450.0);

    auto unknown =
        Send("POST", path + "%D0%9D%D0%95%D0%A2%20%D0%9A%D0%9E%D0%94%D0%90", nullptr, token);
    ASSERT_EQ(unknown->status, 404);
    EXPECT_EQ(Body(unknown)["title"], "Organization not found");
    // The request carried the code percent-encoded, while the error reports the path decoded.
    EXPECT_EQ(Body(unknown)["path"], path + "НЕТ КОДА");
}

}  // namespace
