/*
 * Turns a parsed scene document into object descriptions and asset tables in the SceneFile, adding
 * problems to the error list and carrying on where it can. Run reads assets first, then expands
 * the templates, then the objects. ExpandNode and ApplyKeys call each other down the tree; a node
 * that names a template starts from a new expansion made by ExpandTemplate, and its own keys are
 * laid over that. The stack of open templates, the scope counter and the flag that allows moving
 * values out of the document are shared along the way.
 */
#include "engine/scene_expander.h"

#include <algorithm>

#include "engine/audio/sound_patch.h"
#include "engine/scene_error_list.h"
#include "engine/scene_file.h"
#include "engine/scene_messages.h"
#include "engine/type_registry.h"

namespace citydrive {

namespace {
using nlohmann::json;

const std::vector<std::string> kTopKeys = {"assets", "objects", "templates"};
// "template" is listed although this list is checked against nodes without that key: a misspelling
// of it can then be matched to the right word. "fields" is absent, so overrides on a plain object
// are reported as an unknown key.
const std::vector<std::string> kObjectKeys = {"active",   "children", "components", "id",  "name",
                                              "position", "rotation", "scale",      "tag", "template"};
const std::vector<std::string> kInstanceKeys = {"active", "children", "components", "fields",
                                                "id",     "name",     "position",   "rotation",
                                                "scale",  "tag",      "template"};
const std::vector<std::string> kComponentKeys = {"enabled", "fields", "type"};
const std::vector<std::string> kAssetTables = {"animations", "clips", "sprites", "textures"};
const std::vector<std::string> kPictureKeys = {"color", "image"};
const std::vector<std::string> kClipKeys = {"synth", "file", "length", "tone"};
const std::vector<std::string> kAnimationKeys = {"length", "loop"};

// Lists the inherited fields along with the type's own, for the message about an unknown field
// name.
std::vector<std::string> FieldNames(const TypeInfo& info) {
    std::vector<std::string> names;
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = &info; t; t = t->baseInfo()) chain.push_back(t);
    // Base fields first, as the type reads top-down.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const auto& f : (*it)->fields) names.push_back(f.name);
    return names;
}

// Compares TypeInfo addresses from `info` up through its bases, and a type counts as itself. An
// override key may therefore name a base type and match a component of a derived one.
bool IsA(const TypeInfo* info, const TypeInfo* wanted) {
    for (const TypeInfo* t = info; t; t = t->baseInfo())
        if (t == wanted) return true;
    return false;
}

std::vector<std::string> ComponentNames(const ObjectDescription& desc) {
    std::vector<std::string> names;
    for (const auto& c : desc.components) names.push_back(c.info->name);
    return names;
}

/// Ids are written after "#" in references, so they keep to characters that cannot be confused with the
/// "/Child" and ":Type" parts.
bool IsValidId(const std::string& id) {
    // all_of is true for an empty range, so the empty id has to be refused separately.
    if (id.empty()) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        // Only ASCII passes: the bytes of an accented letter in UTF-8 fail every comparison.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.';
    });
}

// Expects the closing name repeated at the end, as ExpandTemplate builds it. For example b, c, a,
// b loses its last name and rotates to a, b, c, the same key that a, b, c, a gives. The names left
// are distinct, so the least one is unambiguous.
std::string CycleKey(std::vector<std::string> cycle) {
    // The same cycle found from another entry point is the same problem: rotate it to start at its least
    // name.
    cycle.pop_back();
    auto least = std::min_element(cycle.begin(), cycle.end());
    std::rotate(cycle.begin(), least, cycle.end());
    return JoinNames(cycle);
}
}  // namespace

SceneExpander::SceneExpander(SceneFile& file, json& document, SceneErrorList& errors)
    : file_(file), document_(document), errors_(errors), values_(file.label) {}

void SceneExpander::Error(const std::string& path, const std::string& text) {
    errors_.Add(SceneMessage(file_.label, path, text));
}

// Reports each unknown key and goes on to the next. The callers then read the keys they do know,
// so one misspelling does not hide other problems in the same node.
bool SceneExpander::CheckKeys(const json& node, const std::string& path,
                              const std::vector<std::string>& allowed) {
    bool ok = true;
    for (const auto& [key, value] : node.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
        // The document's root has an empty path, so its keys are shown without a leading dot.
        Error(path.empty() ? key : path + "." + key, "unknown key \"" + key + "\"" +
                                                         DidYouMean(key, allowed) + "; the keys here are " +
                                                         JoinNames(allowed));
        ok = false;
    }
    return ok;
}

