/*
 * Turns a JSON target into a live object of the scene tree. Resolve checks the whole target first,
 * resolves a nested `within` into a scope, then runs one search among that scope's descendants or
 * the whole world. The name and text searches share a depth-first walk, while the path search goes
 * down one level per segment. Nothing is kept between calls, so each search sees the tree as it
 * stands.
 */
#include "platform/automation/TargetResolver.h"

#include <functional>

#include "platform/automation/ObjectPath.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/text/Json.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {

// Validate lets through exactly one of these. A new kind also needs its own branch in Resolve,
// whose last `else` takes whatever is left as "text".
constexpr const char* kKinds[] = {"path", "name", "text"};

// Depth first, parent before children; stops as soon as `visit` returns true.
bool VisitDepthFirst(Object& object, const std::function<bool(Object&)>& visit) {
    // Returning here also skips the children, so nothing below a destroyed object is found.
    if (object.IsDestroyed()) {
        return false;
    }
    if (visit(object)) {
        return true;
    }
    for (const auto& child : object.Children()) {
        if (VisitDepthFirst(*child, visit)) {
            return true;
        }
    }
    return false;
}

Object* FindFirst(const std::vector<Object*>& starts, const std::function<bool(Object&)>& match) {
    Object* found = nullptr;
    for (Object* start : starts) {
        bool stop = VisitDepthFirst(*start, [&](Object& o) {
            if (match(o)) {
                found = &o;
                return true;
            }
            return false;
        });
        // Without this, a match under a later start would overwrite the first one.
        if (stop) {
            break;
        }
    }
    return found;
}

}  // namespace

std::string TargetResolver::Describe(const nlohmann::json& target) {
    return Json::Dump(target);
}

std::optional<std::string> TargetResolver::Validate(const nlohmann::json& target) {
    if (!target.is_object()) {
        return "a target is an object with \"path\", \"name\" or \"text\"";
    }
    int kinds = 0;
    for (const char* kind : kKinds) {
        if (target.contains(kind)) {
            ++kinds;
            if (!target[kind].is_string()) {
                return std::string("the target's \"") + kind + "\" must be a string";
            }
        }
    }
    // {} counts 0 and {"name": "A", "text": "B"} counts 2; both fail, so the order of the branches
    // in Resolve never decides between kinds.
    if (kinds != 1) {
        return "a target has exactly one of \"path\", \"name\" or \"text\"";
    }
    // Parse also gives none for an empty path, so {"path": ""} ends here too.
    if (target.contains("path") && !ObjectPath::Parse(target["path"].get<std::string>())) {
        return "the target's path has an empty segment";
    }
    if (target.contains("within")) {
        if (auto error = Validate(target["within"])) {
            // Each level adds its prefix: a fault two levels down reads "within: within: ...".
            return "within: " + *error;
        }
    }
    return std::nullopt;
}

TargetResolver::Resolution TargetResolver::Resolve(const nlohmann::json& target) {
    if (auto error = Validate(target)) {
        return {nullptr, *error};
    }
    Object* scope = nullptr;
    if (target.contains("within")) {
        Resolution outer = Resolve(target["within"]);
        if (outer.object == nullptr) {
            // Passed on unchanged, so the message names the outer target that failed, not the one
            // searched for under it.
            return outer;
        }
        scope = outer.object;
    }
    Object* found = nullptr;
    if (target.contains("path")) {
        found = FindByPath(target["path"].get<std::string>(), scope);
    } else if (target.contains("name")) {
        found = FindByName(target["name"].get<std::string>(), scope);
    } else {
        found = FindByText(target["text"].get<std::string>(), scope);
    }
    if (found == nullptr) {
        return {nullptr, "no object matches " + Describe(target)};
    }
    return {found, {}};
}

std::vector<Object*> TargetResolver::Starts(Object* scope) {
    std::vector<Object*> starts;
    if (scope == nullptr) {
        starts = World::Instance().Roots();
    } else {
        // Starting at the children leaves the scope itself out: a target never matches its own
        // `within`.
        for (const auto& child : scope->Children()) {
            starts.push_back(child.get());
        }
    }
    return starts;
}

Object* TargetResolver::FindByPath(const std::string& path, Object* scope) {
    auto segments = ObjectPath::Parse(path);
    if (!segments) {
        return nullptr;
    }
    std::vector<Object*> candidates = Starts(scope);
    Object* current = nullptr;
    for (const ObjectPath::Segment& segment : *segments) {
        current = nullptr;
        // Counts live siblings with the segment's name, as ObjectPath numbers them. For `A[1]`
        // among A, B, A: the first A is number 0, B is skipped, and the second A is number 1 and
        // matches.
        std::size_t seen = 0;
        for (Object* candidate : candidates) {
            if (candidate->IsDestroyed() || candidate->Name() != segment.name) {
                continue;
            }
            if (seen++ == segment.index) {
                current = candidate;
                break;
            }
        }
        if (current == nullptr) {
            return nullptr;
        }
        candidates.clear();
        for (const auto& child : current->Children()) {
            candidates.push_back(child.get());
        }
    }
    return current;
}

Object* TargetResolver::FindByName(const std::string& name, Object* scope) {
    auto starts = Starts(scope);
    // Active objects get a full pass of their own, so a hidden object earlier in the tree does not
    // win over a visible one of the same name.
    if (Object* active = FindFirst(
            starts, [&](Object& o) { return o.ActiveInHierarchy() && o.Name() == name; })) {
        return active;
    }
    return FindFirst(starts, [&](Object& o) { return o.Name() == name; });
}

Object* TargetResolver::FindByText(const std::string& text, Object* scope) {
    return FindFirst(Starts(scope), [&](Object& o) {
        // Unlike FindByName there is no second pass: text on an inactive object is not found. The
        // comparison is for the whole text, not a part of it.
        if (!o.ActiveInHierarchy()) {
            return false;
        }
        for (Text* t : o.GetComponents<Text>()) {
            if (t->VisibleText() == text) {
                return true;
            }
        }
        return false;
    });
}

}  // namespace platform
