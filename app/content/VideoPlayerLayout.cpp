/*
 * Builds a video player's object tree in code and connects it to its controller. Both entry points
 * go through one shared builder, which creates the object inactive, adds the player and the
 * controller, and then adds the backdrop, picture, loading ring and control strip, storing a
 * reference to each part in the controller. The entry point then sets what differs between the
 * main and the embedded player and activates the object as its last step. A setting that the
 * controller's creation hook relies on must therefore be made before that activation.
 */
#include "content/CatalogueLook.h"
#include "content/CircleFillHandler.h"
#include "content/VideoPlayerController.h"
#include "data/ImageUrl.h"
#include "platform/core/Object.h"
#include "platform/media/VideoPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "ui/Bind.h"
#include "ui/ButtonSoundTrigger.h"
#include "ui/Parts.h"
#include "ui/Theme.h"

using platform::Object;

namespace {

// The strip is laid out by hand from these sizes, and the slider's insets are sums of them, so
// changing one moves the neighbouring controls too.
constexpr float kBarHeight = 44;
constexpr float kButtonSize = 36;
constexpr float kEdge = 6;
constexpr float kTimeWidth = 88;
// The ring's disc takes half of this, 28, as its corner radius, which rounds the square into a
// circle.
constexpr float kRingSize = 56;

std::shared_ptr<platform::Sprite> Picture(const std::string& name) {
    return platform::Sprite::Load("Images/" + name);
}

// A control of the strip: its picture takes the taps, and it clicks like every button.
platform::Image& ControlButton(Object& bar, const std::string& name, const std::string& sprite,
                               VideoPlayerController& controller,
                               void (VideoPlayerController::*handler)()) {
    platform::Image& icon = Parts::Icon(bar, name, sprite, Theme::kWhite);
    icon.raycastTarget = true;
    auto& button = icon.GetObject().AddComponent<platform::Button>();
    button.targetGraphic = platform::Weak<platform::Graphic>(&icon);
    // The handler comes in as a member pointer, so one helper serves the play, full-screen and
    // mute buttons.
    Bind(button.onClick, controller, handler);
    icon.GetObject().AddComponent<ButtonSoundTrigger>();
    return icon;
}

// The ring the player shows while its video buffers: a disc with a track, the fill, the
// edge's sheen and the knob at the fill's end.
CircleFillHandler& LoadingRing(Object& player) {
    Object& ring = Parts::Node(player, "loadingRing");
    auto& rect = Parts::Rect(ring);
    rect.SetFixed({0.5f, 0.5f}, {0, 0}, {kRingSize, kRingSize});
    rect.SetPivot({0.5f, 0.5f});
    auto& handler = ring.AddComponent<CircleFillHandler>();
    // A dark disc, so the ring reads over a light poster too.
    Parts::Panel(ring, "ringDisc", Theme::kVideoControls, kRingSize / 2);
    Parts::Icon(ring, "ringTrack", "ring", Theme::kRingTrack);
    platform::Image& fill = Parts::Icon(ring, "circleFillImage", "ring", Theme::kPrimary);
    fill.radialFill = true;
    // The fill is drawn as an arc and starts empty; the handler moves it together with the knob
    // through the references set below.
    fill.fillAmount = 0;
    handler.circleFillImage = &fill;
    handler.handlerEdgeImage = &Parts::Rect(Parts::Icon(ring, "handlerEdgeImage", "ring_sheen"));
    handler.fillHandler =
        &Parts::Rect(Parts::Icon(ring, "fillHandler", "ring_knob", Theme::kPrimary));
    // Hidden until the controller finds the video buffering.
    ring.SetActive(false);
    return handler;
}

// The strip along the bottom: play, the time, the slider, mute and full screen.
void Controls(Object& player, VideoPlayerController& controller) {
    Object& bar = Parts::Panel(player, "controls", Theme::kVideoControls);
    auto& barRect = Parts::Rect(bar);
    // Here y = 1 is the bottom edge: both anchors and the pivot sit there, so the strip grows
    // upwards from it. The zero width delta keeps it as wide as the player.
    barRect.SetAnchorMin({0, 1});
    barRect.SetAnchorMax({1, 1});
    barRect.SetPivot({0.5f, 1});
    barRect.SetAnchoredPosition({0, 0});
    barRect.SetSizeDelta({0, kBarHeight});

    platform::Image& play = ControlButton(bar, "playButton", "video_play", controller,
                                          &VideoPlayerController::HANDLER_Play);
    Parts::Rect(play).SetFixed({0, 0.5f}, {kEdge, 0}, {kButtonSize, kButtonSize});
    controller.playButton = &play;

    // Starts as 0:00/0:00, in the same format the running label uses.
    platform::Text& time = Parts::Label(bar, "time", VideoPlayerController::TimeText(0, 0),
                                        {13, Theme::kWhite, platform::TextAlignment::MiddleCenter});
    // Keeps a longer time on one line instead of breaking it within the fixed width.
    time.SetWrap(false);
    Parts::Rect(time).SetFixed({0, 0.5f}, {kEdge + kButtonSize, 0}, {kTimeWidth, kBarHeight});
    controller.time = &time;

    platform::Image& screen = ControlButton(bar, "screenButton", "video_fullscreen", controller,
                                            &VideoPlayerController::HANDLER_Screen);
    Parts::Rect(screen).SetFixed({1, 0.5f}, {-kEdge, 0}, {kButtonSize, kButtonSize});
    controller.screenButton = &screen;

    platform::Image& mute = ControlButton(bar, "muteButton", "video_unmute", controller,
                                          &VideoPlayerController::HANDLER_Mute);
    // Offset -6 - 36 - 4 = -46 against -6 for the full-screen button: one button width plus a gap
    // of 4.
    Parts::Rect(mute).SetFixed({1, 0.5f}, {-kEdge - kButtonSize - 4, 0},
                               {kButtonSize, kButtonSize});
    controller.muteButton = &mute;

    platform::Slider& slider = platform::UiFactory::ProgressSlider(bar, "slider");
    // The left inset is 6 + 36 + 88 = 130, past the play button and the time; the right one is 6 +
    // 72 + 16 = 94, past the two buttons and their gaps. The slider takes whatever width remains.
    Parts::Rect(slider).SetStretch({.left = kEdge + kButtonSize + kTimeWidth,
                                    .right = kEdge + 2 * kButtonSize + 16,
                                    .top = 6,
                                    .bottom = 6});
    Bind(slider.onValueChanged, controller, &VideoPlayerController::HANDLER_Scroll);
    controller.slider = &slider;
}

// The player's object over the whole of `parent`: the player, its backdrop and picture, the
// ring and the controls.
VideoPlayerController& BuildPlayer(Object& parent, const std::string& name, bool main) {
    Object& object = Parts::Node(parent, name);
    // Built inactive: the controller's creation sees its whole overlay and its settings.
    object.SetActive(false);
    // The player first, so each frame the controller reads what the player took in.
    auto& video = object.AddComponent<platform::VideoPlayer>();
    auto& controller = object.AddComponent<VideoPlayerController>();
    controller.main = main;
    controller.player = &video;
    controller.pauseSprite = Picture("video_pause");
    controller.playSprite = Picture("video_play");
    controller.muteSprite = Picture("video_mute");
    controller.unMuteSprite = Picture("video_unmute");
    controller.enterFullScreenSprite = Picture("video_fullscreen");
    controller.exitFullScreenSprite = Picture("video_fullscreen_exit");

    Object& backdrop = Parts::Panel(object, "backdrop", Theme::kVideoBackdrop);
    controller.backdrop = backdrop.GetComponent<platform::Image>();
    if (!main) {
        // Only the embedded player gets a poster; for the main one this reference stays empty, so
        // code using it must allow for null.
        controller.poster = &CatalogueLook::Picture(object, "poster", Theme::kCardRadius);
    }

    platform::RawImage& picture = Parts::Picture(object, "video", 0);
    picture.cover = true;
    // Inactive until there is a frame to show, so that the poster or the backdrop is seen
    // meanwhile.
    picture.GetObject().SetActive(false);
    video.targetImage = &picture;
    controller.picture = &picture;

    // The ring and the controls are added after the picture, so they lie over the video.
    controller.loadingRing = &LoadingRing(object);
    Controls(object, controller);
    return controller;
}

// Must come after all the wiring, because activation lets the controller's creation hook run.
void Activate(VideoPlayerController& controller) {
    controller.GetObject().SetActive(true);
}

}  // namespace

