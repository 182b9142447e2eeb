#pragma once

// Declares pool 4, the coin bundle entries ("BundlePanel"), in PoolConfig. Call once at
// start, before the first PoolManager::Get.
void RegisterBundlePool();
