#pragma once
// One promoted game's record, held in statics; each cross-promotion format derives its own
// record from it (`Owner` gives each its own fields).

#include <string>

#include "ads/pomvex_picture.h"

template <typename Owner>
class PomvexGameRecord {
public:
    PomvexGameRecord() = delete;

    inline static std::string key;
    inline static std::string name;
    inline static std::string imageURL;
    inline static std::string gameURL;
    inline static PomvexPicture _sprite;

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
