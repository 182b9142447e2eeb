#pragma once

#include <memory>

namespace platform {
class Object;
}

inline constexpr const char* kSectionPanelTemplateName = "SectionPanel";
inline constexpr int kSectionPanelListHeight = 96;

// The section entry of pool 0: a detached tree whose root carries the PoolObject and the
// ViewChangable, with a list look (`listView`, a full-width row card) and a grid look
// (`gridView`, a two-column card), each with its own SectionPanel. The caller owns it until
// it hands it to the tree.
std::shared_ptr<platform::Object> BuildSectionPanelTemplate();
