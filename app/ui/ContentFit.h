#pragma once

#include "platform/core/FrameTask.h"
#include "platform/core/Weak.h"

namespace platform {
class ContentSizeFitter;
}  // namespace platform

// Settling a block whose height follows wrapped text that was just shown (a field's alert,
// a dialog's answer, a result list): every fitting under the block applies its vertical
// layout, and once the text has been measured, 0.05 s later, the block's own fit is switched
// off and back to its minimum size and applied again. The task stops with its host.
namespace ContentFit {

platform::FrameTask Refresh(platform::Weak<platform::ContentSizeFitter> block);

}  // namespace ContentFit
