#pragma once

#include <curl/curl.h>

#include <string>

namespace platform {

// libcurl, loaded when the first request is made instead of at start-up: linked in, it and
// the two dozen libraries it pulls in (TLS, Kerberos, LDAP, SSH, IDN, …) cost every start
// their symbol lookup before main, although the sign-in screen sends nothing until the user
// acts. The curl_* functions the HTTP client and its requests call are defined beside this
// class and forward to the library loaded here; while it cannot be loaded, the entry points
// (curl_global_init, curl_easy_init, curl_multi_init, curl_slist_append) fail, and
// curl_easy_strerror names the reason.
class CurlLibrary {
public:
    // Loads the library and its functions once, from any thread.
    static const CurlLibrary& Get();

    bool Loaded() const { return loaded; }
    // Why the library did not load; empty once it has.
    const std::string& Error() const { return error; }

    void (*easyCleanup)(CURL*) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    CURL* (*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
    void (*globalCleanup)() = nullptr;
    CURLcode (*globalInit)(long) = nullptr;
    curl_mimepart* (*mimeAddpart)(curl_mime*) = nullptr;
    CURLcode (*mimeData)(curl_mimepart*, const char*, size_t) = nullptr;
    CURLcode (*mimeFilename)(curl_mimepart*, const char*) = nullptr;
    void (*mimeFree)(curl_mime*) = nullptr;
    curl_mime* (*mimeInit)(CURL*) = nullptr;
    CURLcode (*mimeName)(curl_mimepart*, const char*) = nullptr;
    CURLcode (*mimeType)(curl_mimepart*, const char*) = nullptr;
    CURLMcode (*multiAddHandle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multiCleanup)(CURLM*) = nullptr;
    CURLMsg* (*multiInfoRead)(CURLM*, int*) = nullptr;
    CURLM* (*multiInit)() = nullptr;
    CURLMcode (*multiPerform)(CURLM*, int*) = nullptr;
    CURLMcode (*multiPoll)(CURLM*, curl_waitfd[], unsigned int, int, int*) = nullptr;
    CURLMcode (*multiRemoveHandle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multiSetopt)(CURLM*, CURLMoption, ...) = nullptr;
    curl_slist* (*slistAppend)(curl_slist*, const char*) = nullptr;
    void (*slistFreeAll)(curl_slist*) = nullptr;

private:
    CurlLibrary();

    bool loaded = false;
    std::string error;
};

}  // namespace platform
