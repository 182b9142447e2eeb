#pragma once

#include "platform/core/Weak.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Text.h"

// The controls of the dialog shown after a lost game.
struct LoseModal {
    platform::Weak<platform::Button> backButton;
    platform::Weak<platform::Button> retryButton;
    platform::Weak<platform::Text> timeText;
    platform::Weak<platform::Text> percentText;
    platform::Weak<platform::Text> correctAnswerText;
    // The fittings of the answer text and of the dialog's card.
    platform::Weak<platform::ContentSizeFitter> correctAnswerTextFitter;
    platform::Weak<platform::ContentSizeFitter> containerFitter;
    // The fitting of the correct-answer block; its object is the block shown and hidden.
    platform::Weak<platform::ContentSizeFitter> containerCorrectAnswer;
};
