/*
 * Registers the bundle cards in PoolConfig, with BundlePanel::Build as their template maker.
 */
#include "balance/BundlePool.h"

#include "balance/BundlePanel.h"
#include "ui/PoolConfig.h"
#include "ui/PoolManager.h"

void RegisterBundlePool() {
    PoolConfig::Register(
        PoolSetup(&BundlePanel::Build, BundlePanel::kTemplateName, PoolManager::kBundlePool));
}
