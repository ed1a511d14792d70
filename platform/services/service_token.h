#pragma once
// What an ad network's handles keep of their service: a link that goes empty once the service
// is destroyed, so a handle kept past the engine does nothing instead of calling into it.

#include <memory>

namespace platform {

template <class Service>
class ServiceToken {
public:
    class Link {
    public:
        Link() = default;
        // The service, or null once it is gone.
        Service* Get() const {
            const std::shared_ptr<Service*> service = service_.lock();
            return service != nullptr ? *service : nullptr;
        }

    private:
        friend class ServiceToken;
        explicit Link(std::weak_ptr<Service*> service) : service_(std::move(service)) {}

        std::weak_ptr<Service*> service_;
    };

    explicit ServiceToken(Service& service) : self_(std::make_shared<Service*>(&service)) {}
    ServiceToken(const ServiceToken&) = delete;
    ServiceToken& operator=(const ServiceToken&) = delete;

    Link link() const { return Link(self_); }

private:
    std::shared_ptr<Service*> self_;
};

}  // namespace platform
