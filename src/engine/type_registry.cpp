/*
 * Keeps the table of component types, found by name or by C++ type, and converts arguments for
 * operations called by name. TypeBuilder adds an entry and fills it; later lookups of fields and
 * operations climb from a type through its bases.
 */
#include "engine/type_registry.h"

#include "engine/game_object.h"
#include "engine/log.h"

namespace citydrive {

// Built on first use, so registrations running during static initialisation find it ready whatever
// order the source files initialise in.
TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
    auto& slot = byName_[name];
    if (slot) {
        Log::Errorf("Component type '{}' is registered twice; keeping the first", name);
        return *slot;
    }
    slot = std::make_unique<TypeInfo>();
    slot->name = std::move(name);
    slot->type = type;
    // This second index only borrows the entry. The unique_ptr in byName_ owns it and keeps its
    // address stable as the map grows.
    byType_[type] = slot.get();
    return *slot;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, info] : byName_) out.push_back(name);
    return out;
}

// `void` marks a type without a base. The base is looked up on each call, so a parent may register
// after its child; an unregistered one ends the chain.
const TypeInfo* TypeInfo::baseInfo() const {
    if (base == std::type_index(typeid(void))) return nullptr;
    return TypeRegistry::Instance().Find(base);
}

// Searches the type itself before its bases, so a derived field hides an inherited one of the same
// name.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->baseInfo())
        for (const auto& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view op) const {
    for (const TypeInfo* t = this; t; t = t->baseInfo())
        for (const auto& o : t->operations)
            if (o.name == op) return &o;
    return nullptr;
}

// Unknown names also give None, so a caller cannot tell a misspelt kind from no argument.
ArgKind ArgKindFromName(std::string_view name) {
    if (name == "int") return ArgKind::Int;
    if (name == "float") return ArgKind::Float;
    if (name == "bool") return ArgKind::Bool;
    if (name == "text") return ArgKind::Text;
    if (name == "object") return ArgKind::Object;
    if (name == "component") return ArgKind::Component;
    return ArgKind::None;
}

const char* ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "no argument";
        case ArgKind::Int:
            return "a whole number";
        case ArgKind::Float:
            return "a number";
        case ArgKind::Bool:
            return "true or false";
        case ArgKind::Text:
            return "a text";
        case ArgKind::Object:
            return "an object reference";
        case ArgKind::Component:
            return "a component reference";
    }
    return "?";
}

namespace detail {
int32_t ArgTraits<int32_t>::From(const OperationArg& a) {
    if (auto* i = std::get_if<int32_t>(&a)) return *i;
    // The cast drops the fraction: 2.9 becomes 2 and -2.9 becomes -2.
    if (auto* f = std::get_if<float>(&a)) return static_cast<int32_t>(*f);
    return 0;
}
float ArgTraits<float>::From(const OperationArg& a) {
    if (auto* f = std::get_if<float>(&a)) return *f;
    if (auto* i = std::get_if<int32_t>(&a)) return static_cast<float>(*i);
    return 0.0f;
}
// Numbers are not converted, so an int 1 reads as false.
bool ArgTraits<bool>::From(const OperationArg& a) {
    if (auto* b = std::get_if<bool>(&a)) return *b;
    return false;
}
std::string ArgTraits<std::string>::From(const OperationArg& a) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    return {};
}
GameObject* ArgTraits<GameObject*>::From(const OperationArg& a) {
    if (auto* o = std::get_if<GameObject*>(&a)) return *o;
    // A component stands for the object it sits on; a null component stays null.
    if (auto* c = std::get_if<Component*>(&a)) return *c ? &(*c)->gameObject() : nullptr;
    return nullptr;
}
// An object reference is not searched for a component and gives null. ArgTraits then narrows the
// result with dynamic_cast, so a component of the wrong type becomes null too.
Component* ComponentArg(const OperationArg& a) {
    if (auto* c = std::get_if<Component*>(&a)) return *c;
    return nullptr;
}
}  // namespace detail

Transform* TransformOf(GameObject* object) {
    return object ? &object->transform() : nullptr;
}

}  // namespace citydrive
