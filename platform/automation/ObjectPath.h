#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Object;

// Paths name an object by the names from its scene root down, joined by '/'. Among
// siblings of the same name, the k-th (from 0) is written `Name[k]`; the first is plain
// `Name`, so a path without duplicates reads naturally and every path names one object.
class ObjectPath {
public:
    struct Segment {
        std::string name;
        std::size_t index = 0;
    };

    static std::string Of(const Object& object);
    // The segment naming `object` among `siblings` (the roots of the world for a root).
    static std::string SegmentOf(const Object& object, const std::vector<Object*>& siblings);
    // None for an empty path or an empty segment.
    static std::optional<std::vector<Segment>> Parse(std::string_view path);
    // The live (not destroyed) siblings among which `object` is named.
    static std::vector<Object*> SiblingsOf(const Object& object);
};

}  // namespace platform
