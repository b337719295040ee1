#pragma once
// Component types register their name, a factory, their scene-data fields and their public operations next
// to the class, so scenes can set fields by name and buttons and Invoke can reach operations by name:
//
//   CITYDRIVE_COMPONENT(CheckPointMission) {
//       type.Field("checkpoints", &CheckPointMission::checkpoints)
//           .Field("startingPoint", &CheckPointMission::startingPoint)
//           .Operation("ReachCheckpoint", &CheckPointMission::ReachCheckpoint);
//   }
//
// A type that derives from another registered type names it with `.Base<Parent>()` and inherits its fields
// and operations. Operations take no argument or one of: int32_t, float, bool, std::string, GameObject*, or a
// pointer to a component type; a return value is ignored.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/component.h"
#include "engine/field_codec.h"

namespace citydrive {

class FieldContext;

/// Argument of an operation called by name (a button listener's "arg", or nothing).
using OperationArg = std::variant<std::monostate, int32_t, float, bool, std::string, GameObject*, Component*>;

struct FieldInfo {
    std::string name;
    std::string
        typeName;  ///< what the scene file must give, for messages ("a number", "an object reference")
    std::function<void(Component&, const nlohmann::json&, FieldContext&)> read;
};

struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const OperationArg&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::type_index base = typeid(void);
    std::function<Component&(GameObject&)> add;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* FindField(std::string_view field) const;
    const OperationInfo* FindOperation(std::string_view op) const;
    const TypeInfo* baseInfo() const;
};

class TypeRegistry {
  public:
    static TypeRegistry& Instance();
    TypeInfo& Add(std::string name, std::type_index type);
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    std::vector<std::string> Names() const;

  private:
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
};

namespace detail {
template <class A>
struct ArgTraits;
template <>
struct ArgTraits<void> {
    static constexpr ArgKind kind = ArgKind::None;
};
template <>
struct ArgTraits<int32_t> {
    static constexpr ArgKind kind = ArgKind::Int;
    static int32_t From(const OperationArg& a);
};
template <>
struct ArgTraits<float> {
    static constexpr ArgKind kind = ArgKind::Float;
    static float From(const OperationArg& a);
};
template <>
struct ArgTraits<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
    static bool From(const OperationArg& a);
};
template <>
struct ArgTraits<std::string> {
    static constexpr ArgKind kind = ArgKind::Text;
    static std::string From(const OperationArg& a);
};
template <>
struct ArgTraits<GameObject*> {
    static constexpr ArgKind kind = ArgKind::Object;
    static GameObject* From(const OperationArg& a);
};
Component* ComponentArg(const OperationArg& a);
template <class A>
struct ArgTraits<A*> {
    static_assert(std::is_base_of_v<Component, A>, "pointer arguments must be components or GameObject*");
    static constexpr ArgKind kind = ArgKind::Component;
    static A* From(const OperationArg& a) { return dynamic_cast<A*>(ComponentArg(a)); }
};
}  // namespace detail

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(const char* name) : info_(&TypeRegistry::Instance().Add(name, typeid(T))) {
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            info_->add = [](GameObject& o) -> Component& { return o.AddComponent<T>(); };
        }
    }

    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        info_->base = typeid(B);
        return *this;
    }

    /// A scene-data field; the file gives it under `name`. See field_codec.h for the value forms.
    template <class M, class Owner>
    TypeBuilder& Field(const char* name, M Owner::*member);

    template <class R, class Owner>
    TypeBuilder& Operation(const char* name, R (Owner::*fn)()) {
        info_->operations.push_back(
            {name, ArgKind::None, [fn](Component& c, const OperationArg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    template <class R, class Owner, class A>
    TypeBuilder& Operation(const char* name, R (Owner::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        info_->operations.push_back(
            {name, detail::ArgTraits<Arg>::kind, [fn](Component& c, const OperationArg& a) {
                 (static_cast<T&>(c).*fn)(detail::ArgTraits<Arg>::From(a));
             }});
        return *this;
    }

  private:
    TypeInfo* info_;
};

#define CITYDRIVE_CAT_INNER(a, b) a##b
#define CITYDRIVE_CAT(a, b) CITYDRIVE_CAT_INNER(a, b)
/// Registers component type `T` (its name is the class name); the block that follows describes it.
#define CITYDRIVE_COMPONENT(T)                                                            \
    static void CITYDRIVE_CAT(citydriveDescribe_, T)(::citydrive::TypeBuilder<T> & type); \
    [[maybe_unused]] static const bool CITYDRIVE_CAT(citydriveRegistered_, T) = [] {      \
        ::citydrive::TypeBuilder<T> builder(#T);                                          \
        CITYDRIVE_CAT(citydriveDescribe_, T)(builder);                                    \
        return true;                                                                      \
    }();                                                                                  \
    static void CITYDRIVE_CAT(citydriveDescribe_, T)([[maybe_unused]] ::citydrive::TypeBuilder<T> & type)

template <class T>
template <class M, class Owner>
TypeBuilder<T>& TypeBuilder<T>::Field(const char* name, M Owner::*member) {
    info_->fields.push_back(
        {name, FieldCodec<M>::Expected(), [member](Component& c, const nlohmann::json& j, FieldContext& ctx) {
             FieldCodec<M>::Read(j, static_cast<T&>(c).*member, ctx);
         }});
    return *this;
}
}  // namespace citydrive