// Turns the SceneError a codec throws for a bad value into an entry of the error list, so the
// caller can go on to the next key. The result tells whether the value was read.
template <class T>
bool SceneExpander::ReadValue(const json& value, const std::string& path, T& out) {
    // Has to come before the read: `values_` is shared by all reads and would otherwise still
    // carry the path of the previous value.
    values_.SetPath(path);
    try {
        FieldCodec<T>::Read(value, out, values_);
        return true;
    } catch (const SceneError& e) {
        errors_.Add(e.what());
        return false;
    }
}

// A root that is not an object ends the run, while a malformed "assets" or "templates" section
// costs an error and the remaining sections are still expanded.
void SceneExpander::Run() {
    if (!document_.is_object()) {
        Error("", "expected an object with \"objects\" (and optionally \"assets\" and \"templates\"), got " +
                      DescribeJson(document_));
        return;
    }
    CheckKeys(document_, "", kTopKeys);
    if (auto it = document_.find("assets"); it != document_.end()) ReadAssets(*it);

    if (auto it = document_.find("templates"); it != document_.end()) {
        if (it->is_object()) {
            // Points into the document itself, and has to be set before any expansion because
            // ExpandTemplate finds names through it. It stays unset when the section is missing or
            // malformed, and then every template reference is reported as unknown.
            templates_ = &*it;
        } else {
            Error("templates", "expected an object of templates by name, got " + DescribeJson(*it));
        }
    }
    // Every template is built once as a prefab, whether or not an object uses it, so a template's problems
    // show up before anything instantiates it.
    if (templates_) {
        for (const auto& [name, body] : templates_->items()) {
            auto desc = ExpandTemplate(name, "templates." + name);
            if (desc) {
                file_.templates[name] = std::move(desc);
            } else {
                // Reached when the template's root cannot be made, because it is not an object or
                // its own "template" failed. A child that fails is merely left out, and the
                // template is kept.
                file_.brokenTemplates.insert(name);
            }
        }
    }

    auto objects = document_.find("objects");
    if (objects == document_.end()) {
        Error("", "expected the key \"objects\" (a list of objects)");
        return;
    }
    if (!objects->is_array()) {
        Error("objects", "expected a list of objects, got " + DescribeJson(*objects));
        return;
    }
    // The objects list is walked once, so its field values may be moved out of the document
    // instead of copied. ExpandTemplate turns this off while it is inside a template body.
    movingFields_ = true;
    for (size_t i = 0; i < objects->size(); ++i) {
        // Everything written directly in the list, children included, shares scope 0, so ids must
        // be unique across the whole list. The index comes from the document, so paths stay right
        // after an object has been dropped.
        auto desc = ExpandNode((*objects)[i], "objects[" + std::to_string(i) + "]", 0);
        if (desc) file_.objects.push_back(std::move(desc));
    }
}

