#include "content/VideoPlayerController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "content/CircleFillHandler.h"
#include "data/ImageUrl.h"
#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/media/VideoPlayer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/AudioManager.h"
#include "ui/BackKey.h"

platform::Weak<VideoPlayerController> VideoPlayerController::mainInstance;

namespace {

// The player shown full screen now; it holds the Back key, which takes it out of full screen.
platform::Weak<VideoPlayerController>& FullScreenPlayer() {
    static platform::Weak<VideoPlayerController> player;
    return player;
}

// One sweep of the loading ring, in seconds.
constexpr double kRingSweepSeconds = 1.2;

// Whole minutes and the seconds left over, of whole seconds (a negative or unknown time is 0).
std::pair<long long, long long> MinutesAndSeconds(double seconds) {
    const long long whole =
        std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(std::min(seconds, 1e12)) : 0;
    const long long minutes = whole / 60;
    return {minutes, whole - 60 * minutes};
}

bool SoundIsOn() {
    const AudioManager* audio = AudioManager::Instance.Get();
    return audio == nullptr || !audio->SoundIsMute().Value();
}

void SetSprite(const platform::Weak<platform::Image>& image,
               const std::shared_ptr<platform::Sprite>& sprite) {
    if (platform::Image* target = image.Get()) {
        target->sprite = sprite;
    }
}

// The object of the outermost canvas above `object`: what a full-screen player covers.
platform::Object* TopCanvasObject(platform::Object& object) {
    platform::Object* top = nullptr;
    for (platform::Object* o = object.Parent(); o != nullptr; o = o->Parent()) {
        if (o->GetComponent<platform::Canvas>() != nullptr) {
            top = o;
        }
    }
    return top;
}

}  // namespace

std::string VideoPlayerController::TimeText(double time, double length) {
    const auto [timeMinutes, timeSeconds] = MinutesAndSeconds(time);
    const auto [lengthMinutes, lengthSeconds] = MinutesAndSeconds(length);
    char text[96];
    std::snprintf(text, sizeof text, "%lld:%02lld/%lld:%02lld", timeMinutes, timeSeconds,
                  lengthMinutes, lengthSeconds);
    return text;
}

bool VideoPlayerController::AnyFullScreen() {
    return FullScreenPlayer().Get() != nullptr;
}

VideoPlayerController::ScreenMode VideoPlayerController::Mode() const {
    return screenMode ? screenMode->Value() : ScreenMode::Windowed;
}

void VideoPlayerController::OnCreated() {
    // The screens leave the Back key to a full-screen player.
    BackKey::SetHeldByOverlay(&VideoPlayerController::AnyFullScreen);
    platform::Object& self = GetObject();
    if (main) {
        mainInstance = this;
        childs.clear();
        for (const auto& child : self.Children()) {
            childs.emplace_back(*child);
        }
        for (const auto& child : childs) {
            child->SetActive(false);
        }
        if (!canvas) {
            canvas = self.Parent();
        }
        return;
    }
    if (!startParent) {
        startParent = self.Parent();
    }
    if (!canvas) {
        canvas = TopCanvasObject(self);
    }
}

void VideoPlayerController::OnFirstFrame() {
    if (!holdsMusic) {
        musicPrevState = SoundIsOn();
    }
}

void VideoPlayerController::Init(const std::string& videoLink, bool mainPlayer) {
    platform::VideoPlayer* video = player.Get();
    if (video == nullptr) {
        return;
    }
    video->SetUrl(videoLink);
    if (mainPlayer) {
        ShowPlaying(true);
        video->Play();
    } else {
        // A new link stands still until it is played, and gives back what the last one took.
        ShowPlaying(false);
        GiveMusicBack();
    }

    // Dropping the last Init's property drops its subscription with it.
    screenMode = std::make_unique<EventProperty<ScreenMode>>();
    // The picture is drawn at the screen's size turned sideways, as it shows full screen.
    const int width = platform::Screen::Width();
    const int height = platform::Screen::Height();
    video->SetTargetSize(std::max(width, height), std::min(width, height));

    platform::Weak<VideoPlayerController> weak(*this);
    if (mainPlayer) {
        TakeMusic();
        screenMode->AddOnPropertyChange([weak](const ScreenMode& mode) {
            if (VideoPlayerController* self = weak.Get()) {
                self->ChangeMainScreenMode(mode);
            }
        });
        startParent = nullptr;
        screenMode->SetValue(ScreenMode::FullScreen);
    } else {
        screenMode->AddOnPropertyChange([weak](const ScreenMode& mode) {
            if (VideoPlayerController* self = weak.Get()) {
                self->ChangeScreenMode(mode);
            }
        });
        // Loaded again while full screen (never from the lesson's own screen), the player's
        // place is still the one it came from.
        if (!fullScreen) {
            startParent = GetObject().Parent();
        }
        screenMode->SetValue(ScreenMode::Windowed);
        // A lesson without a video shows no player at all, rather than one that cannot play.
        if (platform::Object* place = startParent.Get()) {
            place->SetActive(!videoLink.empty());
        }
    }
}

