#pragma once
// Templates: object-tree builders held by reference or registered under an asset path.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Object;

struct Template {
    std::string name;
    // Fills the fresh root object (named `name`) with components and children.
    std::function<void(Object& root)> build;
    // A template set inactive gives inactive copies.
    bool active = true;
};

class TemplateLibrary {
public:
    void Register(std::string assetPath, Template tmpl);
    // nullptr, with a log line, when nothing is registered under the path.
    const Template* Load(std::string_view assetPath) const;
    // Every registered asset path, in order.
    std::vector<std::string_view> assetPaths() const;

private:
    std::map<std::string, Template, std::less<>> templates_;
};

}  // namespace platform
