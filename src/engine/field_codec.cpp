/*
 * Turns JSON values from a scene file into typed fields. A reader checks the JSON's shape, then
 * converts it or passes the text to the FieldContext, which resolves object, component and asset
 * references. A mismatch goes to `ctx.Fail`, which throws, so code after a check can rely on the
 * shape. Compound forms reuse the simpler readers, and the functions in `detail` do the JSON work
 * for the header's component, list and enumeration templates.
 */
#include "engine/field_codec.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace citydrive {

using nlohmann::json;

namespace {
/// A number as a float; values beyond the float range (which a plain conversion would make undefined) fail.
float FloatOf(const json& j, FieldContext& ctx) {
    if (!j.is_number()) ctx.Fail("a number", j);
    const double d = j.get<double>();
    // The test runs on the double, before narrowing: 3e38 passes, 1e39 is finite as a double but
    // above the float maximum (about 3.4e38) and fails.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        ctx.Fail("a number within the float range", j);
    return static_cast<float>(d);
}

// The index is pushed before the read, so that a failure inside FloatOf is reported with this
// element's position in the path.
float NumberAt(const json& j, size_t i, FieldContext& ctx) {
    ctx.PushIndex(i);
    const float f = FloatOf(j[i], ctx);
    ctx.PopIndex();
    return f;
}

/// An asset name from the asset table, or `null`.
template <class Ref>
void ReadAsset(const json& j, Ref& v, const char* expected, FieldContext& ctx,
               Ref (FieldContext::*resolve)(const std::string&)) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string()) ctx.Fail(expected, j);
    // `resolve` is a pointer to a virtual member, so the call reaches the override of the context
    // that was passed in.
    v = (ctx.*resolve)(j.get<std::string>());
}
}  // namespace

const char* FieldCodec<bool>::Expected() {
    return "true or false";
}
void FieldCodec<bool>::Read(const json& j, bool& v, FieldContext& ctx) {
    if (!j.is_boolean()) ctx.Fail(Expected(), j);
    v = j.get<bool>();
}

const char* FieldCodec<int32_t>::Expected() {
    return "a whole number";
}
void FieldCodec<int32_t>::Read(const json& j, int32_t& v, FieldContext& ctx) {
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
        // A float with no fraction counts as whole: 5.0 reads as 5, while 5.5 falls through to the
        // failure below. The magnitude is tested before the cast because converting an
        // out-of-range double to an integer is undefined.
        if (std::floor(d) == d && std::fabs(d) < 2147483648.0) {
            v = static_cast<int32_t>(d);
            return;
        }
    }
    ctx.Fail(Expected(), j);
}

const char* FieldCodec<float>::Expected() {
    return "a number";
}
void FieldCodec<float>::Read(const json& j, float& v, FieldContext& ctx) {
    v = FloatOf(j, ctx);
}

const char* FieldCodec<std::string>::Expected() {
    return "a text";
}
void FieldCodec<std::string>::Read(const json& j, std::string& v, FieldContext& ctx) {
    if (!j.is_string()) ctx.Fail(Expected(), j);
    v = j.get<std::string>();
}

const char* FieldCodec<Vec3>::Expected() {
    return "[x, y, z]";
}
void FieldCodec<Vec3>::Read(const json& j, Vec3& v, FieldContext& ctx) {
    if (!j.is_array() || j.size() != 3) ctx.Fail(Expected(), j);
    // Braces evaluate left to right, so the first bad element is the one reported, and `v` is
    // assigned only once all three have been read.
    v = {NumberAt(j, 0, ctx), NumberAt(j, 1, ctx), NumberAt(j, 2, ctx)};
}

const char* FieldCodec<Vec2>::Expected() {
    return "[x, y]";
}
void FieldCodec<Vec2>::Read(const json& j, Vec2& v, FieldContext& ctx) {
    if (!j.is_array() || j.size() != 2) ctx.Fail(Expected(), j);
    v = {NumberAt(j, 0, ctx), NumberAt(j, 1, ctx)};
}

const char* FieldCodec<Quat>::Expected() {
    return "Euler degrees [x, y, z] or {\"quat\": [x, y, z, w]}";
}
void FieldCodec<Quat>::Read(const json& j, Quat& v, FieldContext& ctx) {
    if (j.is_array() && j.size() == 3) {
        Vec3 e;
        // Going through the Vec3 reader gives a bad angle its own index in the error path.
        FieldCodec<Vec3>::Read(j, e, ctx);
        v = EulerDegrees(e);
        return;
    }
    if (j.is_object() && j.contains("quat") && j["quat"].is_array() && j["quat"].size() == 4) {
        const auto& q = j["quat"];
        // Checked up front so that a non-number reports the whole expected form; FloatOf can then
        // fail only on the range.
        for (size_t i = 0; i < 4; ++i)
            if (!q[i].is_number()) ctx.Fail(Expected(), j);
        // The file puts w last but the constructor takes it first: [0, 0, 0, 1] becomes w = 1, the
        // identity rotation.
        const Quat raw(FloatOf(q[3], ctx), FloatOf(q[0], ctx), FloatOf(q[1], ctx), FloatOf(q[2], ctx));
        // A zero quaternion has no direction; normalising it would give NaN.
        const float length = glm::length(raw);
        // Written as `!(length > ...)` so that NaN fails too. The finite test catches elements
        // that fit a float but whose squares do not: [1e20, 0, 0, 0] has an infinite length.
        if (!(length > 1e-6f) || !std::isfinite(length))
            ctx.Fail("a non-zero quaternion {\"quat\": [x, y, z, w]}", j);
        v = glm::normalize(raw);
        return;
    }
    ctx.Fail(Expected(), j);
}

