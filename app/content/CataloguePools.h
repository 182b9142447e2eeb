#pragma once

// Declares the content screens' entry pools in PoolConfig: pool 0, the section entries
// ("SectionPanel"), pool 1, the lesson entries ("LessonPanel"), pool 2, the game entries
// ("GamePanel"), and pool 3, the term entries ("Termin"). Call once at start, before the
// first PoolManager::Get.
void RegisterCataloguePools();