VideoPlayerController& VideoPlayerController::BuildMain(Object& canvas) {
    VideoPlayerController& controller = BuildPlayer(canvas, "MainVideoPlayer", true);
    // Over the screens it takes every tap, so nothing under the video reacts.
    if (platform::Image* back = controller.backdrop.Get()) {
        back->raycastTarget = true;
    }
    // The main player covers this canvas from the start; the embedded build leaves the field
    // unset.
    controller.canvas = &canvas;
    // The shared builder gave the button the enter icon, but the main player opens straight in
    // full screen, where the button leaves it.
    controller.screenButton->sprite = controller.exitFullScreenSprite;
    Activate(controller);
    return controller;
}

VideoPlayerController& VideoPlayerController::BuildEmbedded(Object& place,
                                                            const std::string& name) {
    VideoPlayerController& controller = BuildPlayer(place, name, false);
    // Kept apart from the images' own radius, since full screen makes them square and the return
    // to the layout needs the old value.
    controller.windowedRadius = Theme::kCardRadius;
    controller.startParent = &place;
    if (platform::Image* back = controller.backdrop.Get()) {
        // The shared builder makes the backdrop and picture square; rounding both like the poster
        // keeps the corners matched when the video replaces it.
        back->cornerRadius = Theme::kCardRadius;
    }
    if (platform::RawImage* image = controller.picture.Get()) {
        image->cornerRadius = Theme::kCardRadius;
    }
    Activate(controller);
    return controller;
}
