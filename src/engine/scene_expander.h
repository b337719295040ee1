#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/object_description.h"
#include "engine/scene_value_context.h"

namespace citydrive {

class SceneFile;
class SceneErrorList;

/// Turns a parsed scene document into the descriptions of a SceneFile: reads the asset table, checks every
/// key, component type and field name, and expands templates (instances take their own keys as overrides and
/// `"fields": {"Type": {...}}` for the template's components). Field values are kept as written; the builder
/// reads them once every object exists. All problems are collected, none stops the others from being found.
/// The field values of the document's objects are moved into their descriptions, not copied: the document is
/// thrown away after, and copying every value of a big city only to free the original cost much of its load.
/// Templates are expanded once per instance, so theirs are copied.
class SceneExpander {
  public:
    SceneExpander(SceneFile& file, nlohmann::json& document, SceneErrorList& errors);
    void Run();

    /// Templates may build on templates; deeper than this is refused (no real scene comes close).
    static constexpr size_t kMaxTemplateDepth = 32;

  private:
    void ReadAssets(const nlohmann::json& assets);
    std::unique_ptr<ObjectDescription> ExpandTemplate(const std::string& name, const std::string& refPath);
    std::unique_ptr<ObjectDescription> ExpandNode(nlohmann::json& node, const std::string& path, int scope);
    void ApplyKeys(nlohmann::json& node, const std::string& path, int scope, ObjectDescription& desc,
                   bool isInstance);
    void ApplyFieldOverrides(nlohmann::json& fields, const std::string& path, int scope,
                             ObjectDescription& desc);
    bool ReadComponent(nlohmann::json& node, const std::string& path, int scope,
                       ObjectDescription::Component& out);
    /// Takes `value` for the field: moved out of the document while `movingFields_`, copied otherwise.
    void AddField(ObjectDescription::Component& component, const std::string& name, nlohmann::json& value,
                  const std::string& path, int scope);
    void AddId(ObjectDescription& desc, const nlohmann::json& id, const std::string& path, int scope);
    void MarkBroken(const nlohmann::json& node, int scope);
    bool CheckKeys(const nlohmann::json& node, const std::string& path,
                   const std::vector<std::string>& allowed);

    template <class T>
    bool ReadValue(const nlohmann::json& value, const std::string& path, T& out);
    void Error(const std::string& path, const std::string& text);

    SceneFile& file_;
    nlohmann::json& document_;
    SceneErrorList& errors_;
    SceneValueContext values_;
    nlohmann::json* templates_ = nullptr;
    bool movingFields_ = false;           ///< expanding the document's own objects (not a template)
    std::vector<std::string> expanding_;  // templates being expanded, outermost first
    std::set<std::string> reportedCycles_;
    std::map<std::pair<int, std::string>, std::string> idPaths_;  // where each (scope, id) was first given
    int nextScope_ = 1;
};

}  // namespace citydrive
