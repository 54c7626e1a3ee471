#pragma once
// libcurl, opened at run time instead of linked: the network stack and its TLS libraries are some
// fifty shared libraries the first frame has no use for. The HTTP client opens it on a worker once
// the game is on screen and calls it through this table. Engine-internal.

#include <curl/curl.h>

#include <optional>
#include <string>

// The libcurl this game is built against, by its soname.
#ifdef __ANDROID__
// An app's libraries carry no version in their names.
inline constexpr const char* kCurlLibraryName = "libcurl.so";
#else
inline constexpr const char* kCurlLibraryName = "libcurl.so.4";
#endif

struct CurlLibrary {
    decltype(&curl_easy_init) easyInit;
    decltype(&curl_easy_cleanup) easyCleanup;
    decltype(&curl_easy_setopt) easySetopt;
    decltype(&curl_easy_getinfo) easyGetinfo;
    decltype(&curl_easy_strerror) easyStrerror;
    decltype(&curl_multi_init) multiInit;
    decltype(&curl_multi_cleanup) multiCleanup;
    decltype(&curl_multi_add_handle) multiAddHandle;
    decltype(&curl_multi_remove_handle) multiRemoveHandle;
    decltype(&curl_multi_perform) multiPerform;
    decltype(&curl_multi_info_read) multiInfoRead;
    decltype(&curl_multi_strerror) multiStrerror;
};

// Opens the library `name` (kept open for the rest of the process) and initialises it; nothing with
// `problem` set when it is missing, lacks a function or cannot start. Safe on any thread.
std::optional<CurlLibrary> LoadCurlLibrary(const char* name, std::string& problem);