void SceneExpander::ReadAssets(const json& assets) {
    if (!assets.is_object()) {
        Error("assets",
              "expected an object with " + JoinNames(kAssetTables) + ", got " + DescribeJson(assets));
        return;
    }
    CheckKeys(assets, "assets", kAssetTables);
    // The frame shared by the four tables: a missing table is skipped, a malformed one is
    // reported, and an entry that is not an object is passed over while its neighbours are still
    // read.
    auto table = [&](const char* key, const std::vector<std::string>& keys, auto&& read) {
        auto it = assets.find(key);
        if (it == assets.end()) return;
        const std::string path = std::string("assets.") + key;
        if (!it->is_object()) {
            Error(path, "expected an object of assets by name, got " + DescribeJson(*it));
            return;
        }
        for (const auto& [name, entry] : it->items()) {
            const std::string entryPath = path + "." + name;
            if (!entry.is_object()) {
                Error(entryPath,
                      "expected an object with " + JoinNames(keys) + ", got " + DescribeJson(entry));
                continue;
            }
            CheckKeys(entry, entryPath, keys);
            read(name, entry, entryPath);
        }
    };
    auto positive = [&](const json& entry, const char* key, const std::string& path, float& out) {
        auto v = entry.find(key);
        if (v == entry.end()) return;
        // Reads into a local first, so a missing, unreadable or rejected value leaves `out` at the
        // default it came with.
        float f = out;
        if (!ReadValue(*v, path + "." + key, f)) return;
        // Negated rather than written as f <= 0, so that NaN would be refused too.
        if (!(f > 0.0f)) {
            Error(path + "." + key, "expected a number above 0, got " + DescribeJson(*v));
            return;
        }
        out = f;
    };
    // Serves sprites and textures alike by taking the asset type from the map. The map holds
    // pointers to const, so the const is stripped to fill the asset before it is stored. A bad
    // color or image is reported, but the asset is still stored and its name stays known.
    auto picture = [&](auto& target, const std::string& name, const json& entry, const std::string& path) {
        using Asset =
            std::remove_const_t<typename std::remove_cvref_t<decltype(target)>::mapped_type::element_type>;
        auto asset = std::make_shared<Asset>();
        asset->name = name;
        if (auto v = entry.find("color"); v != entry.end()) ReadValue(*v, path + ".color", asset->color);
        if (auto v = entry.find("image"); v != entry.end()) ReadValue(*v, path + ".image", asset->image);
        target[name] = std::move(asset);
    };
    table("sprites", kPictureKeys, [&](const std::string& name, const json& e, const std::string& p) {
        picture(file_.sprites, name, e, p);
    });
    table("textures", kPictureKeys, [&](const std::string& name, const json& e, const std::string& p) {
        picture(file_.textures, name, e, p);
    });
    table("clips", kClipKeys, [&](const std::string& name, const json& e, const std::string& p) {
        auto clip = std::make_shared<AudioClip>();
        clip->name = name;
        // The sound is looked up only once the name has been read, so a value of the wrong type
        // gives one message, not two. The clip is stored in either case.
        if (auto v = e.find("synth"); v != e.end() && ReadValue(*v, p + ".synth", clip->synth) &&
                                      SoundPatch::Find(clip->synth) == nullptr)
            Error(p + ".synth", "expected the name of one of the game's sounds, got " + DescribeJson(*v));
        if (auto v = e.find("file"); v != e.end()) ReadValue(*v, p + ".file", clip->file);
        positive(e, "length", p, clip->length);
        positive(e, "tone", p, clip->tone);
        file_.clips[name] = std::move(clip);
    });
    table("animations", kAnimationKeys, [&](const std::string& name, const json& e, const std::string& p) {
        auto anim = std::make_shared<AnimationClip>();
        anim->name = name;
        positive(e, "length", p, anim->length);
        if (auto v = e.find("loop"); v != e.end()) ReadValue(*v, p + ".loop", anim->loop);
        file_.animations[name] = std::move(anim);
    });
}

// Builds a new tree on each call, so an instance can change its copy without touching another's.
// `refPath` is where the template was named, and errors about the name itself point there. Null
// means there is no description; the reason may already have been reported, as with a cycle met
// before.
std::unique_ptr<ObjectDescription> SceneExpander::ExpandTemplate(const std::string& name,
                                                                 const std::string& refPath) {
    if (!templates_ || !templates_->contains(name)) {
        std::vector<std::string> names;
        if (templates_)
            for (const auto& [n, body] : templates_->items()) names.push_back(n);
        Error(refPath, "no template \"" + name + "\"" + DidYouMean(name, names) + "; the templates are " +
                           JoinNames(names));
        return nullptr;
    }
    if (std::find(expanding_.begin(), expanding_.end(), name) != expanding_.end()) {
        // `expanding_` is the chain of templates open right now. With a, b, c open and b asked for
        // again, the slice is b, c and closing it shows "b -> c -> b"; a is only the way in and is
        // left out.
        std::vector<std::string> cycle(std::find(expanding_.begin(), expanding_.end(), name),
                                       expanding_.end());
        cycle.push_back(name);
        std::string shown;
        for (const auto& n : cycle) shown += (shown.empty() ? "" : " -> ") + n;
        if (reportedCycles_.insert(CycleKey(cycle)).second)
            Error(refPath, "template cycle: " + shown + "; a template cannot contain itself");
        return nullptr;
    }
    // Checked after the cycle test, so a cycle gets its own message instead of running into this
    // limit, which bounds the recursion of long chains.
    if (expanding_.size() >= kMaxTemplateDepth) {
        Error(refPath, "templates nested more than " + std::to_string(kMaxTemplateDepth) + " deep");
        return nullptr;
    }
    expanding_.push_back(name);
    // Restored after the body is done, because the instance's own keys are applied next and, in
    // the objects list, may still be moved.
    const bool moving = movingFields_;
    movingFields_ = false;  // the template is expanded again for its next instance
    // A new scope for each expansion lets two instances hold the same ids without counting as
    // duplicates. The path starts at the template, not the instance, so a problem in the body is
    // worded the same each time and the error list keeps it once.
    auto desc = ExpandNode((*templates_)[name], "templates." + name, nextScope_++);
    movingFields_ = moving;
    expanding_.pop_back();
    // When a template's root is itself an instance, the inner call sets its name first and this
    // replaces it, so the outermost template's name remains.
    if (desc) desc->templateName = name;
    return desc;
}

