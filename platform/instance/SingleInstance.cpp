/*
 * Decides at start-up whether this process runs or hands its link to the one that holds the data
 * folder's channel, and later acts on links handed to it. Claim fills the process-wide state, and
 * the stage added by Install polls the channel from the frame loop. Each message then goes through
 * Handle, which raises the window and calls the hook. Without a channel the process still runs,
 * and its polls do nothing.
 */
#include "platform/instance/SingleInstance.h"

#include <chrono>
#include <memory>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/instance/InstanceChannel.h"
#include "platform/instance/ReturnLink.h"
#include "platform/render/AppHost.h"
#include "platform/render/Window.h"

namespace platform {

namespace {

struct InstanceState {
    std::unique_ptr<InstanceChannel> channel;
    std::function<void()> onReturnLink;
};

InstanceState& State() {
    static InstanceState state;
    return state;
}

// The owner may hold the lock a moment before it listens; give it that moment.
InstanceChannel::SendResult SendToOwner(const InstanceChannelPlace& place,
                                        const std::string& link) {
    InstanceChannel::SendResult result;
    // Twenty tries with 50 ms after each make about one second of waiting. Only NoListener is
    // retried; Failed goes back at once.
    for (int attempt = 0; attempt < 20; ++attempt) {
        result = InstanceChannel::Send(place, link);
        if (result.status != InstanceChannel::SendStatus::NoListener) {
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return result;
}

void Handle(const std::string& message) {
    if (!ReturnLink::Is(message)) {
        Log::Warning("Ignored a hand-over that is not the return link: \"" +
                     ReturnLink::Printable(message) + "\"");
        return;
    }
    if (Window* window = AppHost::GetWindow()) {
        window->Raise();
        Log::Info("Raised by the return link");
    } else {
        Log::Info("Raised by the return link (no window to bring to the front)");
    }
    // Called even when there is no window, and only for the exact link.
    if (State().onReturnLink) {
        State().onReturnLink();
    }
}

}  // namespace

SingleInstance::Start SingleInstance::Claim(const std::filesystem::path& dataDir,
                                            const std::optional<std::string>& link) {
    InstanceState& state = State();
    // Lets go of a channel from an earlier Claim first; otherwise claiming the same folder again
    // would meet this process's own lock and report HeldElsewhere.
    state.channel.reset();
    InstanceChannelPlace place = InstanceChannel::Locate(dataDir);
    InstanceChannel::OpenResult opened = InstanceChannel::Open(place);
    switch (opened.status) {
        case InstanceChannel::OpenStatus::Owned:
            state.channel = std::move(opened.channel);
            if (link) {
                Log::Info("No running instance to hand the link to; starting");
            }
            return Start::Run;
        case InstanceChannel::OpenStatus::Unavailable:
            Log::Warning("The return link cannot reach this instance: " + opened.error);
            return Start::Run;
        case InstanceChannel::OpenStatus::HeldElsewhere:
            break;
    }
    // Two instances may run on one folder; only a start that carries a link can end in HandedOver.
    if (!link) {
        Log::Info("Another instance uses this data folder; the return link goes to it");
        return Start::Run;
    }
    InstanceChannel::SendResult sent = SendToOwner(place, *link);
    if (sent.status == InstanceChannel::SendStatus::Delivered) {
        Log::Info("Handed the link to the running instance");
        return Start::HandedOver;
    }
    Log::Warning("The running instance could not be reached (" + sent.error + "); starting");
    return Start::Run;
}

void SingleInstance::Install(Engine& engine) {
    engine.AddStage(FrameStage::Poll, [] { Poll(); });
}

void SingleInstance::SetOnReturnLink(std::function<void()> hook) {
    State().onReturnLink = std::move(hook);
}

void SingleInstance::Poll() {
    InstanceState& state = State();
    if (!state.channel) {
        return;
    }
    // The messages are a separate vector, so a hook that calls Release does not disturb this loop.
    for (const std::string& message : state.channel->Poll()) {
        Handle(message);
    }
}

bool SingleInstance::Owner() {
    return State().channel != nullptr;
}

// Destroying the channel removes its files and frees the lock, so another process can claim the
// folder.
void SingleInstance::Release() {
    State().channel.reset();
}

}  // namespace platform
