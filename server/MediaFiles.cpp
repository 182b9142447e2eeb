/*
 * Serves files from the media folder and describes pictures for JSON answers. Serve checks the
 * requested path, reads the whole file into memory and picks its headers. LogoJson builds a record
 * from a URL path and looks at the file only for its size. Both resolve paths against mediaDir.
 */
#include "MediaFiles.h"

#include <fstream>
#include <sstream>

#include "ErrorBody.h"

bool MediaFiles::IsSafeRelativePath(std::string_view path) {
    // A leading slash is refused because joining an absolute path to mediaDir would drop mediaDir.
    if (path.empty() || path.size() > 200 || path.front() == '/') {
        return false;
    }
    for (char c : path) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '.' || c == '-' || c == '_' || c == '/';
        if (!ok) {
            return false;
        }
    }
    // ".." is refused anywhere, so a name like "a..b.png" fails as well.
    return path.find("..") == std::string_view::npos && path.find("//") == std::string_view::npos;
}

std::string MediaFiles::ContentTypeOf(std::string_view fileName) {
    auto dot = fileName.rfind('.');
    std::string_view extension = dot == std::string_view::npos ? "" : fileName.substr(dot + 1);
    if (extension == "svg") {
        return "image/svg+xml";
    }
    if (extension == "png") {
        return "image/png";
    }
    if (extension == "jpeg" || extension == "jpg") {
        return "image/jpeg";
    }
    if (extension == "gif") {
        return "image/gif";
    }
    if (extension == "webp") {
        return "image/webp";
    }
    if (extension == "mp4") {
        return "video/mp4";
    }
    return "application/octet-stream";
}

Reply MediaFiles::Serve(const Call& call) const {
    std::string relative = call.Match(1);
    // One answer covers a refused path and a missing file, so the client cannot tell them apart.
    // The empty message makes ToJson send "error.notfound".
    ErrorBody notFound{404, "File not found", "media", "notfound", "", {}};
    if (!IsSafeRelativePath(relative)) {
        return notFound.ToReply(call.request.path);
    }
    std::filesystem::path file = mediaDir / relative;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return notFound.ToReply(call.request.path);
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    // Document photos are private to whoever holds their URL: no cache may keep them.
    bool upload = relative.rfind("uploads/", 0) == 0;
    // With a Range header the HTTP layer cuts the body and sets Content-Range itself.
    Reply reply{call.request.ranges.empty() ? 200 : 206,
                content.str(),
                ContentTypeOf(relative),
                {{"Accept-Ranges", "bytes"},
                 {"Cache-Control", upload ? "private, no-store" : "public, max-age=3600"},
                 {"X-Content-Type-Options", "nosniff"}}};
    return reply;
}

Json MediaFiles::LogoJson(std::string_view relativePath, const std::string& baseUrl) const {
    Json logo = Json::object();
    std::string path(relativePath);
    std::uint32_t id = 2166136261u;  // a stable number per picture
    for (char c : path) {
        // This is 32-bit FNV-1a: unsigned overflow wraps by definition, and the cast keeps bytes
        // above 0x7F from being sign-extended.
        id = (id ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
    std::string name = path.substr(path.rfind('/') + 1);
    auto dot = name.rfind('.');
    std::error_code error;
    std::uintmax_t size = 0;
    if (path.rfind("/media/", 0) == 0) {
        // 7 is the length of "/media/". On failure file_size returns the largest value, hence the
        // reset to 0.
        size = std::filesystem::file_size(mediaDir / path.substr(7), error);
        if (error) {
            size = 0;
        }
    }
    // Cut to at most six digits: an empty path keeps the start value 2166136261 and gets 136261.
    // Different paths can share an id.
    logo["id"] = id % 1000000;
    logo["path"] = path.empty() ? std::string() : baseUrl + path;
    logo["metaName"] = name;
    logo["metaSize"] = std::to_string(size);
    logo["metaExtension"] = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    logo["createDate"] = "2024-01-15T09:00:00Z";
    return logo;
}