void VideoPlayerController::ChangeScreenMode(ScreenMode mode) {
    const bool full = mode == ScreenMode::FullScreen;
    platform::Object* parent = full ? canvas.Get() : startParent.Get();
    platform::Object& self = GetObject();
    if (parent != nullptr && self.Parent() != parent) {
        self.SetParent(parent);
    }
    if (auto* rect = self.GetComponent<platform::RectTransform>()) {
        rect->SetLocalScale({1, 1});
        rect->SetStretch();
    }
    // Rounded in the lesson's column; over the whole screen it takes every tap, so nothing
    // of the lesson under it reacts.
    const float radius = full ? 0 : windowedRadius;
    if (platform::Image* back = backdrop.Get()) {
        back->cornerRadius = radius;
        back->raycastTarget = full;
    }
    if (platform::RawImage* image = picture.Get()) {
        image->cornerRadius = radius;
    }
    SetFullScreen(full);
    platform::Screen::SetOrientation(full ? platform::ScreenOrientation::LandscapeLeft
                                          : platform::ScreenOrientation::Portrait);
}

void VideoPlayerController::ChangeMainScreenMode(ScreenMode mode) {
    if (mode == ScreenMode::FullScreen) {
        platform::Screen::SetOrientation(platform::ScreenOrientation::LandscapeLeft);
        for (const auto& child : childs) {
            if (platform::Object* object = child.Get()) {
                object->SetActive(true);
            }
        }
        SetFullScreen(true);
        ShowPlaying(true);
        if (platform::VideoPlayer* video = player.Get()) {
            video->Play();
        }
        return;
    }
    platform::Screen::SetOrientation(platform::ScreenOrientation::Portrait);
    SetFullScreen(false);
    Stop();
    for (const auto& child : childs) {
        if (platform::Object* object = child.Get()) {
            object->SetActive(false);
        }
    }
}

void VideoPlayerController::SetFullScreen(bool on) {
    fullScreen = on;
    SetSprite(screenButton, on ? exitFullScreenSprite : enterFullScreenSprite);
    platform::Weak<VideoPlayerController>& holder = FullScreenPlayer();
    if (on) {
        holder = this;
    } else if (holder.Get() == this) {
        holder = nullptr;
    }
}

void VideoPlayerController::ShowPoster(const std::string& url) {
    if (ImageUrl* picture = poster.Get()) {
        picture->ShowUrl(url);
    }
}

void VideoPlayerController::HANDLER_Screen() {
    if (!screenMode) {
        return;
    }
    screenMode->SetValue(screenMode->Value() == ScreenMode::FullScreen ? ScreenMode::Windowed
                                                                       : ScreenMode::FullScreen);
}

void VideoPlayerController::HANDLER_Play() {
    platform::VideoPlayer* video = player.Get();
    if (video == nullptr || video->Url().empty()) {
        return;
    }
    if (video->IsPlaying()) {
        if (!main) {
            GiveMusicBack();
        }
        ShowPlaying(false);
        video->Pause();
        return;
    }
    // The main player switched the music off when it opened.
    if (!main) {
        TakeMusic();
    }
    ShowPlaying(true);
    video->Play();
}

