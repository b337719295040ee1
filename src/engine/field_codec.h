#pragma once
// How scene-data fields read their value from a scene file. The loader supplies a FieldContext that resolves
// references and reports errors with the file and JSON path; codecs only say what they expected.
//
// Forms: bool, int32 (a whole number in range), float (a number), text, vec3 [x, y, z], rotation
// [x, y, z] Euler degrees or {"quat": [x, y, z, w]}, colour [r, g, b] or [r, g, b, a], object references
// "#id" / "#id/Child/Sub" / "@template", component references "#id:Type" (or "#id" for the first component of
// the field's type), asset names from the asset table, enumerations by the names `EnumNames<E>` gives, and
// arrays of all of these. `null` sets a reference to null.
//
// The set of value forms is closed, so their readers live in field_codec.cpp: this header (which every
// component's registration includes) names the JSON type only, and a build does not compile the JSON
// library once per component.
#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/arg_kind.h"
#include "engine/assets.h"
#include "engine/math.h"

namespace citydrive {

class GameObject;
class Transform;
class Component;
struct PersistentCall;
template <class... V>
class EventT;

/// A scene file that cannot be built: the message names the file, the JSON path and what was expected.
class SceneError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class FieldContext {
  public:
    virtual ~FieldContext() = default;
    virtual GameObject* ResolveObject(const std::string& ref) = 0;
    /// Tells whether a component is of the type a field holds.
    using ComponentTest = bool (*)(const Component&);
    /// The component `ref` names; `isWanted` tells which components the field can hold (`wanted` names it).
    virtual Component* ResolveComponent(const std::string& ref, const std::type_info& wanted,
                                        ComponentTest isWanted) = 0;
    virtual SpriteRef ResolveSprite(const std::string& name) = 0;
    virtual TextureRef ResolveTexture(const std::string& name) = 0;
    virtual AudioClipRef ResolveClip(const std::string& name) = 0;
    virtual AnimationClipRef ResolveAnimation(const std::string& name) = 0;
    /// Reads a listener list ([{target, method, arg}]) for an event whose value is of kind `valueKind`.
    virtual void ReadListeners(const nlohmann::json& j, std::vector<PersistentCall>& out,
                               ArgKind valueKind) = 0;
    /// Throws SceneError: "<file>: <path>: expected <expected>, got <got>".
    [[noreturn]] virtual void Fail(const std::string& expected, const nlohmann::json& got) = 0;
    virtual void PushIndex(size_t index) = 0;
    virtual void PopIndex() = 0;
};

template <class T, class Enable = void>
struct FieldCodec;

/// The closed set of plain value forms; each reader is defined in field_codec.cpp.
#define CITYDRIVE_FIELD_CODEC(Type)                                            \
    template <>                                                                \
    struct FieldCodec<Type> {                                                  \
        static const char* Expected();                                         \
        static void Read(const nlohmann::json& j, Type& v, FieldContext& ctx); \
    };
CITYDRIVE_FIELD_CODEC(bool)
CITYDRIVE_FIELD_CODEC(int32_t)
CITYDRIVE_FIELD_CODEC(float)
CITYDRIVE_FIELD_CODEC(std::string)
CITYDRIVE_FIELD_CODEC(Vec3)
CITYDRIVE_FIELD_CODEC(Vec2)
CITYDRIVE_FIELD_CODEC(Quat)
CITYDRIVE_FIELD_CODEC(Color)
CITYDRIVE_FIELD_CODEC(GameObject*)
CITYDRIVE_FIELD_CODEC(Transform*)
CITYDRIVE_FIELD_CODEC(SpriteRef)
CITYDRIVE_FIELD_CODEC(TextureRef)
CITYDRIVE_FIELD_CODEC(AudioClipRef)
CITYDRIVE_FIELD_CODEC(AnimationClipRef)
/// Shared integer arrays (mission lists shared with the save record); `null` leaves them absent.
CITYDRIVE_FIELD_CODEC(std::shared_ptr<std::vector<int32_t>>)
#undef CITYDRIVE_FIELD_CODEC

Transform* TransformOf(GameObject* object);

namespace detail {
/// The component a reference names (null for `null`); `isWanted` tells the field's type apart.
Component* ReadComponentRef(const nlohmann::json& j, const std::type_info& wanted,
                            FieldContext::ComponentTest isWanted, FieldContext& ctx);
/// The number of elements of a list; anything else fails with "a list".
size_t ListSize(const nlohmann::json& j, FieldContext& ctx);
const nlohmann::json& ListElement(const nlohmann::json& j, size_t index);
/// The position of the name `j` gives among `names`; anything else fails with `expected`.
size_t ReadEnumIndex(const nlohmann::json& j, std::span<const char* const> names, const char* expected,
                     FieldContext& ctx);
/// "one of \"A\", \"B\", ..." for an enumeration's names.
std::string OneOfNames(std::span<const char* const> names);
}  // namespace detail

template <class C>
struct FieldCodec<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static const char* Expected() { return "a component reference \"#id:Type\""; }
    static void Read(const nlohmann::json& j, C*& v, FieldContext& ctx) {
        v = dynamic_cast<C*>(detail::ReadComponentRef(
            j, typeid(C), [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; }, ctx));
    }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static const char* Expected() { return "a list"; }
    static void Read(const nlohmann::json& j, std::vector<E>& v, FieldContext& ctx) {
        std::vector<E> out(detail::ListSize(j, ctx));
        for (size_t i = 0; i < out.size(); ++i) {
            ctx.PushIndex(i);
            FieldCodec<E>::Read(detail::ListElement(j, i), out[i], ctx);
            ctx.PopIndex();
        }
        v = std::move(out);
    }
};

