#pragma once
// Setters through which build tools could hand the Android identifiers over; nothing implements
// them.

#include <string>

namespace PomvexAndroid {

class ConnectInterfaces {
public:
    class SetAdmobId {
    public:
        virtual ~SetAdmobId() = default;
        virtual void SetAdmobAppId(const std::string& id) = 0;
        virtual void SetAdmobIntersitial(const std::string& id) = 0;
        virtual void SetAdmobReaward(const std::string& id) = 0;
        virtual void SetAdmobBanner(const std::string& id) = 0;
    };

    class SetUnityId {
    public:
        virtual ~SetUnityId() = default;
        virtual void SetUnityAppId(const std::string& id) = 0;
        virtual void SetRewardPlacementName(const std::string& id) = 0;
        virtual void SetIntersitialPlacementName(const std::string& id) = 0;
    };

    // C++ reserves a member named after its class for constructors, hence the longer name.
    class SetPomvexIdInterface {
    public:
        virtual ~SetPomvexIdInterface() = default;
        virtual void SetPomvexId(const std::string& id) = 0;
    };

    class SetPolicy {
    public:
        virtual ~SetPolicy() = default;
        virtual void SetPolicyTextPath(const std::string& path) = 0;
    };

    class SetLocalizator {
    public:
        virtual ~SetLocalizator() = default;
        virtual void SetLocalizatorJsonPath(const std::string& path) = 0;
    };

    class SetPlayServicesId {
    public:
        virtual ~SetPlayServicesId() = default;
        virtual void SetServicesId(const std::string& id) = 0;
    };
};

}  // namespace PomvexAndroid
