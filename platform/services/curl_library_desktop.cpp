#include "platform/services/curl_library.h"

#include "platform/core/shared_library.h"

namespace platform {

namespace {

// The soname the development package links; libcurl has kept it since 7.16.
constexpr const char* kCurlSoname = "libcurl.so.4";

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
    std::string failure;
    void* library = SharedLibrary::Open(kCurlSoname, "Web transfers need", failure);
    if (library == nullptr) {
        return failure;
    }
    const bool found =
        SharedLibrary::Find(library, "curl_global_init", globalInit) &&
        SharedLibrary::Find(library, "curl_multi_init", multiInit) &&
        SharedLibrary::Find(library, "curl_multi_cleanup", multiCleanup) &&
        SharedLibrary::Find(library, "curl_multi_add_handle", multiAddHandle) &&
        SharedLibrary::Find(library, "curl_multi_remove_handle", multiRemoveHandle) &&
        SharedLibrary::Find(library, "curl_multi_perform", multiPerform) &&
        SharedLibrary::Find(library, "curl_multi_wait", multiWait) &&
        SharedLibrary::Find(library, "curl_multi_info_read", multiInfoRead) &&
        SharedLibrary::Find(library, "curl_easy_init", easyInit) &&
        SharedLibrary::Find(library, "curl_easy_setopt", easySetopt) &&
        SharedLibrary::Find(library, "curl_easy_getinfo", easyGetinfo) &&
        SharedLibrary::Find(library, "curl_easy_strerror", easyStrerror) &&
        SharedLibrary::Find(library, "curl_easy_cleanup", easyCleanup);
    if (!found) {
        SharedLibrary::Close(library);
        return std::string(kCurlSoname) + " lacks a function the web transfers use";
    }
    return {};
}

}  // namespace platform
