#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace platform {

class Object;

// Objects as the automation protocol shows them: name, path, active, activeSelf, rect
// ([x, y, w, h] in canvas units from the top left; null without a rect transform),
// component summaries and children.
class NodeWriter {
public:
    static nlohmann::json Node(const Object& object);
    // The whole live tree under an unnamed node (path "") whose children are the world's
    // roots: the surviving objects first, then the current scene's.
    static nlohmann::json WorldTree();

private:
    static nlohmann::json Node(const Object& object, const std::string& path);
};

}  // namespace platform
