/*
 * Ties each kind of catalogue entry to its pool by handing PoolConfig the function that builds the
 * template, the template's name and the pool's id. The three must belong to the same kind, as
 * nothing here checks that they match.
 */
#include "content/CataloguePools.h"

#include "content/GamePanelTemplate.h"
#include "content/LessonPanelTemplate.h"
#include "content/SectionPanelTemplate.h"
#include "content/TerminTemplate.h"
#include "ui/PoolConfig.h"
#include "ui/PoolManager.h"

void RegisterCataloguePools() {
    PoolConfig::Register(PoolSetup(&BuildSectionPanelTemplate, kSectionPanelTemplateName,
                                   PoolManager::kSectionPool));
    PoolConfig::Register(
        PoolSetup(&BuildLessonPanelTemplate, kLessonPanelTemplateName, PoolManager::kLessonPool));
    PoolConfig::Register(
        PoolSetup(&BuildGamePanelTemplate, kGamePanelTemplateName, PoolManager::kGamePool));
    PoolConfig::Register(
        PoolSetup(&BuildTerminTemplate, kTerminTemplateName, PoolManager::kTerminPool));
}
