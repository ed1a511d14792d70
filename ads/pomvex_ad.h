#pragma once
// The game promoted by the cross-promotion full-screen ad: set by a filler, then its picture
// loaded.

#include <string>

#include "ads/pomvex_picture.h"

class PomvexAd {
public:
    PomvexAd() = delete;

    static std::string key;
    static std::string name;
    static std::string imageURL;
    static std::string gameURL;
    static PomvexPicture _sprite;

    // Its key at the service, used in the click report.
    static const std::string& Key() { return key; }
    static void SetKey(std::string value) { key = std::move(value); }
    static const std::string& Name() { return name; }
    static void SetName(std::string value) { name = std::move(value); }
    static const std::string& ImageURL() { return imageURL; }
    static void SetImageURL(std::string value) { imageURL = std::move(value); }
    // Opened by the go button.
    static const std::string& GameURL() { return gameURL; }
    static void SetGameURL(std::string value) { gameURL = std::move(value); }
    static const PomvexPicture& sprite() { return _sprite; }
    static void SetSprite(PomvexPicture value) { _sprite = std::move(value); }
};
