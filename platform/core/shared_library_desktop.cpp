/*
 * Wraps the dynamic loader's dlopen, dlsym and dlclose, turning a failed open into a sentence for
 * the caller.
 */
#include "platform/core/shared_library.h"

#include <dlfcn.h>

namespace platform {

void* SharedLibrary::Open(const char* soname, const char* whoNeedsIt, std::string& failure) {
    // RTLD_NOW resolves undefined functions here, so a missing one fails the open instead of a
    // later call.
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = dlerror();
        failure = std::string(whoNeedsIt) + " " + soname + ", which could not be loaded" +
                  (reason != nullptr ? std::string(": ") + reason : std::string());
    }
    return library;
}

void SharedLibrary::Close(void* library) {
    dlclose(library);
}

void* SharedLibrary::Symbol(void* library, const char* name) {
    return dlsym(library, name);
}

}  // namespace platform
