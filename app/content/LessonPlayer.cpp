/*
 * Stores the lesson's link and passes the poster's URL to the picture, or drops it without one.
 */
#include "content/LessonPlayer.h"

#include "data/ImageUrl.h"

void LessonPlayer::Init(const std::string& link, bool /*mainPlayer*/) {
    videoLink = link;
}

void LessonPlayer::HANDLER_Play() {}

void LessonPlayer::Stop() {}

void LessonPlayer::ShowPoster(const std::string& url) {
    if (ImageUrl* picture = poster.Get()) {
        picture->ShowUrl(url);
    }
}
