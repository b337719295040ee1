/*
 * Turns object descriptions into live objects in two phases. CreateSome makes queued objects with
 * their components and notes their ids; ResolveSome then reads the component fields, by which time
 * each id in the batch is known, so a reference may point forward. Both phases take a budget, so
 * the work can be spread out, but creation must be finished before resolving starts. With an error
 * list the builder serves a scene load; without one it makes run-time copies, logs problems and
 * also looks ids up in the original and in live scenes.
 */
#include "engine/scene_builder.h"

#include <algorithm>

#include "engine/blueprint.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_error_list.h"
#include "engine/scene_file.h"
#include "engine/scene_messages.h"
#include "engine/type_registry.h"

namespace citydrive {

namespace {
using nlohmann::json;

/// Thrown for a reference to something whose own description already failed: that problem is reported
/// once, where it was written, not again at every reference to it.
struct AlreadyReported {};

const std::vector<std::string> kListenerKeys = {"arg", "method", "target"};

// Text for messages: an object named Door with id 12 reads "Door" (#12), and one without an id
// shows the name alone.
std::string Shown(const GameObject& o) {
    std::string s = "\"" + o.name() + "\"";
    if (!o.id().empty()) s += " (#" + o.id() + ")";
    return s;
}

// Components without type information have no name to offer and are left out.
std::vector<std::string> ComponentNamesOf(const GameObject& o) {
    std::vector<std::string> names;
    for (const auto& c : o.components())
        if (!c->destroyed() && c->typeInfo()) names.push_back(c->typeInfo()->name);
    return names;
}

// Walks from the type itself up through its bases, so a derived component satisfies a request for
// its base. A null type matches nothing.
bool IsA(const TypeInfo* info, const TypeInfo* wanted) {
    for (const TypeInfo* t = info; t; t = t->baseInfo())
        if (t == wanted) return true;
    return false;
}

// A type's own operations come first, then those of its bases.
std::vector<std::string> OperationNames(const TypeInfo& info) {
    std::vector<std::string> names;
    for (const TypeInfo* t = &info; t; t = t->baseInfo())
        for (const auto& op : t->operations) names.push_back(op.name);
    return names;
}

// Depth-first search for the object built from this file whose description carries the id in this
// scope. It goes by blueprint because a scoped id is not set on the object itself. A destroyed
// object hides its whole subtree.
GameObject* FindScoped(GameObject& root, const SceneFile* file, const std::string& id, int scope) {
    if (root.destroyed()) return nullptr;
    if (const auto& bp = root.blueprint(); bp && bp->file.get() == file && bp->desc->HasId(id, scope))
        return &root;
    for (Transform* child : root.transform().children())
        if (GameObject* found = FindScoped(child->gameObject(), file, id, scope)) return found;
    return nullptr;
}

/// Tells the file when the prefab it points at goes away with its scene, so no "@template" reference made
/// later (by Instantiate of a copy that outlived the scene) reaches freed memory.
class PrefabAnchor : public Component {
  public:
    PrefabAnchor(std::weak_ptr<const SceneFile> file, std::string name, const GameObject* prefab)
        : file_(std::move(file)), name_(std::move(name)), prefab_(prefab) {}
    ~PrefabAnchor() override {
        if (auto file = file_.lock()) file->ForgetPrefab(name_, prefab_);
    }