// Returns null when no object can be described; the callers leave such a node out and go on with
// its siblings. `scope` belongs to the text the node is written in, and is passed on to its ids,
// field values and children.
std::unique_ptr<ObjectDescription> SceneExpander::ExpandNode(json& node, const std::string& path, int scope) {
    if (!node.is_object()) {
        Error(path, "expected an object, got " + DescribeJson(node));
        return nullptr;
    }
    auto templateKey = node.find("template");
    if (templateKey == node.end()) {
        CheckKeys(node, path, kObjectKeys);
        auto desc = std::make_unique<ObjectDescription>();
        desc->path = path;
        // The id serves as the name until a "name" key replaces it. An instance does not get this
        // default and keeps the name its template gave.
        if (auto id = node.find("id"); id != node.end() && id->is_string())
            desc->name = id->get<std::string>();
        ApplyKeys(node, path, scope, *desc, false);
        return desc;
    }
    CheckKeys(node, path, kInstanceKeys);
    if (!templateKey->is_string()) {
        Error(path + ".template", "expected a template name, got " + DescribeJson(*templateKey));
        // The instance is dropped here, so its id is recorded as belonging to something written
        // but not built. Ids on children listed under it are not recorded, since those are never
        // visited.
        MarkBroken(node, scope);
        return nullptr;
    }
    auto desc = ExpandTemplate(templateKey->get<std::string>(), path + ".template");
    if (!desc) {
        MarkBroken(node, scope);
        return nullptr;
    }
    // The root now carries the place of the instance, while components and children that came from
    // the template keep their paths inside it.
    desc->path = path;
    // Runs after the template was expanded, so the instance's values win. Its components and
    // children are appended after the template's.
    ApplyKeys(node, path, scope, *desc, true);
    return desc;
}

void SceneExpander::MarkBroken(const json& node, int scope) {
    if (auto id = node.find("id"); id != node.end() && id->is_string())
        file_.brokenIds.insert({scope, id->get<std::string>()});
}

void SceneExpander::AddId(ObjectDescription& desc, const json& id, const std::string& path, int scope) {
    if (!id.is_string() || !IsValidId(id.get<std::string>())) {
        Error(path + ".id", "expected an id of letters, digits, '_', '-' or '.', got " + DescribeJson(id));
        return;
    }
    const std::string text = id.get<std::string>();
    // emplace leaves an existing entry alone, so `it->second` is the path of the first use. The
    // first object keeps the id; the later one is still built, but without it.
    auto [it, fresh] = idPaths_.emplace(std::make_pair(scope, text), path);
    if (!fresh) {
        Error(path + ".id", "duplicate id \"" + text + "\" (already given at " + it->second + ")");
        return;
    }
    // An object can hold several ids. If a template root has id "body" in scope 3 and its instance
    // has id "taxi" in scope 0, the one object carries both pairs, each found in its own scope.
    desc.ids.push_back({text, scope});
}

