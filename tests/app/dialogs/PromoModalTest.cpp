/*
 * Exercises the promo code flow end to end: a code typed into one dialog goes to a scripted
 * backend, and the result dialog first shows a loader and then its outcome. The fixture owns both
 * the server and the app, and the app must be pointed at the server before a dialog sends
 * anything. The tests follow a code from submit through the request to the texts, the credited
 * coins and the profile held by the app. They cover an empty code, a success and an unknown code.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/Profile.h"
#include "dialogs/ModalUI.h"
#include "platform/ui/InputField.h"
#include "support/ScriptedHttpServer.h"
#include "support/app/AppTestHarness.h"
#include "support/engine/LoggedErrors.h"

namespace {

std::string TextOf(const platform::Weak<platform::Text>& text) {
    return text ? text->GetText() : "<none>";
}

bool Shown(const platform::Weak<platform::Text>& text) {
    return text && text->GetObject().ActiveSelf();
}

struct PromoFixture {
    ScriptedHttpServer server;
    AppTestHarness app;

    // The id 15 is part of every scripted path below, and the balance 40 is the base from which
    // the credited coins are counted.
    PromoFixture() {
        app.UseBackend(server.BaseUrl());
        app.SetProfileId(15, 40);
    }

    PromoResultModal& Result() { return app.Modal().promoResultModal; }
    bool LoaderShown() { return Result().loader && Result().loader->GetObject().ActiveSelf(); }
    bool ContainerShown() { return Result().container && Result().container->ActiveSelf(); }

    // Types `code` into the profile screen's promo dialog and submits it.
    void Submit(const std::string& code) {
        app.Modal().PromoModal();
        app.Modal().promoModal.promoInput->SetText(code);
        app.Tap(app.Modal().promoModal.submitButton);
    }

    // The container appears for a refused code as well as for an accepted one, so a true result
    // says only that the request was answered.
    bool WaitForOutcome() {
        return app.StepUntil([&] { return ContainerShown(); });
    }
};

}  // namespace

TEST(PromoModalTest, EmptyCodeDoesNothingAndCloseButtonCloses) {
    PromoFixture f;
    ModalUI& modal = f.app.Modal();
    modal.PromoModal();
    EXPECT_EQ(f.app.ShownDialog(), "promoModal");
    EXPECT_EQ(modal.promoModal.promoInput->GetText(), "");
    f.app.Tap(modal.promoModal.submitButton);
    EXPECT_EQ(f.app.ShownDialog(), "promoModal");
    // Time passes before the count, so that a request sent by the tap would have reached the
    // server.
    f.app.StepFor(0.1);
    EXPECT_EQ(f.server.Count(), 0u);

    f.app.Tap(modal.promoModal.closeButton);
    EXPECT_EQ(f.app.ShownDialog(), "");

    // Shown again, the field starts empty and Back closes it.
    modal.PromoModal();
    modal.promoModal.promoInput->SetText("OLD");
    // Opened again without closing first, so the clearing has to happen on opening.
    modal.PromoModal();
    EXPECT_EQ(modal.promoModal.promoInput->GetText(), "");
    f.app.PressBack();
    EXPECT_EQ(f.app.ShownDialog(), "");
}

TEST(PromoModalTest, RedemptionShowsTheLoaderThenTheCoinsCredited) {
    PromoFixture f;
    f.server.Script(
        // The server matches the decoded path.
        "/api/v1/profiles/15/organizations/SPRING 24",
        {200, R"({"id":15,"balance":140,"fullName":"Мария"})", "application/json", {}, 0.2});
    f.Submit("SPRING 24");
    EXPECT_EQ(f.app.ShownDialog(), "promoResultModal");
    EXPECT_TRUE(f.LoaderShown());
    EXPECT_FALSE(f.ContainerShown());
    // The main scene's own profile fetch lands first, already holding the new balance: the
    // coins still count from the balance held when the code was sent.
    f.app.SetProfileId(15, 140);

    ASSERT_TRUE(f.WaitForOutcome());
    EXPECT_EQ(f.server.Last().target, "/api/v1/profiles/15/organizations/SPRING%2024");
    EXPECT_FALSE(f.LoaderShown());
    EXPECT_EQ(TextOf(f.Result().description),
              "Вы использовали промокод <color=#02617D>#SPRING 24</color> и получили бонусные "
              "баллы на счет");
    EXPECT_TRUE(Shown(f.Result().coins));
    // 140 returned less 40 held at submit gives 100; counting from the balance held by now, also
    // 140, would give 0.
    EXPECT_EQ(TextOf(f.Result().coins), "100");
    // The returned profile is now the one held.
    EXPECT_FLOAT_EQ(f.app.ProfileHolder().Balance(), 140);
    EXPECT_EQ(f.app.ProfileHolder().Name(), "Мария");

    f.app.Tap(f.Result().submitButton);
    EXPECT_EQ(f.app.ShownDialog(), "");
}

TEST(PromoModalTest, UnknownCodeShowsTheErrorAndThenASuccessShowsCoinsAgain) {
    LoggedErrors::Expect(R"(error request: {"title":"Organization not found")");
    PromoFixture f;
    f.server.Script("/api/v1/profiles/15/organizations/NOPE",
                    {404, R"({"title":"Organization not found","status":404})"});
    f.server.Script("/api/v1/profiles/15/organizations/GOOD", {200, R"({"id":15,"balance":65.5})"});

    // Opens the result directly, skipping the input dialog.
    f.app.Modal().PromoResultModal("NOPE");
    ASSERT_TRUE(f.WaitForOutcome());
    // The request frame's dialog replaced the result, which still got its text.
    EXPECT_EQ(f.app.ShownDialog(), "errorModal");
    EXPECT_EQ(TextOf(f.app.Modal().errorModal.descText), "Такая организации не найдена");
    EXPECT_EQ(TextOf(f.Result().description), "Промокод <color=#02617D>#NOPE</color> не найден");
    EXPECT_FALSE(Shown(f.Result().coins));
    EXPECT_FLOAT_EQ(f.app.ProfileHolder().Balance(), 40);

    f.app.Modal().PromoResultModal("GOOD");
    EXPECT_TRUE(f.LoaderShown());
    ASSERT_TRUE(f.WaitForOutcome());
    EXPECT_EQ(f.app.ShownDialog(), "promoResultModal");
    EXPECT_TRUE(Shown(f.Result().coins));
    // The refusal left the balance at 40, so 65.5 - 40 = 25.5, and the coins label hidden by the
    // failure has to be shown again.
    EXPECT_EQ(TextOf(f.Result().coins), "25.5");
    f.app.PressBack();
    EXPECT_EQ(f.app.ShownDialog(), "");
}