/// The names an enumeration has in scene files, in the order of its values' table:
///
///   template <> struct EnumNames<VehicleStatus> {
///       static constexpr std::array<std::pair<VehicleStatus, const char*>, 2> entries{{
///           {VehicleStatus::EmptyOff, "EmptyOff"}, {VehicleStatus::AI, "AI"}}};
///   };
///
/// With it the enumeration is a field form of its own (an unknown name fails at load time with its path),
/// and `EnumName` / `EnumFromName` convert both ways.
template <class E>
struct EnumNames;

namespace detail {
template <class E>
constexpr auto EnumNameList() {
    constexpr auto& entries = EnumNames<E>::entries;
    std::array<const char*, entries.size()> names{};
    for (size_t i = 0; i < entries.size(); ++i) names[i] = entries[i].second;
    return names;
}
template <class E>
inline constexpr auto kEnumNameList = EnumNameList<E>();
}  // namespace detail

/// The name of `value`; `fallback` for a value the table does not list.
template <class E>
const char* EnumName(E value, const char* fallback = "") {
    for (const auto& [v, name] : EnumNames<E>::entries)
        if (v == value) return name;
    return fallback;
}

/// The value named `name`, if the table lists it.
template <class E>
bool EnumFromName(std::string_view name, E& out) {
    for (const auto& [v, n] : EnumNames<E>::entries) {
        if (name == n) {
            out = v;
            return true;
        }
    }
    return false;
}

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const char* Expected() {
        static const std::string text = detail::OneOfNames(detail::kEnumNameList<E>);
        return text.c_str();
    }
    static void Read(const nlohmann::json& j, E& v, FieldContext& ctx) {
        v = EnumNames<E>::entries[detail::ReadEnumIndex(j, detail::kEnumNameList<E>, Expected(), ctx)].first;
    }
};

namespace detail {
template <class... V>
constexpr ArgKind EventValueKind() {
    if constexpr (sizeof...(V) == 0) {
        return ArgKind::None;
    } else if constexpr ((std::is_same_v<V, bool> && ...)) {
        return ArgKind::Bool;
    } else if constexpr ((std::is_same_v<V, float> && ...)) {
        return ArgKind::Float;
    } else if constexpr ((std::is_same_v<V, int32_t> && ...)) {
        return ArgKind::Int;
    } else {
        return ArgKind::None;  // a value no operation argument takes: listeners give theirs
    }
}
}  // namespace detail

template <class... V>
struct FieldCodec<EventT<V...>> {
    static const char* Expected() { return "a list of listeners {\"target\", \"method\", \"arg\"}"; }
    static void Read(const nlohmann::json& j, EventT<V...>& v, FieldContext& ctx) {
        ctx.ReadListeners(j, v.persistent, detail::EventValueKind<V...>());
    }
};

}  // namespace citydrive
