#include "backend/JsonHelper.h"

std::string JsonHelper::FixJson(std::string_view value) {
    std::string wrapped;
    wrapped.reserve(value.size() + 10);
    wrapped.append("{\"Items\":").append(value).append("}");
    return wrapped;
}
