#include "platform/services/curl_library.h"

#include <dlfcn.h>

namespace platform {

namespace {

// The soname the development package links; libcurl has kept it since 7.16.
constexpr const char* kCurlSoname = "libcurl.so.4";

// Points `function` at the library's symbol `name`; false when the library lacks it.
template <typename Function>
bool Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

}  // namespace

const CurlLibrary& CurlLibrary::Instance() {
    // libcurl wants one global set-up per process, before any handle exists, and is never
    // closed: a transfer's handle may outlive the client that started it.
    static const CurlLibrary library;
    return library;
}

CurlLibrary::CurlLibrary() : failure_(Load()) {
    if (failure_.empty() && globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        failure_ = "libcurl could not be set up";
    }
}

std::string CurlLibrary::Load() {
    void* library = dlopen(kCurlSoname, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = dlerror();
        return std::string("Web transfers need ") + kCurlSoname + ", which could not be loaded" +
               (reason != nullptr ? std::string(": ") + reason : std::string());
    }
    const bool found = Find(library, "curl_global_init", globalInit) &&
                       Find(library, "curl_multi_init", multiInit) &&
                       Find(library, "curl_multi_cleanup", multiCleanup) &&
                       Find(library, "curl_multi_add_handle", multiAddHandle) &&
                       Find(library, "curl_multi_remove_handle", multiRemoveHandle) &&
                       Find(library, "curl_multi_perform", multiPerform) &&
                       Find(library, "curl_multi_wait", multiWait) &&
                       Find(library, "curl_multi_info_read", multiInfoRead) &&
                       Find(library, "curl_easy_init", easyInit) &&
                       Find(library, "curl_easy_setopt", easySetopt) &&
                       Find(library, "curl_easy_getinfo", easyGetinfo) &&
                       Find(library, "curl_easy_strerror", easyStrerror) &&
                       Find(library, "curl_easy_cleanup", easyCleanup);
    if (!found) {
        dlclose(library);
        return std::string(kCurlSoname) + " lacks a function the web transfers use";
    }
    return {};
}

}  // namespace platform