  private:
    // Weak, so the anchor does not keep the file alive; if the file went first, the destructor has
    // nothing to tell.
    std::weak_ptr<const SceneFile> file_;
    std::string name_;
    const GameObject* prefab_;
};

// Needs an original with a blueprint. The original's transform is passed along because the copy
// takes its present local pose and scale, not those in the description.
GameObject* InstantiateBlueprint(const GameObject& original, Scene& into, Transform* parent,
                                 const InstantiatePose* pose) {
    const auto& bp = original.blueprint();
    // A prefab is kept inactive; its copies take the template's own flag.
    const bool active = bp->prefab ? bp->desc->active : original.activeSelf();
    return SceneBuilder::BuildCopy(bp->file, *bp->desc, &original, into, parent, pose, active,
                                   &original.transform());
}

// Static initialisation runs this lambda once, which installs the copy function without anyone
// calling into this unit. The constant exists only to trigger it.
[[maybe_unused]] const bool kInstantiatorInstalled = [] {
    SetBlueprintInstantiator(&InstantiateBlueprint);
    return true;
}();
}  // namespace

// The base class reads the label from the parameter before file_ takes the pointer over by move;
// bases are initialised first.
SceneBuilder::SceneBuilder(Scene& scene, std::shared_ptr<const SceneFile> file, SceneErrorList& errors)
    : SceneValueContext(file->label), scene_(scene), file_(std::move(file)), errors_(&errors) {}

SceneBuilder::SceneBuilder(Scene& scene, std::shared_ptr<const SceneFile> file, const GameObject* original)
    : SceneValueContext(file->label), scene_(scene), file_(std::move(file)), original_(original) {}

// The queue holds a bare pointer, and built_ later points into the same description, so it must
// stay in place until resolving is done.
void SceneBuilder::Queue(const ObjectDescription& desc, Transform* parent) {
    pending_.push_back({&desc, parent, Kind::Object, true, {}});
}

void SceneBuilder::QueuePrefab(const std::string& name, const ObjectDescription& desc) {
    pending_.push_back({&desc, nullptr, Kind::Prefab, true, name});
}

// The budget counts objects, each child separately. A budget of 0 makes nothing and just tells
// whether the queue is empty.
bool SceneBuilder::CreateSome(size_t budget) {
    while (!pending_.empty() && budget-- > 0) {
        // Taken out of the queue before CreateOne runs, because that pushes the children onto the
        // same queue.
        const Entry entry = std::move(pending_.front());
        pending_.pop_front();
        CreateOne(entry);
    }
    return pending_.empty();
}

void SceneBuilder::CreateOne(const Entry& entry) {
    const ObjectDescription& desc = *entry.desc;
    ++objectsCreated_;
    GameObject& o = entry.kind == Kind::Prefab ? scene_.CreateDetachedObject(desc.name)
                                               : scene_.CreateObject(desc.name, entry.parent);
    // A copy's root stays inactive until every field of the copy is set, so nothing wakes half-configured.
    if (entry.kind == Kind::CopyRoot) o.SetActive(false);
    o.SetTag(desc.tag);
    o.transform().SetLocalPosition(desc.position);
    o.transform().SetLocalRotation(desc.rotation);
    o.transform().SetLocalScale(desc.scale);
    // Applied before components are added, so those of an inactive object are not woken on
    // arrival. A prefab stays inactive whatever its description says, and a copy's root gets its
    // flag at the end of BuildCopy.
    if (entry.kind == Kind::Object) o.SetActive(desc.active);
    for (const auto& id : desc.ids) {
        // One object may carry ids from several scopes. A repeated pair of scope and id overwrites
        // the earlier entry.
        ids_[{id.scope, id.id}] = &o;
        // Only the scene's own objects carry the file's ids; a run-time copy is not in the file.
        if (errors_ && id.scope == 0 && entry.kind != Kind::Prefab) o.SetId(id.id);
    }
    auto blueprint = std::make_shared<Blueprint>();
    blueprint->file = file_;
    // A bare pointer again: the description has to outlive the object for later copies to work.
    blueprint->desc = &desc;
    blueprint->prefab = entry.kind == Kind::Prefab;
    o.SetBlueprint(std::move(blueprint));
    for (const auto& c : desc.components) {
        Component& component = c.info->add(o);
        if (!c.enabled) component.SetEnabled(false);
        // The pair is remembered so that ResolveSome can fill the fields in once the objects
        // exist.
        built_.push_back({&component, &c});
    }
    if (entry.kind == Kind::Prefab) {
        // As a component, the anchor is destroyed along with the prefab object, which is when the
        // file must forget it. Registering happens in this phase, before fields that might refer
        // to the template are read.
        o.Attach(std::make_unique<PrefabAnchor>(file_, entry.templateName, &o));
        file_->RegisterPrefab(entry.templateName, o);
    }
    // Children are left out, so the front entry is the first object queued from outside.
    if (entry.queuedRoot) roots_.push_back(&o);
    // Pushed to the front in reverse, which gives depth-first file order. With children A and B,
    // where A has a child A1, the queue becomes A, B, then A1, B once A is taken. Component scene
    // order follows from this.
    for (auto it = desc.children.rbegin(); it != desc.children.rend(); ++it)
        pending_.push_front({it->get(), &o.transform(), Kind::Object, false, {}});
}

// The budget counts components, not fields: a component's fields are read together in one call.
bool SceneBuilder::ResolveSome(size_t budget) {
    while (resolved_ < built_.size() && budget-- > 0) {
        const Built& b = built_[resolved_++];
        for (const auto& field : b.desc->fields) {
            SetPath(field.path);
            // References in this field are looked up in this scope first, then at file level.
            scope_ = field.scope;
            // Each field has its own try, so a bad value leaves the other fields of the component
            // to be read. AlreadyReported is not a std::exception and needs its own handler, or it
            // would escape.
            try {
                field.info->read(*b.component, field.value, *this);
            } catch (const AlreadyReported&) {
            } catch (const SceneError& e) {
                Report(e.what());
            } catch (const std::exception& e) {
                // A codec outside the engine's own may throw its own kind; it is still a problem of this
                // value.
                Report(SceneMessage(label(), path(), e.what()));
            }
        }
    }
    return resolved_ >= built_.size();
}

void SceneBuilder::BuildAll() {
    // 1500 queued objects without children take two rounds: 1024, then 476.
    while (!CreateSome(1024)) {
    }
    while (!ResolveSome(1024)) {
    }
}

GameObject* SceneBuilder::BuildCopy(const std::shared_ptr<const SceneFile>& file,
                                    const ObjectDescription& desc, const GameObject* original, Scene& into,
                                    Transform* parent, const InstantiatePose* pose, bool active,
                                    const Transform* localFrom) {
    SceneBuilder builder(into, file, original);
    builder.pending_.push_back({&desc, parent, Kind::CopyRoot, true, {}});
    builder.BuildAll();
    // Exactly one entry was queued from outside, so the front root is the copy itself.
    GameObject* root = builder.roots_.front();
    if (localFrom) {
        root->transform().SetLocalPosition(localFrom->localPosition());
        root->transform().SetLocalRotation(localFrom->localRotation());
        root->transform().SetLocalScale(localFrom->localScale());
    }
    // Comes after the local values, so a given pose replaces position and rotation while the scale
    // stays.
    if (pose) root->transform().SetPositionAndRotation(pose->position, pose->rotation);
    // The last step, since switching the root on may wake its components, and by now the fields
    // have been read and the pose is final.
    root->SetActive(active);
    return root;
}

void SceneBuilder::Report(const std::string& message) {
    if (errors_) {
        errors_->Add(message);
    } else {
        Log::Errorf("Instantiate: {}", message);
    }
}

// --- references
// ---------------------------------------------------------------------------------------------

SceneBuilder::Reference SceneBuilder::Parse(const std::string& ref) {
    auto malformed = [&]() -> Reference {
        Raise("expected a reference \"#id\", \"#id/Child/Sub\", \"#id:Type\" or \"@template\", got " +
              DescribeJson(json(ref)));
    };
    // The shortest valid reference is a sign and one character. The lambda does not return,
    // because Raise throws.
    if (ref.size() < 2 || (ref[0] != '#' && ref[0] != '@')) malformed();
    Reference r;
    r.toTemplate = ref[0] == '@';
    std::string rest = ref.substr(1);
    // The type is cut off before the path. "#12/Door/Handle:Collider" yields type "Collider", path
    // "Door/Handle" and name "12". A colon inside a child's name would therefore be taken as the
    // start of a type.
    if (const size_t colon = rest.find(':'); colon != std::string::npos) {
        r.type = rest.substr(colon + 1);
        rest.resize(colon);
        if (r.type.empty()) malformed();
    }
    if (const size_t slash = rest.find('/'); slash != std::string::npos) {
        r.childPath = rest.substr(slash + 1);
        rest.resize(slash);
        if (r.childPath.empty()) malformed();
    }
    // Catches references such as "#:Type" or "#/Child", where nothing is left to name the object.
    if (rest.empty()) malformed();
    r.name = std::move(rest);
    return r;
}

// Searches from the inside out: the current scope, then file level, so an inner id hides an outer
// one of the same name. During a scene load only the ids of this builder count. A run-time copy
// goes on to the original's scene and then the one it is built into. Returns null when all of
// these fail.
GameObject* SceneBuilder::LookupId(const std::string& id) const {
    if (scope_ != 0) {
        if (auto it = ids_.find({scope_, id}); it != ids_.end()) return it->second;
        // Copying part of an instance: the rest of the instance is in the original.
        if (!errors_ && original_ && !original_->destroyed()) {
            // Climbs to the top of the original's hierarchy, since the object wanted may lie
            // outside the copied part. The cast is only for walking; nothing is changed.
            GameObject& root = const_cast<GameObject&>(*original_).transform().root().gameObject();
            if (GameObject* found = FindScoped(root, file_.get(), id, scope_)) return found;
        }
    }
    if (auto it = ids_.find({0, id}); it != ids_.end()) return it->second;
    if (!errors_) {
        if (original_ && !original_->destroyed())
            if (GameObject* found = original_->scene().FindById(id)) return found;
        if (GameObject* found = scene_.FindById(id)) return found;
    }
    return nullptr;
}

GameObject* SceneBuilder::PrefabOf(const std::string& name) {
    if (GameObject* prefab = file_->FindPrefab(name)) return prefab;
    const ObjectDescription* desc = file_->FindTemplate(name);
    if (!desc) {
        // The template exists in the file but failed to load, so the reference stays silent
        // instead of claiming there is no such template.
        if (file_->brokenTemplates.count(name)) throw AlreadyReported{};
        const auto names = file_->templateNames();
        Raise("no template \"" + name + "\"" + DidYouMean(name, names) + "; the templates are " +
              JoinNames(names));
    }
    // The scene that held the template's prefab is gone (the copy outlived it): make the prefab again here.
    SceneBuilder builder(scene_, file_, nullptr);
    // Creating the prefab also registers it with the file, and does so before its fields are
    // resolved, so a template that refers to itself finds this prefab and does not start another
    // build.
    builder.QueuePrefab(name, *desc);
    builder.BuildAll();
    return builder.roots_.front();
}

GameObject& SceneBuilder::ObjectOf(const Reference& ref) {
    GameObject* object = nullptr;
    if (ref.toTemplate) {
        object = PrefabOf(ref.name);
    } else {
        object = LookupId(ref.name);
        if (!object) {
            // Checks both scopes LookupId would have searched, so a reference to an object whose
            // description failed adds no second message.
            if (file_->brokenIds.count({scope_, ref.name}) || file_->brokenIds.count({0, ref.name}))
                throw AlreadyReported{};
            // Suggestions are limited to ids this field could reach: its own scope and file level.
            std::vector<std::string> known;
            for (const auto& [key, o] : ids_)
                if (key.first == 0 || key.first == scope_) known.push_back(key.second);
            Raise("no object with id \"" + ref.name + "\"" + DidYouMean(ref.name, known));
        }
    }
    size_t start = 0;
    // Walks one name per round. For "Door/Handle" the slash at 4 gives "Door" and the next start
    // is 5; then no slash is left, "Handle" is taken and the loop ends. A trailing slash asks for
    // a child with an empty name.
    while (!ref.childPath.empty() && start <= ref.childPath.size()) {
        const size_t slash = ref.childPath.find('/', start);
        const std::string part =
            ref.childPath.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        GameObject* next = nullptr;
        std::vector<std::string> names;
        for (Transform* child : object->transform().children()) {
            if (child->gameObject().destroyed()) continue;
            names.push_back(child->gameObject().name());
            // The first living child with the name wins, but the loop goes on to gather names for
            // the message.
            if (!next && child->gameObject().name() == part) next = &child->gameObject();
        }
        if (!next)
            Raise(Shown(*object) + " has no child \"" + part + "\"" + DidYouMean(part, names) +
                  "; its children are " + JoinNames(names));
        object = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return *object;
}

// Returns the first living component of the type or of one derived from it, in the object's
// component order. An unknown type name and a missing component get different messages.
Component& SceneBuilder::ComponentOfType(GameObject& object, const std::string& typeName) {
    const TypeInfo* info = TypeRegistry::Instance().Find(typeName);
    if (!info)
        Raise("unknown component type \"" + typeName + "\"" +
              DidYouMean(typeName, TypeRegistry::Instance().Names()));
    for (const auto& c : object.components())
        if (!c->destroyed() && IsA(c->typeInfo(), info)) return *c;
    Raise(Shown(object) + " has no " + typeName + " component; its components are " +
          JoinNames(ComponentNamesOf(object)));
}

GameObject* SceneBuilder::ResolveObject(const std::string& ref) {
    const Reference r = Parse(ref);
    // A reference with a type is refused, not trimmed, so a mistaken field is noticed.
    if (!r.type.empty())
        Raise("\"" + ref + "\" names a component; this field takes an object (\"#id\" or \"#id/Child\")");
    return &ObjectOf(r);
}

Component* SceneBuilder::ResolveComponent(const std::string& ref, const std::type_info& wanted,
                                          ComponentTest isWanted) {
    const Reference r = Parse(ref);
    GameObject& object = ObjectOf(r);
    // Used for wording only; isWanted decides whether a component fits. A type not in the registry
    // gets the general phrase.
    const TypeInfo* wantedInfo = TypeRegistry::Instance().Find(std::type_index(wanted));
    const std::string wantedName =
        wantedInfo ? wantedInfo->name : std::string("component of this field's type");
    if (!r.type.empty()) {
        // With a named type, the first match is the only candidate: if it does not fit the field,
        // that is an error and no later component is tried.
        Component& c = ComponentOfType(object, r.type);
        if (!isWanted(c))
            Raise("\"" + ref + "\" is a " + c.typeName() + "; this field takes a " + wantedName);
        return &c;
    }
    for (const auto& c : object.components())
        if (!c->destroyed() && isWanted(*c)) return c.get();
    Raise(Shown(object) + " has no " + wantedName + "; its components are " +
          JoinNames(ComponentNamesOf(object)));
}

// Hands out a share of the table's asset. The full list of names is gathered only on failure, to
// suggest the closest one.
template <class Asset>
std::shared_ptr<const Asset> SceneBuilder::Lookup(
    const std::map<std::string, std::shared_ptr<const Asset>, std::less<>>& table, const std::string& name,
    const char* what, const char* tableName) {
    if (auto it = table.find(name); it != table.end()) return it->second;
    std::vector<std::string> names;
    for (const auto& [n, a] : table) names.push_back(n);
    Raise(std::string("no ") + what + " \"" + name + "\" in the asset table" + DidYouMean(name, names) +
          "; \"" + tableName + "\" has " + JoinNames(names));
}

SpriteRef SceneBuilder::ResolveSprite(const std::string& name) {
    return Lookup(file_->sprites, name, "sprite", "sprites");
}
TextureRef SceneBuilder::ResolveTexture(const std::string& name) {
    return Lookup(file_->textures, name, "texture", "textures");
}
AudioClipRef SceneBuilder::ResolveClip(const std::string& name) {
    return Lookup(file_->clips, name, "clip", "clips");
}
AnimationClipRef SceneBuilder::ResolveAnimation(const std::string& name) {
    return Lookup(file_->animations, name, "animation", "animations");
}

// --- listeners
// ----------------------------------------------------------------------------------------------

void SceneBuilder::ReadListeners(const json& j, std::vector<PersistentCall>& out, ArgKind valueKind) {
    if (!j.is_array())
        Fail("a list of listeners {\"target\": \"#id:Type\", \"method\": ..., \"arg\": ...}", j);
    // Collected apart and moved over at the end, so a value that is not an array leaves the output
    // untouched. If the second of three entries is bad, it is reported and the other two are kept.
    std::vector<PersistentCall> calls;
    const size_t base = depth();
    for (size_t i = 0; i < j.size(); ++i) {
        PushIndex(i);
        try {
            calls.push_back(ReadListener(j[i], valueKind));
        } catch (const AlreadyReported&) {
        } catch (const SceneError& e) {
            Report(e.what());
        }
        // A failed entry leaves its keys on the path, at whatever depth it stopped. Cutting back
        // to the starting depth keeps the next entry's messages pointing to the right place.
        Unwind(base);
    }
    out = std::move(calls);
}

PersistentCall SceneBuilder::ReadListener(const json& entry, ArgKind valueKind) {
    if (!entry.is_object())
        Fail("a listener {\"target\": \"#id:Type\", \"method\": ..., \"arg\": ...}", entry);
    // Unknown keys are refused first, so a misspelt "method" is named as such and not reported as
    // missing.
    for (const auto& [key, value] : entry.items()) {
        if (std::find(kListenerKeys.begin(), kListenerKeys.end(), key) != kListenerKeys.end()) continue;
        PushKey(key);
        Raise("unknown key \"" + key + "\"" + DidYouMean(key, kListenerKeys) + "; a listener has " +
              JoinNames(kListenerKeys));
    }
    auto target = entry.find("target");
    auto method = entry.find("method");
    if (target == entry.end() || !target->is_string()) {
        // Pushed before raising, so the message's path ends at the key concerned. A missing key
        // and a value of the wrong kind are worded differently.
        PushKey("target");
        if (target == entry.end()) Raise("expected the key \"target\" (\"#id:Type\")");
        Fail("a component reference \"#id:Type\"", *target);
    }
    if (method == entry.end() || !method->is_string()) {
        PushKey("method");
        if (method == entry.end()) Raise("expected the key \"method\" (an operation name)");
        Fail("an operation name", *method);
    }

    PersistentCall call;
    call.method = method->get<std::string>();
    const ListenerTarget resolved = ResolveListenerTarget(target->get<std::string>(), call.method);
    // Must be set before the argument is read, because ReadListenerArg names the target's type in
    // its messages.
    call.target = resolved.component;
    auto arg = entry.find("arg");
    // Not popped here; the Unwind in ReadListeners removes it.
    PushKey("arg");
    ReadListenerArg(arg != entry.end() ? &*arg : nullptr, *resolved.operation, valueKind, call);
    return call;
}

// Finds the component and the operation together. The path moves from "target" to "method" between
// the two steps, so an error points to the half that is wrong, and on success it is back where it
// started.
SceneBuilder::ListenerTarget SceneBuilder::ResolveListenerTarget(const std::string& target,
                                                                 const std::string& methodName) {
    PushKey("target");
    const Reference r = Parse(target);
    GameObject& object = ObjectOf(r);
    ListenerTarget found;
    if (!r.type.empty()) {
        found.component = &ComponentOfType(object, r.type);
        PopKey();
        PushKey("method");
        const TypeInfo& info = *found.component->typeInfo();
        found.operation = info.FindOperation(methodName);
        if (!found.operation) {
            const auto names = OperationNames(info);
            Raise(info.name + " on " + Shown(object) + " has no operation \"" + methodName + "\"" +
                  DidYouMean(methodName, names) + "; its operations are " + JoinNames(names));
        }
    } else {
        // "#id" alone: the first component of the object that has the operation.
        for (const auto& c : object.components()) {
            if (c->destroyed() || !c->typeInfo()) continue;
            // The assignment is intended: the first component offering the operation is taken, and
            // a null result moves on to the next.
            if ((found.operation = c->typeInfo()->FindOperation(methodName))) {
                found.component = c.get();
                break;
            }
        }
        PopKey();
        PushKey("method");
        if (!found.operation)
            Raise("no component on " + Shown(object) + " has an operation \"" + methodName +
                  "\"; its components are " + JoinNames(ComponentNamesOf(object)) +
                  " (name one with \"#id:Type\")");
    }
    PopKey();
    return found;
}

void SceneBuilder::ReadListenerArg(const json* arg, const OperationInfo& op, ArgKind valueKind,
                                   PersistentCall& call) {
    const std::string what = "\"" + call.method + "\" of " + call.target->typeName();
    // An explicit null counts as no argument.
    const bool hasArg = arg && !arg->is_null();
    // An event that hands a value (a toggle's state, a slider's value) passes it to an operation that takes
    // that kind when the listener gives no fixed argument.
    const bool takesEventValue = op.arg == valueKind && (op.arg == ArgKind::Int || op.arg == ArgKind::Float ||
                                                         op.arg == ArgKind::Bool);
    if (op.arg == ArgKind::None) {
        if (hasArg) Raise(what + " takes no argument, got " + DescribeJson(*arg));
        return;
    }
    if (!hasArg) {
        if (!takesEventValue) Raise(what + " takes " + ArgKindName(op.arg) + "; give it an \"arg\"");
        // Marks the call to receive the event's value when it fires. A fixed argument takes
        // precedence, as this branch is reached only without one.
        call.passValue = true;
        return;
    }
    switch (op.arg) {
        case ArgKind::Int: {
            int32_t v = 0;
            FieldCodec<int32_t>::Read(*arg, v, *this);
            call.arg = v;
            break;
        }
        case ArgKind::Float: {
            float v = 0;
            FieldCodec<float>::Read(*arg, v, *this);
            call.arg = v;
            break;
        }
        case ArgKind::Bool: {
            bool v = false;
            FieldCodec<bool>::Read(*arg, v, *this);
            call.arg = v;
            break;
        }
        case ArgKind::Text: {
            std::string v;
            FieldCodec<std::string>::Read(*arg, v, *this);
            call.arg = std::move(v);
            break;
        }
        case ArgKind::Object:
            if (!arg->is_string()) Fail("an object reference \"#id\"", *arg);
            call.arg = ResolveObject(arg->get<std::string>());
            break;
        case ArgKind::Component: {
            if (!arg->is_string()) Fail("a component reference \"#id:Type\"", *arg);
            const Reference ar = Parse(arg->get<std::string>());
            // An operation's argument kind does not say which component type it wants, so unlike
            // in ResolveComponent the reference has to name it.
            if (ar.type.empty())
                Raise(what + " takes a component; name it with \"#id:Type\", got " + DescribeJson(*arg));
            call.arg = &ComponentOfType(ObjectOf(ar), ar.type);
            break;
        }
        // Already handled above by the early return; listed so the switch covers this kind too.
        case ArgKind::None:
            break;
    }
}

}  // namespace citydrive
