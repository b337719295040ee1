#pragma once
#include <string>
#include <vector>

#include "engine/field_codec.h"

namespace citydrive {

/// Reads values of one scene file and words what is wrong with them: it keeps the JSON path of the value
/// being read, and every failure throws a SceneError "<file>: <path>: <text>". References and listeners are
/// refused here; the scene builder, which can resolve them, overrides those.
class SceneValueContext : public FieldContext {
  public:
    explicit SceneValueContext(std::string label) : label_(std::move(label)) {}

    /// Starts reading the value at `path`.
    void SetPath(std::string path);
    std::string path() const;
    const std::string& label() const { return label_; }

    [[noreturn]] void Raise(const std::string& text) const;
    [[noreturn]] void Fail(const std::string& expected, const nlohmann::json& got) override;
    void PushIndex(size_t index) override { segments_.push_back("[" + std::to_string(index) + "]"); }
    void PopIndex() override {
        if (segments_.size() > 1) segments_.pop_back();
    }
    void PushKey(const std::string& key) { segments_.push_back("." + key); }
    void PopKey() { PopIndex(); }
    /// Depth of the path, to come back to after a failure unwound past its pops.
    size_t depth() const { return segments_.size(); }
    void Unwind(size_t depth) { segments_.resize(depth); }

    GameObject* ResolveObject(const std::string& ref) override;
    Component* ResolveComponent(const std::string& ref, const std::type_info& wanted,
                                ComponentTest isWanted) override;
    SpriteRef ResolveSprite(const std::string& name) override;
    TextureRef ResolveTexture(const std::string& name) override;
    AudioClipRef ResolveClip(const std::string& name) override;
    AnimationClipRef ResolveAnimation(const std::string& name) override;
    void ReadListeners(const nlohmann::json& j, std::vector<PersistentCall>& out, ArgKind valueKind) override;

  private:
    std::string label_;
    std::vector<std::string> segments_{""};
};

}  // namespace citydrive
