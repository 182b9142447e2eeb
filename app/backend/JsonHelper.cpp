#include "backend/JsonHelper.h"

std::string JsonHelper::FixJson(std::string_view value) {
    // The JSON reader skips a byte order mark only at the very start, where a record body has
    // it; wrapped, an array body would carry it into the middle and not read at all.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (value.starts_with(kByteOrderMark)) {
        value.remove_prefix(kByteOrderMark.size());
    }
    std::string wrapped;
    wrapped.reserve(value.size() + 10);
    wrapped.append("{\"Items\":").append(value).append("}");
    return wrapped;
}
