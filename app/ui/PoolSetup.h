#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {
class Object;
}

// One declared pool: how to make its entries and the id callers ask for.
// Templates are builder functions rather than live objects: "copying the template" calls
// the builder, which returns a detached object tree whose root carries a PoolObject.
struct PoolSetup {
    using Builder = std::function<std::shared_ptr<platform::Object>()>;

    PoolSetup(Builder templateBuilder, std::string templateName, int id)
        : PoolSetup(std::move(templateBuilder), std::move(templateName), id, true) {}
    PoolSetup(Builder templateBuilder, std::string templateName, int id, bool switchActive)
        : templateBuilder(std::move(templateBuilder)),
          templateName(std::move(templateName)),
          id(id),
          switchActive(switchActive) {}

    bool HasTemplate() const { return static_cast<bool>(templateBuilder); }

    Builder templateBuilder;
    // Entries are named after it with "(Pool)" appended.
    std::string templateName;
    int id = 0;
    // Whether idle entries are deactivated, and activated again when handed out.
    bool switchActive = true;
};
