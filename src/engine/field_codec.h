#pragma once
// How scene-data fields read their value from a scene file. The loader supplies a FieldContext that resolves
// references and reports errors with the file and JSON path; codecs only say what they expected.
//
// Forms: bool, int32 (a whole number in range), float (a number), text, vec3 [x, y, z], rotation
// [x, y, z] Euler degrees or {"quat": [x, y, z, w]}, colour [r, g, b] or [r, g, b, a], object references
// "#id" / "#id/Child/Sub" / "@template", component references "#id:Type" (or "#id" for the first component of
// the field's type), asset names from the asset table, and arrays of all of these. `null` sets a reference
// to null.
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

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
    /// Reads a listener list ([{target, method, arg}]) for an event whose value type is `valueKind`.
    virtual void ReadListeners(const nlohmann::json& j, std::vector<PersistentCall>& out, int valueKind) = 0;
    /// Throws SceneError: "<file>: <path>: expected <expected>, got <got>".
    [[noreturn]] virtual void Fail(const std::string& expected, const nlohmann::json& got) = 0;
    virtual void PushIndex(size_t index) = 0;
    virtual void PopIndex() = 0;
};

template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static const char* Expected() { return "true or false"; }
    static void Read(const nlohmann::json& j, bool& v, FieldContext& ctx) {
        if (!j.is_boolean()) ctx.Fail(Expected(), j);
        v = j.get<bool>();
    }
};

template <>
struct FieldCodec<int32_t> {
    static const char* Expected() { return "a whole number"; }
    static void Read(const nlohmann::json& j, int32_t& v, FieldContext& ctx) {
        if (j.is_number_integer()) {
            const auto x = j.get<int64_t>();
            if (x < std::numeric_limits<int32_t>::min() || x > std::numeric_limits<int32_t>::max())
                ctx.Fail("a whole number within 32 bits", j);
            v = static_cast<int32_t>(x);
            return;
        }
        if (j.is_number_unsigned()) ctx.Fail("a whole number within 32 bits", j);
        if (j.is_number_float()) {
            const double d = j.get<double>();
            if (std::floor(d) == d && std::fabs(d) < 2147483648.0) {
                v = static_cast<int32_t>(d);
                return;
            }
        }
        ctx.Fail(Expected(), j);
    }
};

namespace detail {
/// A number as a float; values beyond the float range (which a plain conversion would make undefined) fail.
inline float FloatOf(const nlohmann::json& j, FieldContext& ctx) {
    if (!j.is_number()) ctx.Fail("a number", j);
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        ctx.Fail("a number within the float range", j);
    return static_cast<float>(d);
}
}  // namespace detail

template <>
struct FieldCodec<float> {
    static const char* Expected() { return "a number"; }
    static void Read(const nlohmann::json& j, float& v, FieldContext& ctx) { v = detail::FloatOf(j, ctx); }
};

template <>
struct FieldCodec<std::string> {
    static const char* Expected() { return "a text"; }
    static void Read(const nlohmann::json& j, std::string& v, FieldContext& ctx) {
        if (!j.is_string()) ctx.Fail(Expected(), j);
        v = j.get<std::string>();
    }
};

namespace detail {
inline float NumberAt(const nlohmann::json& j, size_t i, const char* expected, FieldContext& ctx) {
    ctx.PushIndex(i);
    const float f = FloatOf(j[i], ctx);
    ctx.PopIndex();
    (void)expected;
    return f;
}
}  // namespace detail

template <>
struct FieldCodec<Vec3> {
    static const char* Expected() { return "[x, y, z]"; }
    static void Read(const nlohmann::json& j, Vec3& v, FieldContext& ctx) {
        if (!j.is_array() || j.size() != 3) ctx.Fail(Expected(), j);
        v = {detail::NumberAt(j, 0, Expected(), ctx), detail::NumberAt(j, 1, Expected(), ctx),
             detail::NumberAt(j, 2, Expected(), ctx)};
    }
};

template <>
struct FieldCodec<Vec2> {
    static const char* Expected() { return "[x, y]"; }
    static void Read(const nlohmann::json& j, Vec2& v, FieldContext& ctx) {
        if (!j.is_array() || j.size() != 2) ctx.Fail(Expected(), j);
        v = {detail::NumberAt(j, 0, Expected(), ctx), detail::NumberAt(j, 1, Expected(), ctx)};
    }
};

template <>
struct FieldCodec<Quat> {
    static const char* Expected() { return "Euler degrees [x, y, z] or {\"quat\": [x, y, z, w]}"; }
    static void Read(const nlohmann::json& j, Quat& v, FieldContext& ctx) {
        if (j.is_array() && j.size() == 3) {
            Vec3 e;
            FieldCodec<Vec3>::Read(j, e, ctx);
            v = EulerDegrees(e);
            return;
        }
        if (j.is_object() && j.contains("quat") && j["quat"].is_array() && j["quat"].size() == 4) {
            const auto& q = j["quat"];
            for (size_t i = 0; i < 4; ++i)
                if (!q[i].is_number()) ctx.Fail(Expected(), j);
            const Quat raw(detail::FloatOf(q[3], ctx), detail::FloatOf(q[0], ctx), detail::FloatOf(q[1], ctx),
                           detail::FloatOf(q[2], ctx));
            // A zero quaternion has no direction; normalising it would give NaN.
            const float length = glm::length(raw);
            if (!(length > 1e-6f) || !std::isfinite(length))
                ctx.Fail("a non-zero quaternion {\"quat\": [x, y, z, w]}", j);
            v = glm::normalize(raw);
            return;
        }
        ctx.Fail(Expected(), j);
    }
};

