/*
 * Keeps templates in an ordered map by path and lends out pointers and views into it.
 */
#include "platform/core/templates.h"

#include "platform/core/log.h"

namespace platform {

void TemplateLibrary::Register(std::string assetPath, Template tmpl) {
    // Registering a path again replaces the template in place, so a pointer Load gave earlier then
    // shows the new one.
    templates_.insert_or_assign(std::move(assetPath), std::move(tmpl));
}

const Template* TemplateLibrary::Load(std::string_view assetPath) const {
    const auto it = templates_.find(assetPath);
    if (it == templates_.end()) {
        Log::Write("No packaged template at " + std::string(assetPath));
        return nullptr;
    }
    return &it->second;
}

std::vector<std::string_view> TemplateLibrary::assetPaths() const {
    std::vector<std::string_view> paths;
    paths.reserve(templates_.size());
    for (const auto& [path, tmpl] : templates_) {
        paths.push_back(path);
    }
    return paths;
}

}  // namespace platform
