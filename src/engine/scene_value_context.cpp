/*
 * Keeps the JSON path as a stack of text segments and turns each failure into a thrown SceneError
 * that carries it. The Resolve functions and ReadListeners refuse by raising, as defaults for a
 * derived context to override.
 */
#include "engine/scene_value_context.h"

#include "engine/scene_messages.h"

namespace citydrive {

void SceneValueContext::SetPath(std::string path) {
    // Drops segments left by an earlier failure; this base segment is the one PopIndex never
    // removes.
    segments_.assign(1, std::move(path));
}

std::string SceneValueContext::path() const {
    std::string out;
    // Segments bring their own punctuation: "objects[3]", ".pos" and "[1]" give
    // "objects[3].pos[1]".
    for (const auto& s : segments_) out += s;
    return out;
}

void SceneValueContext::Raise(const std::string& text) const {
    throw SceneError(SceneMessage(label_, path(), text));
}

void SceneValueContext::Fail(const std::string& expected, const nlohmann::json& got) {
    Raise("expected " + expected + ", got " + DescribeJson(got));
}

// Needs no return value because Raise is [[noreturn]].
GameObject* SceneValueContext::ResolveObject(const std::string&) {
    Raise("references are not allowed here");
}
Component* SceneValueContext::ResolveComponent(const std::string&, const std::type_info&, ComponentTest) {
    Raise("references are not allowed here");
}
SpriteRef SceneValueContext::ResolveSprite(const std::string&) {
    Raise("assets are not allowed here");
}
TextureRef SceneValueContext::ResolveTexture(const std::string&) {
    Raise("assets are not allowed here");
}
AudioClipRef SceneValueContext::ResolveClip(const std::string&) {
    Raise("assets are not allowed here");
}
AnimationClipRef SceneValueContext::ResolveAnimation(const std::string&) {
    Raise("assets are not allowed here");
}
void SceneValueContext::ReadListeners(const nlohmann::json&, std::vector<PersistentCall>&, ArgKind) {
    Raise("listeners are not allowed here");
}

}  // namespace citydrive