template <>
struct FieldCodec<Color> {
    static const char* Expected() { return "a colour [r, g, b] or [r, g, b, a]"; }
    static void Read(const nlohmann::json& j, Color& v, FieldContext& ctx) {
        if (!j.is_array() || (j.size() != 3 && j.size() != 4)) ctx.Fail(Expected(), j);
        v.r = detail::NumberAt(j, 0, Expected(), ctx);
        v.g = detail::NumberAt(j, 1, Expected(), ctx);
        v.b = detail::NumberAt(j, 2, Expected(), ctx);
        v.a = j.size() == 4 ? detail::NumberAt(j, 3, Expected(), ctx) : 1.0f;
    }
};

template <>
struct FieldCodec<GameObject*> {
    static const char* Expected() { return "an object reference \"#id\" or \"@template\""; }
    static void Read(const nlohmann::json& j, GameObject*& v, FieldContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_string()) ctx.Fail(Expected(), j);
        v = ctx.ResolveObject(j.get<std::string>());
    }
};

Transform* TransformOf(GameObject* object);

template <>
struct FieldCodec<Transform*> {
    static const char* Expected() { return "an object reference \"#id\""; }
    static void Read(const nlohmann::json& j, Transform*& v, FieldContext& ctx) {
        GameObject* o = nullptr;
        FieldCodec<GameObject*>::Read(j, o, ctx);
        v = TransformOf(o);
    }
};

template <class C>
struct FieldCodec<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static const char* Expected() { return "a component reference \"#id:Type\""; }
    static void Read(const nlohmann::json& j, C*& v, FieldContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_string()) ctx.Fail(Expected(), j);
        v = dynamic_cast<C*>(ctx.ResolveComponent(j.get<std::string>(), typeid(C), [](const Component& c) {
            return dynamic_cast<const C*>(&c) != nullptr;
        }));
    }
};

#define CITYDRIVE_ASSET_CODEC(Ref, Resolver, What)                             \
    template <>                                                                \
    struct FieldCodec<Ref> {                                                   \
        static const char* Expected() { return What; }                         \
        static void Read(const nlohmann::json& j, Ref& v, FieldContext& ctx) { \
            if (j.is_null()) {                                                 \
                v = nullptr;                                                   \
                return;                                                        \
            }                                                                  \
            if (!j.is_string()) ctx.Fail(Expected(), j);                       \
            v = ctx.Resolver(j.get<std::string>());                            \
        }                                                                      \
    };
CITYDRIVE_ASSET_CODEC(SpriteRef, ResolveSprite, "a sprite name from the asset table")
CITYDRIVE_ASSET_CODEC(TextureRef, ResolveTexture, "a texture name from the asset table")
CITYDRIVE_ASSET_CODEC(AudioClipRef, ResolveClip, "a clip name from the asset table")
CITYDRIVE_ASSET_CODEC(AnimationClipRef, ResolveAnimation, "an animation clip name from the asset table")
#undef CITYDRIVE_ASSET_CODEC

template <class E>
struct FieldCodec<std::vector<E>> {
    static const char* Expected() { return "a list"; }
    static void Read(const nlohmann::json& j, std::vector<E>& v, FieldContext& ctx) {
        if (!j.is_array()) ctx.Fail(Expected(), j);
        std::vector<E> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.PushIndex(i);
            FieldCodec<E>::Read(j[i], out[i], ctx);
            ctx.PopIndex();
        }
        v = std::move(out);
    }
};

/// Shared integer arrays (mission lists shared with the save record); `null` leaves them absent.
template <>
struct FieldCodec<std::shared_ptr<std::vector<int32_t>>> {
    static const char* Expected() { return "a list of whole numbers or null"; }
    static void Read(const nlohmann::json& j, std::shared_ptr<std::vector<int32_t>>& v, FieldContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        auto list = std::make_shared<std::vector<int32_t>>();
        FieldCodec<std::vector<int32_t>>::Read(j, *list, ctx);
        v = std::move(list);
    }
};

namespace detail {
template <class... V>
constexpr int EventValueKind() {
    if constexpr (sizeof...(V) == 0) {
        return 0;
    } else if constexpr ((std::is_same_v<V, bool> && ...)) {
        return 3;
    } else if constexpr ((std::is_same_v<V, float> && ...)) {
        return 2;
    } else if constexpr ((std::is_same_v<V, int32_t> && ...)) {
        return 1;
    } else {
        return 4;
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
