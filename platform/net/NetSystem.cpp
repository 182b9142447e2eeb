/*
 * Registers a callback that polls the one HTTP client in every Poll stage.
 */
#include "platform/net/NetSystem.h"

#include "platform/core/Engine.h"
#include "platform/net/HttpClient.h"

namespace platform {

void NetSystem::Install(Engine& engine) {
    engine.AddStage(FrameStage::Poll, [] { HttpClient::Instance().Poll(); });
}

}  // namespace platform
