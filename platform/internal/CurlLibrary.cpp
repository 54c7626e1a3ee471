#include "CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace {
template <class Function>
bool Resolve(void* library, const char* symbol, Function& function, std::string& problem) {
    function = reinterpret_cast<Function>(dlsym(library, symbol));
    if (!function && problem.empty()) problem = std::string("it has no ") + symbol;
    return function != nullptr;
}
}  // namespace

std::optional<CurlLibrary> LoadCurlLibrary(const char* name, std::string& problem) {
    // Each client opens it on a worker of its own; libcurl's initialisation must not run twice at once.
    static std::mutex loading;
    const std::lock_guard lock(loading);
    problem.clear();
    // Never closed: libcurl and the TLS library beneath it keep global state for the process.
    void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        problem = why ? why : "it cannot be opened";
        return std::nullopt;
    }
    CurlLibrary curl{};
    decltype(&curl_global_init) globalInit = nullptr;
    bool complete = Resolve(library, "curl_global_init", globalInit, problem);
    complete &= Resolve(library, "curl_easy_init", curl.easyInit, problem);
    complete &= Resolve(library, "curl_easy_cleanup", curl.easyCleanup, problem);
    complete &= Resolve(library, "curl_easy_setopt", curl.easySetopt, problem);
    complete &= Resolve(library, "curl_easy_getinfo", curl.easyGetinfo, problem);
    complete &= Resolve(library, "curl_easy_strerror", curl.easyStrerror, problem);
    complete &= Resolve(library, "curl_multi_init", curl.multiInit, problem);
    complete &= Resolve(library, "curl_multi_cleanup", curl.multiCleanup, problem);
    complete &= Resolve(library, "curl_multi_add_handle", curl.multiAddHandle, problem);
    complete &= Resolve(library, "curl_multi_remove_handle", curl.multiRemoveHandle, problem);
    complete &= Resolve(library, "curl_multi_perform", curl.multiPerform, problem);
    complete &= Resolve(library, "curl_multi_info_read", curl.multiInfoRead, problem);
    complete &= Resolve(library, "curl_multi_strerror", curl.multiStrerror, problem);
    if (!complete) return std::nullopt;
    // libcurl counts its initialisations: a second client's does nothing more.
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        problem = "it could not be initialised";
        return std::nullopt;
    }
    return curl;
}
