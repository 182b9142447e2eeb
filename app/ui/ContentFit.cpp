#include "ui/ContentFit.h"

#include "platform/core/Object.h"
#include "platform/ui/ContentSizeFitter.h"

namespace ContentFit {

platform::FrameTask Refresh(platform::Weak<platform::ContentSizeFitter> block) {
    if (platform::ContentSizeFitter* fitter = block.Get()) {
        for (platform::ContentSizeFitter* inner :
             fitter->GetObject().GetComponentsInChildren<platform::ContentSizeFitter>(true)) {
            inner->SetLayoutVertical();
        }
    }
    co_await platform::WaitSeconds(0.05);
    // Switching the fit off and on makes the block measure its wrapped text afresh.
    if (platform::ContentSizeFitter* fitter = block.Get()) {
        fitter->SetVerticalFit(platform::FitMode::Unconstrained);
        fitter->SetVerticalFit(platform::FitMode::MinSize);
        fitter->SetLayoutVertical();
    }
}

}  // namespace ContentFit
