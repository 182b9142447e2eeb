/*
 * Walks the object tree depth first and turns each live object into a JSON node, taking component
 * summaries from Inspector. Destroyed objects and components are left out. Paths grow on the way
 * down, parent path plus segment, so a full ObjectPath climb is needed only for the object a
 * caller starts from.
 */
#include "platform/automation/NodeWriter.h"

#include <cmath>
#include <vector>

#include "platform/automation/Inspector.h"
#include "platform/automation/ObjectPath.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {

// Two decimals keep the answers readable; layout is not finer than that.
double Rounded(float value) {
    // For example 12.346 becomes 1234.6, rounds to 1235 and gives 12.35.
    return static_cast<double>(std::round(value * 100.0f)) / 100.0;
}

nlohmann::json RectOf(const Object& object) {
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (rect == nullptr) {
        // Converts to JSON null, so the "rect" key is present either way.
        return nullptr;
    }
    Rect r = rect->WorldRect();
    return nlohmann::json::array({Rounded(r.x), Rounded(r.y), Rounded(r.width), Rounded(r.height)});
}

// Must leave out the same objects as ObjectPath::SiblingsOf, because the index in a segment counts
// positions in this list; otherwise paths written here would differ from those of ObjectPath::Of.
std::vector<Object*> LiveChildren(const Object& object) {
    std::vector<Object*> children;
    for (const auto& child : object.Children()) {
        if (!child->IsDestroyed()) {
            children.push_back(child.get());
        }
    }
    return children;
}

}  // namespace

nlohmann::json NodeWriter::Node(const Object& object) {
    return Node(object, ObjectPath::Of(object));
}

nlohmann::json NodeWriter::Node(const Object& object, const std::string& path) {
    nlohmann::json node = nlohmann::json::object();
    node["name"] = object.Name();
    node["path"] = path;
    node["active"] = object.ActiveInHierarchy();
    node["activeSelf"] = object.ActiveSelf();
    node["rect"] = RectOf(object);
    nlohmann::json components = nlohmann::json::array();
    for (const auto& component : object.Components()) {
        if (!component->IsDestroyed()) {
            components.push_back(Inspector::Summarise(*component));
        }
    }
    node["components"] = std::move(components);
    nlohmann::json children = nlohmann::json::array();
    // Gathered once for all the children, since SegmentOf needs the full sibling list to number
    // namesakes. Children A, B and A get the segments "A", "B" and "A[1]".
    auto live = LiveChildren(object);
    for (Object* child : live) {
        children.push_back(Node(*child, path + "/" + ObjectPath::SegmentOf(*child, live)));
    }
    node["children"] = std::move(children);
    return node;
}

nlohmann::json NodeWriter::WorldTree() {
    std::vector<Object*> roots;
    for (Object* root : World::Instance().Roots()) {
        if (!root->IsDestroyed()) {
            roots.push_back(root);
        }
    }
    // Stands for no real object but carries the same keys as other nodes, so a reader can treat
    // the whole tree alike.
    nlohmann::json tree = {{"name", ""},      {"path", ""},
                           {"active", true},  {"activeSelf", true},
                           {"rect", nullptr}, {"components", nlohmann::json::array()}};
    nlohmann::json children = nlohmann::json::array();
    for (Object* root : roots) {
        // A root's path is its bare segment; joining it to the empty path above would put a slash
        // in front.
        children.push_back(Node(*root, ObjectPath::SegmentOf(*root, roots)));
    }
    tree["children"] = std::move(children);
    return tree;
}

}  // namespace platform
