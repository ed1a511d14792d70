#pragma once
// libcurl, opened at the first web transfer rather than linked: a start that sends nothing
// never loads it and the thirty-odd libraries it brings (TLS, Kerberos, LDAP, SSH).

#include <curl/curl.h>

#include <string>

namespace platform {

class CurlLibrary {
public:
    // The library, opened and set up on the first call (from the engine's thread), kept for
    // the process. Its functions may be called only when `isReady()`.
    static const CurlLibrary& Instance();

    bool isReady() const { return failure_.empty(); }
    // Why the library could not be opened or set up, or empty.
    const std::string& failure() const { return failure_; }

    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_wait) multiWait = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;

private:
    CurlLibrary();
    // Opens the library and finds every function; the reason it could not, or empty.
    std::string Load();

    std::string failure_;
};

}  // namespace platform
