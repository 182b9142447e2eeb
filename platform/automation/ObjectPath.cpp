/*
 * Converts an object to a slash-separated path and splits such a path into names and indexes. Of
 * climbs from the object to its root, numbering it among its siblings at each level, and then
 * joins the segments in reverse. Only live siblings are counted, so a path can change when an
 * earlier namesake is destroyed.
 */
#include "platform/automation/ObjectPath.h"

#include <algorithm>
#include <charconv>

#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace platform {

std::vector<Object*> ObjectPath::SiblingsOf(const Object& object) {
    std::vector<Object*> result;
    if (Object* parent = object.Parent()) {
        for (const auto& child : parent->Children()) {
            if (!child->IsDestroyed()) {
                result.push_back(child.get());
            }
        }
    } else {
        // An object without a parent has the world's other roots as its siblings.
        for (Object* root : World::Instance().Roots()) {
            if (!root->IsDestroyed()) {
                result.push_back(root);
            }
        }
    }
    return result;
}

std::string ObjectPath::SegmentOf(const Object& object, const std::vector<Object*>& siblings) {
    std::size_t index = 0;
    for (Object* sibling : siblings) {
        // Stopping at the object itself, compared by address, makes the index the number of
        // namesakes before it.
        if (sibling == &object) {
            break;
        }
        if (sibling->Name() == object.Name()) {
            ++index;
        }
    }
    // The first namesake goes without brackets. Parse reads a missing index as 0, so "A" and
    // "A[0]" mean the same.
    if (index == 0) {
        return object.Name();
    }
    return object.Name() + "[" + std::to_string(index) + "]";
}

std::string ObjectPath::Of(const Object& object) {
    std::vector<std::string> segments;
    for (const Object* o = &object; o != nullptr; o = o->Parent()) {
        segments.push_back(SegmentOf(*o, SiblingsOf(*o)));
    }
    std::string path;
    for (auto it = segments.rbegin(); it != segments.rend(); ++it) {
        if (!path.empty()) {
            path += '/';
        }
        path += *it;
    }
    return path;
}

std::optional<std::vector<ObjectPath::Segment>> ObjectPath::Parse(std::string_view path) {
    std::vector<Segment> segments;
    std::size_t start = 0;
    // The comparison includes the end so that an empty path and a trailing slash yield an empty
    // segment and are refused: for "A/" start becomes 2, equal to the size. After a proper last
    // segment start is size + 1 and the loop ends.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        std::string_view text = path.substr(start, end - start);
        if (text.empty()) {
            return std::nullopt;
        }
        Segment segment{std::string(text), 0};
        // Only a trailing "[digits]" is an index; other brackets belong to the name.
        if (text.back() == ']') {
            auto open = text.rfind('[');
            // Asks for a name before the bracket and at least one character inside. "A[2]" passes
            // with open 1 and size 4, while "[2]" and "A[]" stay plain names.
            if (open != std::string_view::npos && open > 0 && open + 2 < text.size()) {
                std::string_view digits = text.substr(open + 1, text.size() - open - 2);
                std::size_t index = 0;
                auto [ptr, ec] =
                    std::from_chars(digits.data(), digits.data() + digits.size(), index);
                // The number must fit and use up all the characters; "A[1x]" or an overflowing
                // index leaves the whole text as the name.
                if (ec == std::errc() && ptr == digits.data() + digits.size()) {
                    segment = {std::string(text.substr(0, open)), index};
                }
            }
        }
        segments.push_back(std::move(segment));
        start = end + 1;
    }
    return segments;
}

}  // namespace platform