void SceneExpander::ApplyKeys(json& node, const std::string& path, int scope, ObjectDescription& desc,
                              bool isInstance) {
    if (auto v = node.find("id"); v != node.end()) AddId(desc, *v, path, scope);
    // A key that is absent leaves what `desc` already holds: the defaults for a plain object, the
    // template's values for an instance.
    if (auto v = node.find("name"); v != node.end()) ReadValue(*v, path + ".name", desc.name);
    if (auto v = node.find("tag"); v != node.end()) ReadValue(*v, path + ".tag", desc.tag);
    if (auto v = node.find("active"); v != node.end()) ReadValue(*v, path + ".active", desc.active);
    if (auto v = node.find("position"); v != node.end()) ReadValue(*v, path + ".position", desc.position);
    if (auto v = node.find("rotation"); v != node.end()) ReadValue(*v, path + ".rotation", desc.rotation);
    if (auto v = node.find("scale"); v != node.end()) ReadValue(*v, path + ".scale", desc.scale);
    // Done before the node's own components and children are added, so overrides reach what came
    // from the template and not what the instance adds itself.
    if (isInstance) {
        if (auto v = node.find("fields"); v != node.end())
            ApplyFieldOverrides(*v, path + ".fields", scope, desc);
    }
    if (auto v = node.find("components"); v != node.end()) {
        if (!v->is_array()) {
            Error(path + ".components", "expected a list of components, got " + DescribeJson(*v));
        } else {
            for (size_t i = 0; i < v->size(); ++i) {
                ObjectDescription::Component component;
                if (ReadComponent((*v)[i], path + ".components[" + std::to_string(i) + "]", scope, component))
                    desc.components.push_back(std::move(component));
            }
        }
    }
    if (auto v = node.find("children"); v != node.end()) {
        if (!v->is_array()) {
            Error(path + ".children", "expected a list of objects, got " + DescribeJson(*v));
        } else {
            for (size_t i = 0; i < v->size(); ++i) {
                // A child listed on an instance takes the scope of the place it is written in, not
                // the scope of the instance's template.
                auto child = ExpandNode((*v)[i], path + ".children[" + std::to_string(i) + "]", scope);
                if (child) desc.children.push_back(std::move(child));
            }
        }
    }
}

// False means the component must be left out, because its type is missing, unknown or cannot be
// added. Bad keys or field values are reported too, but still give true, and the component is kept
// with the fields that could be used.
bool SceneExpander::ReadComponent(json& node, const std::string& path, int scope,
                                  ObjectDescription::Component& out) {
    if (!node.is_object()) {
        Error(path, "expected a component {\"type\": ..., \"fields\": {...}}, got " + DescribeJson(node));
        return false;
    }
    CheckKeys(node, path, kComponentKeys);
    auto type = node.find("type");
    if (type == node.end() || !type->is_string()) {
        Error(path + ".type", type == node.end()
                                  ? "expected the key \"type\" (a component type name)"
                                  : "expected a component type name, got " + DescribeJson(*type));
        return false;
    }
    const std::string typeName = type->get<std::string>();
    const TypeInfo* info = TypeRegistry::Instance().Find(typeName);
    if (!info) {
        Error(path + ".type", "unknown component type \"" + typeName + "\"" +
                                  DidYouMean(typeName, TypeRegistry::Instance().Names()));
        return false;
    }
    if (!info->add) {
        Error(path + ".type", "\"" + typeName +
                                  "\" cannot be added to an object (it is abstract); use a type "
                                  "built on it");
        return false;
    }
    // Set before the fields are read, since AddField looks each name up through it.
    out.info = info;
    out.path = path;
    if (auto v = node.find("enabled"); v != node.end()) ReadValue(*v, path + ".enabled", out.enabled);
    if (auto fields = node.find("fields"); fields != node.end()) {
        if (!fields->is_object()) {
            Error(path + ".fields",
                  "expected an object of field values by name, got " + DescribeJson(*fields));
        } else {
            for (auto field = fields->begin(); field != fields->end(); ++field)
                AddField(out, field.key(), field.value(), path + ".fields." + field.key(), scope);
        }
    }
    return true;
}