void VideoPlayerController::HANDLER_Mute() {
    platform::VideoPlayer* video = player.Get();
    if (video == nullptr) {
        return;
    }
    if (video->Volume() > 0) {
        SetSprite(muteButton, muteSprite);
        video->SetVolume(0);
    } else {
        SetSprite(muteButton, unMuteSprite);
        video->SetVolume(1);
    }
}

void VideoPlayerController::HANDLER_Scroll() {
    platform::VideoPlayer* video = player.Get();
    const platform::Slider* bar = slider.Get();
    if (video == nullptr || bar == nullptr) {
        return;
    }
    const double frame =
        static_cast<double>(bar->Value()) * static_cast<double>(video->FrameCount());
    video->SeekToFrame(static_cast<std::int64_t>(frame));
}

void VideoPlayerController::Stop() {
    if (!main && fullScreen && screenMode) {
        screenMode->SetValue(ScreenMode::Windowed);
    }
    ShowPlaying(false);
    if (platform::VideoPlayer* video = player.Get()) {
        video->Stop();
        video->ReleaseTarget();
    }
    GiveMusicBack();
}

void VideoPlayerController::ShowPlaying(bool playing) {
    showsPlaying = playing;
    SetSprite(playButton, playing ? pauseSprite : playSprite);
}

// The music's state is saved only when this player takes it, and written back only if this
// player took it: a stop or a pause never overwrites a choice the user made meanwhile in the
// settings, and a second start never saves "off" as the state to come back to.
void VideoPlayerController::TakeMusic() {
    if (!holdsMusic) {
        musicPrevState = SoundIsOn();
    }
    holdsMusic = true;
    if (AudioManager* audio = AudioManager::Instance.Get()) {
        audio->SetVolume(false);
    }
}

void VideoPlayerController::GiveMusicBack() {
    if (!holdsMusic) {
        return;
    }
    holdsMusic = false;
    if (AudioManager* audio = AudioManager::Instance.Get()) {
        audio->SetVolume(musicPrevState);
    }
}

void VideoPlayerController::OnFrame() {
    platform::VideoPlayer* video = player.Get();
    if (video == nullptr || (main && !fullScreen)) {
        return;
    }
    if (fullScreen && FullScreenPlayer().Get() == this && BackKey::PressedForOverlay()) {
        platform::Input::Instance().ConsumeBackKey();
        HANDLER_Screen();
        if (main) {
            return;
        }
    }

    if (platform::Text* label = time.Get()) {
        label->SetText(TimeText(video->Time(), video->Length()));
    }
    if (platform::Slider* bar = slider.Get()) {
        const std::int64_t frames = video->FrameCount();
        bar->SetValueWithoutNotify(frames > 0
                                       ? static_cast<float>(static_cast<double>(video->Frame()) /
                                                            static_cast<double>(frames))
                                       : 0.0f);
    }
    // The video stopped by itself (its end, or a link that failed): the play icon again, and
    // the lesson's player gives the music back as a pause would.
    if (showsPlaying && !video->IsPlaying()) {
        ShowPlaying(false);
        if (!main) {
            GiveMusicBack();
        }
    }
    if (platform::RawImage* image = picture.Get()) {
        // No frame yet: the backdrop shows rather than an empty picture's placeholder.
        image->GetObject().SetActive(video->Target() != nullptr);
    }
    UpdateLoadingRing();
}

void VideoPlayerController::UpdateLoadingRing() {
    CircleFillHandler* ring = loadingRing.Get();
    const platform::VideoPlayer* video = player.Get();
    if (ring == nullptr || video == nullptr) {
        return;
    }
    const bool buffering = video->IsBuffering();
    ring->GetObject().SetActive(buffering);
    if (buffering) {
        const double sweep = std::fmod(platform::Time::UnscaledNow(), kRingSweepSeconds);
        ring->fillValue = static_cast<float>(sweep / kRingSweepSeconds * 100);
    }
}

void VideoPlayerController::OnHidden() {
    // The scene goes (or the lesson with its player): nothing stays taken.
    if (FullScreenPlayer().Get() == this) {
        FullScreenPlayer() = nullptr;
        platform::Screen::SetOrientation(platform::ScreenOrientation::Portrait);
    }
    fullScreen = false;
    ShowPlaying(false);
    GiveMusicBack();
}
