/*
 * Drains a static queue of picture components with one looping coroutine. Loop moves live entries
 * into a batch, starts a Download task for each and waits until isOkRequstsCount reaches the batch
 * size. Each path through Download must therefore raise that counter exactly once, or the loop
 * would never move on.
 */
#include "data/ImageLoader.h"

#include <algorithm>
#include <string>

#include "backend/Config.h"
#include "data/ImageUrl.h"
#include "platform/core/Log.h"
#include "platform/net/ResponseCache.h"
#include "platform/render/TextureDownload.h"

void ImageLoader::GetImage(ImageUrl& component) {
    list.emplace_back(&component);
}

void ImageLoader::StopImageLoad(ImageUrl& component) {
    auto it = std::find_if(list.begin(), list.end(),
                           [&component](const auto& queued) { return queued.Is(&component); });
    if (it != list.end()) {
        list.erase(it);
    }
}

int ImageLoader::BatchSize() {
    // With a setting of 0 the loop would take nothing from the queue and make no progress, hence
    // the floor of 1.
    return std::max(1, Config::Instance().maxImageDownloadCount);
}

void ImageLoader::OnFirstFrame() {
    StartLoop();
}

void ImageLoader::OnShown() {
    if (loopStopped) {
        StartLoop();
    }
}

void ImageLoader::OnHidden() {
    // Hiding before the first frame leaves loopStopped false, so OnShown does not start a loop in
    // addition to the one from OnFirstFrame.
    if (loopStarted) {
        loopStopped = true;
    }
}

void ImageLoader::StartLoop() {
    loopStarted = true;
    loopStopped = false;
    batch.clear();
    // Tasks stopped by hiding may have left a half-finished count, which must not be credited to
    // the new loop's batch.
    isOkRequstsCount = 0;
    StartTask(Loop());
}

platform::FrameTask ImageLoader::Loop() {
    while (true) {
        if (list.empty()) {
            co_await platform::WaitSeconds(1);
            continue;
        }
        isOkRequstsCount = 0;
        batch.clear();
        const auto size = static_cast<std::size_t>(BatchSize());
        while (batch.size() < size && !list.empty()) {
            platform::Weak<ImageUrl> next = list.front();
            list.pop_front();
            // A component destroyed while it waited takes no place in the batch.
            if (next) {
                batch.push_back(next);
            }
        }
        for (const auto& component : batch) {
            StartTask(Download(component));
        }
        // Counts the live entries only. If each one taken had been destroyed, this is 0 and the
        // wait is met without a download.
        const auto expected = static_cast<std::int32_t>(batch.size());
        co_await platform::WaitUntil([this, expected] { return isOkRequstsCount >= expected; });
        batch.clear();
    }
}

platform::FrameTask ImageLoader::Download(platform::Weak<ImageUrl> component) {
    ImageUrl* target = component.Get();
    if (target == nullptr) {
        // Counted although nothing is downloaded, because Loop includes this entry in the number
        // it waits for.
        ++isOkRequstsCount;
        co_return;
    }
    // Read now, not when queued: a URL changed while waiting is the one downloaded.
    const std::string url = target->url.Value();
    // Public pictures: no authorization header.
    platform::TextureDownload download(url);
    download.Request().CacheIn(platform::ResponseCache::Pictures());
    co_await download.Send();
    // Raised before the result is examined, so a failed download releases the batch as well.
    ++isOkRequstsCount;
    const platform::RequestResult result = download.Request().Result();
    if (result == platform::RequestResult::Success) {
        // Looked up again because the component may have been destroyed while the download was
        // suspended.
        if (ImageUrl* done = component.Get()) {
            done->SetImage(download.GetTexture());
        }
        co_return;
    }
    // A body that did not decode is a failure as well: nothing is shown, and Loaded stays.
    platform::Log::Error(download.Request().Error() + "Url: " + url);
}
