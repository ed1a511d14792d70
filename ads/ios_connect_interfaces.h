/*
 * Splits the iOS settings into five small abstract interfaces (two ad networks, policy text,
 * localisation, more games), so that an implementer can take on just the groups it handles. Each
 * setter takes one string and returns nothing, so an implementer has no return value through which
 * to report a text it can't use.
 */
#pragma once
// Setters through which build tools could hand the iOS identifiers over; nothing implements them.

#include <string>

namespace PomvexIOS {

class ConnectInterfaces {
public:
    class ISetAdmobId {
    public:
        // Lets an implementer be deleted through a pointer to this interface; the other four
        // interfaces declare one for the same reason.
        virtual ~ISetAdmobId() = default;
        virtual void SetAdmobAppId(const std::string& id) = 0;
        virtual void SetAdmobIntersitial(const std::string& id) = 0;
        virtual void SetAdmobReaward(const std::string& id) = 0;
        virtual void SetAdmobBanner(const std::string& id) = 0;
    };

    class ISetUnityId {
    public:
        virtual ~ISetUnityId() = default;
        virtual void SetUnityAppId(const std::string& id) = 0;
        virtual void SetRewardPlacementName(const std::string& id) = 0;
        virtual void SetIntersitialPlacementName(const std::string& id) = 0;
    };

    class ISetPolicy {
    public:
        virtual ~ISetPolicy() = default;
        virtual void SetPolicyTextPath(const std::string& path) = 0;
    };

    class ISetLocalizator {
    public:
        virtual ~ISetLocalizator() = default;
        virtual void SetLocalizatorJsonPath(const std::string& path) = 0;
    };

    class ISetMoreGames {
    public:
        virtual ~ISetMoreGames() = default;
        virtual void SetMoreGamesUrl(const std::string& ids) = 0;
    };
};

}  // namespace PomvexIOS
