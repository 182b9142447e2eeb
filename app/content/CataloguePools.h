#pragma once

// Declares the catalogue's entry pools in PoolConfig: pool 0, the section entries
// ("SectionPanel"), and pool 1, the lesson entries ("LessonPanel"). Call once at start,
// before the first PoolManager::Get.
void RegisterCataloguePools();