// Stores the raw JSON value without interpreting it. Whether it is moved or copied follows
// `movingFields_`: a moved value leaves null in the document, which would spoil the next expansion
// of a template.
void SceneExpander::AddField(ObjectDescription::Component& component, const std::string& name, json& value,
                             const std::string& path, int scope) {
    const FieldInfo* field = component.info->FindField(name);
    if (!field) {
        const auto names = FieldNames(*component.info);
        Error(path, component.info->name + " has no field \"" + name + "\"" + DidYouMean(name, names) +
                        "; its fields are " + JoinNames(names));
        return;
    }
    // An override replaces the template's value in place, so the value is read once, in the template's order.
    for (auto& f : component.fields) {
        // Compares the FieldInfo, not the name. If the template gives speed 5 and the instance 8,
        // the entry keeps its position in the list and now holds 8.
        if (f.info == field) {
            f.value = movingFields_ ? std::move(value) : value;
            // The value now comes from the instance's text, so its path and scope go with it. With
            // the old scope, a "#id" in the override would be looked up among the template's ids.
            f.path = path;
            f.scope = scope;
            return;
        }
    }
    component.fields.push_back({name, field, movingFields_ ? std::move(value) : value, path, scope});
}

// Finds the component each key names and hands its values to AddField. A key that leads nowhere is
// reported and skipped, and the other keys still apply.
void SceneExpander::ApplyFieldOverrides(json& fields, const std::string& path, int scope,
                                        ObjectDescription& desc) {
    if (!fields.is_object()) {
        Error(path,
              "expected an object {\"ComponentType\": {\"field\": value}}, got " + DescribeJson(fields));
        return;
    }
    for (auto entry = fields.begin(); entry != fields.end(); ++entry) {
        const std::string& key = entry.key();
        json& values = entry.value();
        const std::string keyPath = path + "." + key;
        // "Type" names a component of the instance's own object; "Child/Sub:Type" one of a descendant.
        std::string childPath, typeName = key;
        // Splits at the last colon, so a child name may itself contain one: "A:B:Gun" gives the
        // path "A:B" and the type "Gun".
        if (const size_t colon = key.rfind(':'); colon != std::string::npos) {
            childPath = key.substr(0, colon);
            typeName = key.substr(colon + 1);
        }
        ObjectDescription* target = &desc;
        std::string walked;
        size_t start = 0;
        // For "Body/Wheel:Motor" the first round takes "Body" and sets start to 5, and the second
        // takes "Wheel", finds no further slash and stops. An empty path skips the loop and stays
        // on the instance's own object. The test is <= so that a trailing slash, as in "Body/",
        // yields an empty part and is reported instead of ignored.
        while (!childPath.empty() && start <= childPath.size()) {
            const size_t slash = childPath.find('/', start);
            const std::string part =
                childPath.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            ObjectDescription* next = nullptr;
            // The first child with the name wins, so a later sibling of the same name cannot be
            // reached by an override.
            for (auto& c : target->children)
                if (c->name == part) {
                    next = c.get();
                    break;
                }
            if (!next) {
                std::vector<std::string> names;
                for (auto& c : target->children) names.push_back(c->name);
                Error(keyPath, "\"" + target->name + "\" has no child \"" + part + "\"" +
                                   DidYouMean(part, names) + "; its children are " + JoinNames(names));
                // Null carries the failure out of the loop, where the key is then skipped.
                target = nullptr;
                break;
            }
            target = next;
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        if (!target) continue;
        // Unlike ReadComponent, this accepts a type that cannot be added, since the name only
        // selects an existing component and may be that of an abstract base.
        const TypeInfo* info = TypeRegistry::Instance().Find(typeName);
        if (!info) {
            Error(keyPath, "unknown component type \"" + typeName + "\"" +
                               DidYouMean(typeName, TypeRegistry::Instance().Names()));
            continue;
        }
        ObjectDescription::Component* component = nullptr;
        // Takes the first match in list order. With two components of the same type, a key naming
        // that type reaches the first one only.
        for (auto& c : target->components)
            if (IsA(c.info, info)) {
                component = &c;
                break;
            }
        if (!component) {
            Error(keyPath, "\"" + target->name + "\" (template \"" + desc.templateName + "\") has no " +
                               typeName + " component; its components are " +
                               JoinNames(ComponentNames(*target)));
            continue;
        }
        if (!values.is_object()) {
            Error(keyPath, "expected an object of field values by name, got " + DescribeJson(values));
            continue;
        }
        // Fields the template left unset are appended and the others replaced. `scope` is that of
        // the instance's text, so references in these values are tied to the place they were
        // written.
        for (auto field = values.begin(); field != values.end(); ++field)
            AddField(*component, field.key(), field.value(), keyPath + "." + field.key(), scope);
    }
}

}  // namespace citydrive
