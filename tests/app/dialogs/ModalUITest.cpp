/*
 * Opens the dialogs of the one modal host and checks what each shows, what its buttons and the
 * Back key do, and what the host leaves to the screens behind it. The host has a panel per dialog;
 * showing one replaces the panel shown before, and hiding switches the host object itself off.
 * AppTestHarness supplies the running app, steps its frames and sends taps and keys, so actions
 * travel the way of real input. The host registers itself in ModalUI::Instance, and later tests
 * check that it stays the only one and outlives a scene load.
 */
#include "dialogs/ModalUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/DialogText.h"
#include "dialogs/ModalLayout.h"
#include "platform/core/Input.h"
#include "platform/core/World.h"
#include "platform/media/AudioPlayer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiFactory.h"
#include "support/app/AppTestHarness.h"
#include "ui/AudioManager.h"
#include "ui/BackKey.h"
#include "ui/StoreKeys.h"

namespace {

// Looks at the object's own flag and not at its parents, so a panel can count as active while the
// host around it is hidden. Null counts as inactive.
bool Active(const platform::Object* object) {
    return object != nullptr && object->ActiveSelf();
}

// The same for components: an empty handle gives false, so a field that was not bound fails a
// check for visibility instead of crashing.
template <class T>
bool Active(const platform::Weak<T>& component) {
    return component && component->GetObject().ActiveSelf();
}

std::string TextOf(const platform::Weak<platform::Text>& text) {
    return text ? text->GetText() : "<none>";
}

}  // namespace

TEST(DialogTextTest, PercentIsRoundedToHundredthsInShortestForm) {
    // At most two decimals, with trailing zeros dropped: 0.123456 is 12.3456 percent and becomes
    // 12.35, while 0.333 becomes 33.3 and not 33.30.
    const std::pair<float, const char*> cases[] = {
        {0.8f, "80/100%"},          {0.75f, "75/100%"},    {1.0f, "100/100%"},
        {0.0f, "0/100%"},           {0.333f, "33.3/100%"}, {0.123456f, "12.35/100%"},
        {0.6666667f, "66.67/100%"}, {0.5f, "50/100%"},
    };
    for (const auto& [percent, text] : cases) {
        EXPECT_EQ(DialogText::PercentText(percent), text) << percent;
    }
    // Coins use the same short form but are not multiplied by 100.
    EXPECT_EQ(DialogText::CoinsText(100.0f), "100");
    EXPECT_EQ(DialogText::CoinsText(12.5f), "12.5");
    EXPECT_EQ(DialogText::CoinsText(0.0f), "0");
}

TEST(ModalUITest, FirstFrameRegistersTheHostAndHidesEverything) {
    AppTestHarness app;
    ModalUI& modal = app.Modal();
    EXPECT_FALSE(modal.GetObject().ActiveSelf());
    EXPECT_FALSE(ModalUI::IsShown());
    for (const auto* panel :
         {&modal.videoModalObject, &modal.noConnectionModalObject, &modal.winModalObject,
          &modal.loseModalObject, &modal.errorModalObject, &modal.promoModalObject,
          &modal.promoResultModalObject, &modal.gidModalObject}) {
        // Asserted first, since the next line dereferences the handle.
        ASSERT_TRUE(*panel);
        EXPECT_FALSE((*panel)->ActiveSelf()) << (*panel)->Name();
    }
    // Objects carry the names of the fields that hold them.
    EXPECT_EQ(modal.errorModal.descText->GetObject().Name(), "descText");
    EXPECT_EQ(modal.errorModal.buttonText->GetObject().Name(), "buttonText");
    EXPECT_EQ(modal.noConnectionModal.checkButtoon->GetObject().Name(), "checkButtoon");
    EXPECT_EQ(modal.loseModal.containerCorrectAnswer->GetObject().Name(), "containerCorrectAnswer");
    EXPECT_EQ(modal.promoResultModal.container->Name(), "container");
    // Nothing happens on Back while hidden.
    app.PressBack();
    EXPECT_EQ(app.ShownDialog(), "");
}

TEST(ModalUITest, ANewDialogReplacesTheOneShownWithoutRunningItsCallbacks) {
    AppTestHarness app;
    int retries = 0;
    // The retry callback counts its calls; replacing the dialog must drop it without running it.
    app.Modal().NoConnectionModalInit([&] { ++retries; });
    EXPECT_EQ(app.ShownDialog(), "noConnectionModal");
    EXPECT_TRUE(ModalUI::IsShown());

    app.Modal().ErrorModalInit("Ошибка 500");
    EXPECT_EQ(app.ShownDialog(), "errorModal");
    app.Tap(app.Modal().noConnectionModal.checkButtoon);  // where the replaced panel was
    // This press closes the error dialog, which now has the host to itself.
    app.PressBack();
    EXPECT_EQ(app.ShownDialog(), "");
    EXPECT_EQ(retries, 0);
}