const char* FieldCodec<Color>::Expected() {
    return "a colour [r, g, b] or [r, g, b, a]";
}
void FieldCodec<Color>::Read(const json& j, Color& v, FieldContext& ctx) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) ctx.Fail(Expected(), j);
    v.r = NumberAt(j, 0, ctx);
    v.g = NumberAt(j, 1, ctx);
    v.b = NumberAt(j, 2, ctx);
    // Three channels mean opaque: [1, 0, 0] gets alpha 1.
    v.a = j.size() == 4 ? NumberAt(j, 3, ctx) : 1.0f;
}

const char* FieldCodec<GameObject*>::Expected() {
    return "an object reference \"#id\" or \"@template\"";
}
void FieldCodec<GameObject*>::Read(const json& j, GameObject*& v, FieldContext& ctx) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string()) ctx.Fail(Expected(), j);
    v = ctx.ResolveObject(j.get<std::string>());
}

const char* FieldCodec<Transform*>::Expected() {
    return "an object reference \"#id\"";
}
void FieldCodec<Transform*>::Read(const json& j, Transform*& v, FieldContext& ctx) {
    GameObject* o = nullptr;
    // Shares the object reader, so the same reference forms and errors apply; for `null`,
    // TransformOf receives a null object.
    FieldCodec<GameObject*>::Read(j, o, ctx);
    v = TransformOf(o);
}

const char* FieldCodec<SpriteRef>::Expected() {
    return "a sprite name from the asset table";
}
void FieldCodec<SpriteRef>::Read(const json& j, SpriteRef& v, FieldContext& ctx) {
    ReadAsset(j, v, Expected(), ctx, &FieldContext::ResolveSprite);
}

const char* FieldCodec<TextureRef>::Expected() {
    return "a texture name from the asset table";
}
void FieldCodec<TextureRef>::Read(const json& j, TextureRef& v, FieldContext& ctx) {
    ReadAsset(j, v, Expected(), ctx, &FieldContext::ResolveTexture);
}

const char* FieldCodec<AudioClipRef>::Expected() {
    return "a clip name from the asset table";
}
void FieldCodec<AudioClipRef>::Read(const json& j, AudioClipRef& v, FieldContext& ctx) {
    ReadAsset(j, v, Expected(), ctx, &FieldContext::ResolveClip);
}

const char* FieldCodec<AnimationClipRef>::Expected() {
    return "an animation clip name from the asset table";
}
void FieldCodec<AnimationClipRef>::Read(const json& j, AnimationClipRef& v, FieldContext& ctx) {
    ReadAsset(j, v, Expected(), ctx, &FieldContext::ResolveAnimation);
}

const char* FieldCodec<std::shared_ptr<std::vector<int32_t>>>::Expected() {
    return "a list of whole numbers or null";
}
void FieldCodec<std::shared_ptr<std::vector<int32_t>>>::Read(const json& j,
                                                             std::shared_ptr<std::vector<int32_t>>& v,
                                                             FieldContext& ctx) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    // `null` gives a null pointer, while [] gives a pointer to an empty list, so the two stay
    // distinguishable. Filling a new vector leaves any other holder of the old one untouched, and
    // a bad element throws before `v` changes.
    auto list = std::make_shared<std::vector<int32_t>>();
    FieldCodec<std::vector<int32_t>>::Read(j, *list, ctx);
    v = std::move(list);
}

namespace detail {

Component* ReadComponentRef(const json& j, const std::type_info& wanted, FieldContext::ComponentTest isWanted,
                            FieldContext& ctx) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) ctx.Fail("a component reference \"#id:Type\"", j);
    return ctx.ResolveComponent(j.get<std::string>(), wanted, isWanted);
}

size_t ListSize(const json& j, FieldContext& ctx) {
    if (!j.is_array()) ctx.Fail("a list", j);
    return j.size();
}

// `index` must be below ListSize, since a const JSON array does not check its bounds; the list
// reader loops within that size.
const json& ListElement(const json& j, size_t index) {
    return j[index];
}

size_t ReadEnumIndex(const json& j, std::span<const char* const> names, const char* expected,
                     FieldContext& ctx) {
    // Doubles as the not-found marker: with names {"EmptyOff", "AI"}, "AI" stops at 1, while "ai"
    // runs to 2, the size, and fails. The caller uses the result as an index into the
    // enumeration's entries, so both tables must keep the same order.
    size_t index = 0;
    if (j.is_string()) {
        const auto& name = j.get_ref<const std::string&>();
        while (index < names.size() && name != names[index]) ++index;
    }
    if (!j.is_string() || index == names.size()) ctx.Fail(expected, j);
    return index;
}

std::string OneOfNames(std::span<const char* const> names) {
    std::string text = "one of ";
    for (size_t i = 0; i < names.size(); ++i) {
        if (i) text += ", ";
        text += "\"";
        text += names[i];
        text += "\"";
    }
    return text;
}

}  // namespace detail

}  // namespace citydrive
