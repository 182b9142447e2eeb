#include "profile/BalanceOpening.h"

#include "platform/core/Log.h"

void OpenBalanceScreen() {
    platform::Log::Info("Balance screen requested (not built yet)");
}
