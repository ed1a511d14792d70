#pragma once
// Keeps the body of the last successful start-screen answer for the more-games link.

#include <string>

class PomvexLinkButtonHelper {
public:
    PomvexLinkButtonHelper() = delete;

    // Empty until the first answer; only a newer answer replaces it.
    static std::string dataWWW;
};
