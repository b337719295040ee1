#pragma once
// One object of a scene file as the loader understood it: templates already expanded, own keys checked,
// every field value kept as written (with its JSON path) so that loading and Instantiate build objects the
// same way and report problems at the place in the file where they were written.
//
// Ids live in scopes. Scope 0 holds the ids written in the file's `objects`; every expansion of a template
// (each instance, and the template's own prefab copy) opens a fresh scope for the ids written inside the
// template, so two instances of one template never clash and a reference inside an instance finds that
// instance's objects first.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math.h"

namespace citydrive {

struct TypeInfo;
struct FieldInfo;

struct ObjectDescription {
    /// A field value as written, read into the component when references can be resolved.
    struct Field {
        std::string name;                 ///< field name
        const FieldInfo* info = nullptr;  ///< the registered field
        nlohmann::json value;             ///< the value as written
        std::string path;                 ///< JSON path of the value, for messages
        int scope = 0;                    ///< id scope the value was written in (0: the file's ids)
    };
    struct Component {
        const TypeInfo* info = nullptr;  ///< the registered type
        std::string path;                ///< JSON path of the component entry
        bool enabled = true;             ///< the component's own switch, default on
        std::vector<Field> fields;       ///< in the order they are read
    };
    struct Id {
        std::string id;  ///< the id as written
        int scope = 0;   ///< scope it names an object in
    };

    std::string path;                   ///< JSON path of the object ("objects[3].children[0]")
    std::string templateName;           ///< template it was made from, empty when written in place
    std::vector<Id> ids;                ///< usually one; an instance can carry its own and its template's
    std::string name = "GameObject";    ///< object name
    std::string tag = "Untagged";       ///< tag, default "Untagged"
    bool active = true;                 ///< own active flag, default true
    Vec3 position{0, 0, 0};             ///< local position
    Quat rotation{1, 0, 0, 0};          ///< local rotation
    Vec3 scale{1, 1, 1};                ///< local scale
    std::vector<Component> components;  ///< in file order
    std::vector<std::unique_ptr<ObjectDescription>> children;  ///< in file order

    /// The id this object has in scope 0 (the one scenes find it by), or "".
    const std::string& fileId() const {
        static const std::string none;
        for (const Id& i : ids)
            if (i.scope == 0) return i.id;
        return none;
    }
    bool HasId(const std::string& id, int scope) const {
        for (const Id& i : ids)
            if (i.scope == scope && i.id == id) return true;
        return false;
    }
};

}  // namespace citydrive