TEST(ModalUITest, BackRunsTheDialogsEscapeAndThenDoesNothing) {
    AppTestHarness app;
    // `show` opens a dialog and gets two counters: `back` for the action Back should run, and
    // `other` for an action that Back must leave alone.
    struct Case {
        const char* name;
        std::function<void(ModalUI&, int& back, int& other)> show;
        int backCalls;  // the back action's calls after one Back press
    };
    const Case cases[] = {
        {"no connection closes without retrying",
         [](ModalUI& m, int&, int& other) { m.NoConnectionModalInit([&other] { ++other; }); }, 0},
        {"win leaves the game",
         [](ModalUI& m, int& back, int& other) {
             // The time is followed by the back action and then the retry action; LoseModal takes
             // them in the same order.
             m.WinModal(
                 "00:42", [&back] { ++back; }, [&other] { ++other; }, std::nullopt);
         },
         1},
        {"lose leaves the game",
         [](ModalUI& m, int& back, int& other) {
             m.LoseModal(
                 "01:00", [&back] { ++back; }, [&other] { ++other; }, std::nullopt, 0.2f);
         },
         1},
        {"video just closes",
         [](ModalUI& m, int&, int& other) {
             m.VideoModalInit(
                 "Вводный урок", "О курсе", [&other] { ++other; }, "");
         },
         0},
        {"error just closes", [](ModalUI& m, int&, int&) { m.ErrorModalInit("Ошибка"); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int back = 0;
        int other = 0;
        // All cases use the same host, so each dialog also has to open properly after the one
        // before was closed by Back.
        c.show(app.Modal(), back, other);
        ASSERT_NE(app.ShownDialog(), "");
        app.PressBack();
        EXPECT_EQ(app.ShownDialog(), "");
        EXPECT_EQ(back, c.backCalls);
        // Retry and play actions belong to their buttons, so Back must not trigger them.
        EXPECT_EQ(other, 0);
        // Once hidden, Escape is inert and Back reaches the screens again.
        app.PressBack();
        EXPECT_EQ(back, c.backCalls);
        EXPECT_FALSE(ModalUI::IsShown());
    }
}

TEST(ModalUITest, BackThatClosesADialogIsNotSeenByTheScreensThatFrame) {
    AppTestHarness app;
    app.Modal().ErrorModalInit("Ошибка");
    // A screen's OnFrame, before or after the host's in the same frame, must not navigate as
    // well: the press is the host's.
    struct Probe : platform::Component {
        // Adds up over all frames, while shownThisFrame is overwritten in each one and so tells
        // about the last frame stepped.
        int pressesSeen = 0;
        bool shownThisFrame = false;
        void OnFrame() override {
            pressesSeen += BackKey::PressedForScreens() ? 1 : 0;
            shownThisFrame = ModalUI::IsShown();
        }
    };
    Probe& probe = app.Screen().AddComponent<Probe>();
    app.PressBack();
    EXPECT_EQ(app.ShownDialog(), "");
    EXPECT_EQ(probe.pressesSeen, 0);
    // ShownDialog() is already empty, yet IsShown() still answered true in the frame of the press.
    // It turns false one frame later, so screens running after the host do not take the same press
    // for their own.
    EXPECT_TRUE(probe.shownThisFrame);
    app.StepFrames(1);
    EXPECT_FALSE(ModalUI::IsShown());
    // Hidden, the host leaves the key to the screens again.
    app.PressBack();
    EXPECT_EQ(probe.pressesSeen, 1);
}

TEST(ModalUITest, ErrorActionButtonRunsItsActionAndLeavesTheDialogOpen) {
    AppTestHarness app;
    ErrorModal& dialog = app.Modal().errorModal;
    const std::string defaultLabel = TextOf(dialog.buttonText);

    // Without an action there is nothing for the button to do, so it is hidden. The arguments are
    // the text, the detail, the action and the label.
    app.Modal().ErrorModalInit("Пройдите модерацию", std::nullopt, nullptr, std::nullopt);
    EXPECT_FALSE(Active(dialog.button));
    EXPECT_EQ(TextOf(dialog.descText), "Пройдите модерацию");

    int actions = 0;
    app.Modal().ErrorModalInit(
        "Пройдите модерацию", std::nullopt, [&] { ++actions; }, "Профиль");
    EXPECT_TRUE(Active(dialog.button));
    EXPECT_EQ(TextOf(dialog.buttonText), "Профиль");
    app.Tap(dialog.button);
    EXPECT_EQ(actions, 1);
    // Unlike the buttons of the win and lose dialogs, this one does not close its dialog.
    EXPECT_EQ(app.ShownDialog(), "errorModal");

    // Shown again with another action: only the new one runs; the label stays as it was.
    int second = 0;
    // No label is passed, so the button keeps the one from the previous showing.
    app.Modal().ErrorModalInit("Снова", std::nullopt, [&] { ++second; });
    AppTestHarness::Click(dialog.button);
    // Still 1: the new action took the place of the old one instead of being added to it.
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(TextOf(dialog.buttonText), "Профиль");
    // Shows that the label kept above really is the one set earlier and not the default text.
    EXPECT_NE(defaultLabel, "Профиль");

    app.Tap(dialog.closeButton);
    EXPECT_EQ(app.ShownDialog(), "");
}

TEST(ModalUITest, DetailsOnlyInDevelopmentBuildsAndToggledByTheirButton) {
    AppTestHarness app;
    ErrorModal& dialog = app.Modal().errorModal;
    // The second argument says whether this is a development build. With false the details stay
    // hidden although a detail text is passed.
    app.UseBackend("http://127.0.0.1:9", false);
    app.Modal().ErrorModalInit("Ошибка 500", std::string("{\"status\":500}"));
    EXPECT_FALSE(Active(dialog.detailButton));
    EXPECT_FALSE(Active(dialog.detailText));

    app.UseBackend("http://127.0.0.1:9", true);
    app.Modal().ErrorModalInit("Ошибка 500", std::string("{\"status\":500}"));
    EXPECT_TRUE(Active(dialog.detailButton));
    EXPECT_EQ(TextOf(dialog.detailText), "{\"status\":500}");
    // Whether the details start open is left undecided here: the test notes the state, expects one
    // click to change it and a second to restore it.
    const bool before = Active(dialog.detailText);
    AppTestHarness::Click(dialog.detailButton);
    EXPECT_NE(Active(dialog.detailText), before);
    AppTestHarness::Click(dialog.detailButton);
    EXPECT_EQ(Active(dialog.detailText), before);

    // Without a detail text there is nothing to offer, also in a development build.
    app.Modal().ErrorModalInit("Ошибка");
    EXPECT_FALSE(Active(dialog.detailButton));
}

TEST(ModalUITest, WinAndLoseShowTimeAndPercent) {
    AppTestHarness app;
    ModalUI& modal = app.Modal();
    modal.WinModal(
        "00:37", [] {}, [] {}, std::nullopt);
    EXPECT_EQ(TextOf(modal.winModal.timeText), "00:37");
    // Without a value the percent is hidden rather than shown as 0/100%.
    EXPECT_FALSE(Active(modal.winModal.percentText));
    modal.WinModal(
        "00:37", [] {}, [] {}, 0.75f);
    EXPECT_TRUE(Active(modal.winModal.percentText));
    EXPECT_EQ(TextOf(modal.winModal.percentText), "75/100%");

    modal.LoseModal(
        "01:10", [] {}, [] {}, std::nullopt, 0.8f);
    EXPECT_EQ(app.ShownDialog(), "loseModal");
    EXPECT_EQ(TextOf(modal.loseModal.percentText), "80/100%");
    // The optional correct answer comes before the optional percent, and each controls its own
    // part of the dialog: here the percent is given and the answer block is hidden, below it is
    // the other way round.
    EXPECT_FALSE(Active(modal.loseModal.containerCorrectAnswer));

    modal.LoseModal(
        "01:10", [] {}, [] {}, std::string("Парацетамол"), std::nullopt);
    EXPECT_TRUE(Active(modal.loseModal.containerCorrectAnswer));
    EXPECT_EQ(TextOf(modal.loseModal.correctAnswerText), "Парацетамол");
    EXPECT_FALSE(Active(modal.loseModal.percentText));
    // The fitting task settles the block at its minimum size.
    app.StepFrames(10);
    // The fit mode is read after several frames because the task that sets it runs over frames and
    // not inside LoseModal.
    EXPECT_EQ(modal.loseModal.containerCorrectAnswer->VerticalFit(), platform::FitMode::MinSize);
}

TEST(ModalUITest, WinAndLoseButtonsRunTheirActionThenClose) {
    AppTestHarness app;
    ModalUI& modal = app.Modal();
    // Both counters run on through the whole test, so each expected value is a total of all
    // dialogs so far.
    int back = 0;
    int retry = 0;
    bool shownDuringRetry = false;
    modal.WinModal(
        "00:10", [&] { ++back; },
        [&] {
            ++retry;
            shownDuringRetry = ModalUI::IsShown();
        },
        1.0f);
    app.Tap(modal.winModal.retryButton);
    EXPECT_EQ(retry, 1);
    EXPECT_TRUE(shownDuringRetry);  // the action runs first, then the host hides
    EXPECT_EQ(app.ShownDialog(), "");

    modal.LoseModal(
        "00:10", [&] { ++back; }, [&] { ++retry; }, std::nullopt, std::nullopt);
    app.Tap(modal.loseModal.backButton);
    // The first call of the back action; retry keeps the 1 from the win dialog above.
    EXPECT_EQ(back, 1);
    EXPECT_EQ(retry, 1);
    EXPECT_EQ(app.ShownDialog(), "");

    // Enter presses the button drawn as the main one: back after a win, retry after a loss.
    const auto pressEnter = [&] {
        // Frames pass after the dialog has opened, before the key is queued, and again afterwards
        // so that the queued key gets handled.
        app.StepFrames(2);
        platform::KeyPress enter;
        enter.key = platform::Key::Enter;
        platform::Input::Instance().QueueKey(enter);
        app.StepFrames(2);
    };
    modal.WinModal(
        "00:10", [&] { ++back; }, [&] { ++retry; }, 1.0f);
    pressEnter();
    // Enter after a win raises back from 1 to 2 and leaves retry at 1.
    EXPECT_EQ(back, 2);
    EXPECT_EQ(retry, 1);
    EXPECT_EQ(app.ShownDialog(), "");
    modal.LoseModal(
        "00:10", [&] { ++back; }, [&] { ++retry; }, std::nullopt, std::nullopt);
    pressEnter();
    EXPECT_EQ(back, 2);
    // Enter after a loss raises retry from 1 to 2 and leaves back at 2.
    EXPECT_EQ(retry, 2);
    EXPECT_EQ(app.ShownDialog(), "");
}

TEST(ModalUITest, VideoButtonRunsItsActionAndCloses) {
    AppTestHarness app;
    ModalUI& modal = app.Modal();
    int played = 0;
    modal.VideoModalInit(
        "Видео-урок", "Как измерить давление", [&] { ++played; }, "http://x/logo.png");
    EXPECT_EQ(TextOf(modal.videoModal.titleText), "Видео-урок");
    EXPECT_EQ(TextOf(modal.videoModal.descText), "Как измерить давление");
    app.Tap(modal.videoModal.button);
    EXPECT_EQ(played, 1);
    // The action has run by the time the dialog is gone, and the test does not wait for the logo.
    EXPECT_EQ(app.ShownDialog(), "");
}

TEST(ModalUITest, GuideInvitationSetsItsFlagOnlyFromItsButton) {
    AppTestHarness app;
    ModalUI& modal = app.Modal();
    // The value is kept under its key and not in this object, so it is set to false first in case
    // an earlier test left it true.
    BoolHashed viewed("GID_VIEWED_TOGGLE");
    viewed.SetValue(false);

    modal.GidModal(viewed);
    EXPECT_EQ(app.ShownDialog(), "gidModal");
    app.PressBack();
    EXPECT_EQ(app.ShownDialog(), "");
    // Closing with Back is no sign that the guide was seen, so the invitation may be shown again.
    EXPECT_FALSE(viewed.Value());

    modal.GidModal(viewed);
    app.Tap(modal.gidModal.checkButton);
    EXPECT_EQ(app.ShownDialog(), "");
    EXPECT_TRUE(viewed.Value());
}

TEST(ModalUITest, BackdropTakesTheTapsMeantForTheScreen) {
    AppTestHarness app;
    // The canvas stands for a screen drawn beneath the dialogs.
    platform::Object& canvas = platform::UiFactory::Canvas("ScreenCanvas", 0);
    int screenTaps = 0;
    platform::Button& under = platform::UiFactory::TextButton(canvas, "under", "Под диалогом",
                                                              {0, 0, 0, 255}, {255, 255, 255, 255});
    under.onClick.AddListener([&] { ++screenTaps; });
    app.Tap(under);
    ASSERT_EQ(screenTaps, 1);  // reachable while no dialog is open

    app.Modal().ErrorModalInit("Ошибка");
    // The tap goes to the button's place on the screen, where the backdrop now lies on top. It
    // neither reaches the button nor closes the dialog.
    app.Tap(under);
    EXPECT_EQ(screenTaps, 1);
    EXPECT_EQ(app.ShownDialog(), "errorModal");
}

TEST(ModalUITest, HidingLeavesThePromoAndGuidePanelsAsTheyWere) {
    AppTestHarness app;
    ModalUI& modal = app.Modal();
    modal.GidModal(BoolHashed("GID_VIEWED_TOGGLE"));
    // Switches the host off while the guide panel's own flag stays on, which is the state checked
    // next.
    modal.HideUI();
    // Only the next showing hides it; the host itself is hidden, so nothing is on screen.
    EXPECT_TRUE(Active(modal.gidModalObject.Get()));
    EXPECT_EQ(app.ShownDialog(), "");
    modal.ErrorModalInit("Ошибка");
    EXPECT_EQ(app.ShownDialog(), "errorModal");
    modal.HideUI();
    // The error panel, by contrast, is switched off by HideUI itself.
    EXPECT_FALSE(Active(modal.errorModalObject.Get()));
}

TEST(ModalUITest, ASecondHostRemovesItselfAndItsCanvas) {
    AppTestHarness app;
    ModalUI& first = app.Modal();
    // Builds a complete second host on its own canvas, which is the parent looked up below.
    ModalUI& second = BuildModalUI();
    platform::Object* secondCanvas = second.GetObject().Parent();
    ASSERT_NE(secondCanvas, nullptr);
    // A weak handle turns empty when the canvas is destroyed. The plain pointer must not be used
    // after the frames below.
    const platform::Weak<platform::Object> canvas(secondCanvas);
    // Gives the second host the frames it needs to find the place taken and to have its canvas
    // removed.
    app.StepFrames(2);
    EXPECT_FALSE(canvas);
    EXPECT_TRUE(ModalUI::Instance.Is(&first));
    first.ErrorModalInit("Ошибка");
    EXPECT_EQ(app.ShownDialog(), "errorModal");
}

TEST(ModalUITest, TheHostSurvivesASceneLoad) {
    AppTestHarness app;
    // The scene builds nothing, so a host found after loading can only be the one from before.
    platform::World::Instance().RegisterScene(7, [] {});
    platform::World::Instance().LoadScene(7);
    app.StepFrames(2);
    ASSERT_TRUE(ModalUI::Instance);
    // Goes through Instance to show that the registration, too, is intact after the load.
    ModalUI::Instance->ErrorModalInit("После загрузки");
    EXPECT_EQ(app.ShownDialog(), "errorModal");
}

TEST(ModalUITest, TheResultDialogsPlayTheirSoundOnlyWithTheSoundOn) {
    platform::AudioPlayer& player = platform::AudioPlayer::Instance();
    // The player is shared by the process, so whatever an earlier test left running is closed
    // before it is configured.
    player.Close();
    player.Configure({true});
    for (const bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn ? "sound on" : "sound off");
        // Each round has its own app, so the host and the audio manager start with the setting of
        // that round.
        AppTestHarness app;
        // The key stores muting, hence the negation. It is written before the audio manager is
        // created.
        BoolHashed(StoreKeys::kSoundIsMute).SetValue(!soundOn);
        AudioManager::CreateOn(platform::Object::Create("AudioManager"));
        app.StepFrames(1);
        ModalUI& modal = app.Modal();
        // Takes the effects out of the player, so each call lists the clips started since the
        // previous one.
        auto heard = [&player] {
            std::vector<std::string> clips;
            for (const auto& effect : player.TakeStartedEffects()) {
                clips.push_back(effect.clip);
            }
            return clips;
        };
        using Clips = std::vector<std::string>;
        // Discards clips started while the app was being set up, which would otherwise be counted
        // for the win dialog.
        heard();

        modal.WinModal(
            "00:42", [] {}, [] {}, 1.0f);
        EXPECT_EQ(heard(), soundOn ? Clips{"WinSound"} : Clips{});
        // The dialog's buttons click like every other.
        app.Tap(modal.winModal.backButton);
        // The list holds the click alone, so closing the dialog does not play the win sound again.
        EXPECT_EQ(heard(), soundOn ? Clips{"ButtonSound"} : Clips{});
        modal.LoseModal(
            "01:00", [] {}, [] {}, std::nullopt, 0.2f);
        EXPECT_EQ(heard(), soundOn ? Clips{"LoseSound"} : Clips{});
        modal.ErrorModalInit("Ошибка");
        EXPECT_EQ(heard(), Clips{}) << "other dialogs are silent";
    }
    // Leaves the shared player closed for the tests that follow.
    player.Close();
}
