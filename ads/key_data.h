#pragma once
// The record holding the signing key store and the maker's account address.

#include <string_view>

#include "ads/key.h"
#include "platform/core/assets.h"

struct KeyData {
    // The key store password is never packaged; it comes from here when the record is loaded.
    static constexpr std::string_view kPasswordVariable = "GREYHIDE_KEYSTORE_PASSWORD";

    ::Key Key;

    // Reads the packaged record at `path`; Password comes from the environment, empty when unset.
    static KeyData Load(const platform::Assets& assets, std::string_view path);
};
