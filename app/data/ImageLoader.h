#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FrameTask.h"
#include "platform/core/Weak.h"

class ImageUrl;

// The one download queue behind every ImageUrl. It downloads in batches of at most
// Config.maxImageDownloadCount pictures, and a batch holds the next one back until its
// slowest download has completed; while nothing is queued it idles in one-second steps.
class ImageLoader : public platform::Component {
public:
    std::string TypeName() const override { return "ImageLoader"; }

    // Appends the component to the queue (it may stand there more than once).
    static void GetImage(ImageUrl& component);
    // Removes the component's first occurrence; a download already running goes on.
    static void StopImageLoad(ImageUrl& component);
    // The batch size: Config.maxImageDownloadCount, at least 1.
    static int BatchSize();

    // Downloads of the current batch that have completed, successfully or not.
    std::int32_t isOkRequstsCount = 0;
    // The components waiting for a download, in arrival order.
    static inline std::deque<platform::Weak<ImageUrl>> list;

protected:
    void OnFirstFrame() override;
    void OnShown() override;
    void OnHidden() override;

private:
    platform::FrameTask Loop();
    platform::FrameTask Download(platform::Weak<ImageUrl> component);
    void StartLoop();

    std::vector<platform::Weak<ImageUrl>> batch;
    bool loopStarted = false;
    // Hiding the loader stops its tasks; showing it again starts the loop afresh.
    bool loopStopped = false;
};
