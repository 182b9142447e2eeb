#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Weak.h"
#include "ui/EventProperty.h"

namespace platform {
class Button;
class Image;
class Object;
class RawImage;
class Slider;
class Sprite;
class Text;
class VideoPlayer;
}  // namespace platform
class CircleFillHandler;
class ImageUrl;

// Plays a lesson's or a section's video with play/pause, mute, a seek slider and a time
// label, windowed or full screen (the screen turned to landscape). The main player is a
// full-screen overlay of the main scene for the section videos, closed until a video is
// played and closed again when it leaves full screen; an embedded player sits in the
// lesson's layout and can be enlarged to full screen and back. While a video plays the
// background music is off; the player gives it back as it found it.
class VideoPlayerController : public platform::Component {
public:
    enum class ScreenMode { FullScreen = 0, Windowed = 1 };

    // The main player, registered when it is created.
    static platform::Weak<VideoPlayerController> mainInstance;

    std::string TypeName() const override { return "VideoPlayerController"; }

    // The main player: the object "MainVideoPlayer" over the whole of `canvas`, closed.
    static VideoPlayerController& BuildMain(platform::Object& canvas);
    // An embedded player: the object `name` filling `place`, which it returns to whenever it
    // leaves full screen; in full screen it covers the top-level canvas above `place`.
    static VideoPlayerController& BuildEmbedded(platform::Object& place, const std::string& name);

    // Loads `videoLink`: the main player opens full screen and plays at once, the embedded
    // one loads windowed and plays on its play button.
    void Init(const std::string& videoLink, bool mainPlayer);
    // Stops playback, frees the picture and gives the music back. An embedded player in full
    // screen goes back to its place first, so a screen that hides leaves no video over the
    // others and no turned window.
    void Stop();

    // The picture an embedded player shows until its video has a frame (the lesson's logo).
    void ShowPoster(const std::string& url);

    void HANDLER_Play();
    void HANDLER_Mute();
    void HANDLER_Screen();
    // The user moved the slider.
    void HANDLER_Scroll();

    // «m:ss/m:ss»: whole minutes unpadded, seconds as two digits.
    static std::string TimeText(double time, double length);
    // Whether some player is full screen now (it holds the Back key then).
    static bool AnyFullScreen();
    // The mode of the last Init; windowed before any.
    ScreenMode Mode() const;
    // Whether this player has switched the music off and will give it back.
    bool HoldsMusic() const { return holdsMusic; }

    bool main = false;
    // The main player's direct children (the whole overlay), hidden while it is closed.
    std::vector<platform::Weak<platform::Object>> childs;
    platform::Weak<platform::VideoPlayer> player;
    platform::Weak<platform::Text> time;
    platform::Weak<platform::Slider> slider;
    // The top-level container a player covers in full screen.
    platform::Weak<platform::Object> canvas;
    platform::Weak<platform::Image> playButton;
    std::shared_ptr<platform::Sprite> pauseSprite;
    std::shared_ptr<platform::Sprite> playSprite;
    platform::Weak<platform::Image> muteButton;
    std::shared_ptr<platform::Sprite> muteSprite;
    std::shared_ptr<platform::Sprite> unMuteSprite;
    // The embedded player's place in the layout.
    platform::Weak<platform::Object> startParent;
    // New for each Init; its change applies the mode.
    std::unique_ptr<EventProperty<ScreenMode>> screenMode;
    // Whether the music was on before the video took it over.
    bool musicPrevState = false;

    // The layout's parts beyond the controls: the full-screen button's picture and its two
    // looks, the video's picture and backdrop (rounded in the lesson, square full screen),
    // the embedded player's poster, and the ring shown while the video buffers.
    platform::Weak<platform::Image> screenButton;
    std::shared_ptr<platform::Sprite> enterFullScreenSprite;
    std::shared_ptr<platform::Sprite> exitFullScreenSprite;
    platform::Weak<platform::RawImage> picture;
    platform::Weak<platform::Image> backdrop;
    platform::Weak<ImageUrl> poster;
    platform::Weak<CircleFillHandler> loadingRing;
    float windowedRadius = 0;

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnHidden() override;

private:
    void ChangeScreenMode(ScreenMode mode);
    void ChangeMainScreenMode(ScreenMode mode);
    void ShowPlaying(bool playing);
    void TakeMusic();
    void GiveMusicBack();
    void UpdateLoadingRing();
    void SetFullScreen(bool on);

    // The play button shows the pause icon: the player was told to play.
    bool showsPlaying = false;
    bool holdsMusic = false;
    bool fullScreen = false;
};
