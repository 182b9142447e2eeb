#pragma once

#include <string>

#include "backend/GameModel.h"
#include "games/BaldaHead.h"
#include "games/BaldaUISettings.h"
#include "platform/core/Weak.h"
#include "ui/ScreenView.h"

namespace platform {
class Object;
}  // namespace platform
class BaldaGame;

// The word-grid game's screen: its header, the game, and the spacings for the screen's shape.
class BaldaUI : public ScreenView<BaldaUI> {
public:
    static constexpr const char* kTitle = "Поиск слов";

    std::string TypeName() const override { return "BaldaUI"; }

    // Builds the screen under `parent` (hidden once its controller prepares it).
    static BaldaUI& Build(platform::Object& parent);

    // Starts a run of `model` on the screen, which is shown already.
    void Init(const GameModel& model);

    platform::Weak<BaldaGame> baldaGame;
    BaldaHead baldaHead;
    BaldaUISettings baldaUISettings;

protected:
    // Leaving the screen stops the run's clock.
    void OnHidden() override;
    // A window resized during a run gets the spacings of its new shape, so the grid keeps
    // its room.
    void OnLayoutChanged() override;
};
