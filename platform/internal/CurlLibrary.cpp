/*
 * Opens libcurl at run time and fills a table of its functions for the caller to use.
 * LoadCurlLibrary opens the library by name, looks up each function, then runs libcurl's global
 * initialisation, and hands out the table only when all of that succeeded. One lock covers the
 * whole sequence, so a second caller waits until the first has finished.
 */
#include "CurlLibrary.h"

#include <mutex>

#include "RuntimeLibrary.h"

std::optional<CurlLibrary> LoadCurlLibrary(const char* name, std::string& problem) {
    // Each client opens it on a worker of its own; libcurl's initialisation must not run twice at once.
    static std::mutex loading;
    const std::lock_guard lock(loading);
    problem.clear();
    void* library = OpenRuntimeLibrary(name, problem);
    if (!library) return std::nullopt;
    CurlLibrary curl{};
    decltype(&curl_global_init) globalInit = nullptr;
    // Joined with &= and not &&, so the remaining lookups still run after one has failed.
    bool complete = FindRuntimeFunction(library, "curl_global_init", globalInit, problem);
    complete &= FindRuntimeFunction(library, "curl_easy_init", curl.easyInit, problem);
    complete &= FindRuntimeFunction(library, "curl_easy_cleanup", curl.easyCleanup, problem);
    complete &= FindRuntimeFunction(library, "curl_easy_setopt", curl.easySetopt, problem);
    complete &= FindRuntimeFunction(library, "curl_easy_getinfo", curl.easyGetinfo, problem);
    complete &= FindRuntimeFunction(library, "curl_easy_strerror", curl.easyStrerror, problem);
    complete &= FindRuntimeFunction(library, "curl_multi_init", curl.multiInit, problem);
    complete &= FindRuntimeFunction(library, "curl_multi_cleanup", curl.multiCleanup, problem);
    complete &= FindRuntimeFunction(library, "curl_multi_add_handle", curl.multiAddHandle, problem);
    complete &= FindRuntimeFunction(library, "curl_multi_remove_handle", curl.multiRemoveHandle, problem);
    complete &= FindRuntimeFunction(library, "curl_multi_perform", curl.multiPerform, problem);
    complete &= FindRuntimeFunction(library, "curl_multi_info_read", curl.multiInfoRead, problem);
    complete &= FindRuntimeFunction(library, "curl_multi_strerror", curl.multiStrerror, problem);
    // Tested before globalInit is called, since that pointer too comes from the lookups; a table
    // with a gap never reaches a caller.
    if (!complete) return std::nullopt;
    // libcurl counts its initialisations: a second client's does nothing more.
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        problem = "it could not be initialised";
        return std::nullopt;
    }
    return curl;
}
