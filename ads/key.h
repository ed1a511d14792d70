#pragma once
// The signing key store and the maker's account page. Password is a secret: never log or dump it.

#include <string>

struct Key {
    std::string CurrentAccountName;
    std::string Path;
    std::string Alias;
    std::string Password;
    std::string AccountUrl;
};
