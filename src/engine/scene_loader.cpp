/*
 * Runs a load as a state machine: Step dispatches on phase_, and Read, Parse and Describe set the
 * phase that follows before they work. Each leaves its product in members for the next: text_,
 * then document_, then file_ with scene_ and builder_. An unreadable file or broken JSON ends the
 * load at once, while other problems gather in errors_ until Complete decides whether the scene is
 * kept.
 */
#include "engine/scene_loader.h"

#include <fstream>
#include <vector>

#include "engine/engine.h"
#include "engine/json_reader.h"
#include "engine/scene.h"
#include "engine/scene_builder.h"
#include "engine/scene_expander.h"
#include "engine/scene_file.h"
#include "engine/scene_messages.h"

namespace citydrive {

namespace {
using nlohmann::json;

std::string StemOf(const std::string& label) {
    return std::filesystem::path(label).stem().string();
}

// Counts the object itself plus its descendants, and adds to `components` without resetting it, so
// one total can run over many roots. A root with 2 components and two leaf children with 1 each
// returns 3 and adds 4.
size_t CountObjects(const ObjectDescription& desc, size_t& components) {
    size_t n = 1;
    components += desc.components.size();
    for (const auto& c : desc.children) n += CountObjects(*c, components);
    return n;
}
}  // namespace

SceneLoader::SceneLoader(Engine& engine, std::string label, std::string sceneName, int buildIndex)
    : engine_(engine), file_(std::make_shared<SceneFile>()), buildIndex_(buildIndex) {
    file_->label = std::move(label);
    // The label has just been moved into file_, so the stem is taken from there and not from the
    // emptied parameter. "City.json" gives "City".
    file_->sceneName = sceneName.empty() ? StemOf(file_->label) : std::move(sceneName);
}

SceneLoader::~SceneLoader() = default;

std::unique_ptr<SceneLoader> SceneLoader::FromFile(Engine& engine, const std::filesystem::path& path,
                                                   std::string label, std::string sceneName, int buildIndex) {
    if (label.empty()) label = path.filename().string();
    // Filled in from the path here; otherwise the constructor would derive the name from the
    // label, which may differ from the file name.
    if (sceneName.empty()) sceneName = path.stem().string();
    std::unique_ptr<SceneLoader> loader(
        new SceneLoader(engine, std::move(label), std::move(sceneName), buildIndex));
    loader->path_ = path;
    loader->fromFile_ = true;
    loader->file_->path = path.string();
    return loader;
}

std::unique_ptr<SceneLoader> SceneLoader::FromText(Engine& engine, std::string text, std::string label,
                                                   std::string sceneName, int buildIndex) {
    std::unique_ptr<SceneLoader> loader(
        new SceneLoader(engine, std::move(label), std::move(sceneName), buildIndex));
    loader->text_ = std::move(text);
    return loader;
}

SceneLoadResult SceneLoader::LoadFile(Engine& engine, const std::filesystem::path& path, std::string label,
                                      std::string sceneName, int buildIndex) {
    auto loader = FromFile(engine, path, std::move(label), std::move(sceneName), buildIndex);
    loader->Finish();
    return loader->TakeResult();
}

SceneLoadResult SceneLoader::LoadText(Engine& engine, std::string text, std::string label,
                                      std::string sceneName, int buildIndex) {
    auto loader = FromText(engine, std::move(text), std::move(label), std::move(sceneName), buildIndex);
    loader->Finish();
    return loader->TakeResult();
}

const std::string& SceneLoader::sceneName() const {
    return file_->sceneName;
}

// The budget counts only in Create and Resolve; Read, Parse and Describe each do all their work in
// one call.
bool SceneLoader::Step(size_t budget) {
    switch (phase_) {
        case Phase::Read:
            Read();
            break;
        case Phase::Parse:
            Parse();
            break;
        case Phase::Describe:
            Describe();
            break;
        case Phase::Create:
            if (builder_->CreateSome(budget)) phase_ = Phase::Resolve;
            createdObjects_ = builder_->objectsCreated();
            break;
        case Phase::Resolve: {
            const bool finished = builder_->ResolveSome(budget);
            // Read before Complete, which destroys builder_.
            resolvedComponents_ = builder_->componentsResolved();
            if (finished) Complete();
            break;
        }
        case Phase::Done:
            break;
    }
    return done();
}

void SceneLoader::Finish() {
    while (!Step(static_cast<size_t>(-1))) {
    }
}

float SceneLoader::progress() const {
    // An empty total counts as finished, which avoids 0/0. With 50 of 200 objects created,
    // progress is 0.25 + 0.35 * 0.25 = 0.3375; a full Create share ends at 0.6, where Resolve
    // begins.
    auto share = [](size_t done, size_t total) {
        return total == 0 ? 1.0f : static_cast<float>(done) / total;
    };
    switch (phase_) {
        case Phase::Read:
            return 0.0f;
        case Phase::Parse:
            return 0.05f;
        case Phase::Describe:
            return 0.15f;
        case Phase::Create:
            return 0.25f + 0.35f * share(createdObjects_, totalObjects_);
        case Phase::Resolve:
            return 0.6f + 0.4f * share(resolvedComponents_, totalComponents_);
        case Phase::Done:
            return 1.0f;
    }
    return 0.0f;
}

void SceneLoader::Read() {
    phase_ = Phase::Parse;
    if (!fromFile_) return;
    std::error_code error;
    const auto status = std::filesystem::status(path_, error);
    if (error || !std::filesystem::exists(status)) {
        errors_.Add(SceneMessage(file_->label, "", "cannot read the file: it does not exist"));
    } else if (!std::filesystem::is_regular_file(status)) {
        errors_.Add(SceneMessage(file_->label, "", "cannot read the file: it is not a regular file"));
    } else if (std::filesystem::file_size(path_, error) > kMaxFileBytes) {
        errors_.Add(SceneMessage(file_->label, "",
                                 "the file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB"));
    } else {
        // In large blocks: a character at a time was a tenth of loading the city.
        std::ifstream in(path_, std::ios::binary);
        text_.clear();
        if (const auto size = std::filesystem::file_size(path_, error); !error && size <= kMaxFileBytes)
            text_.reserve(static_cast<size_t>(size));
        std::vector<char> block(size_t{1} << 16);
        bool tooLarge = false;
        // A short last block makes the stream test false, so gcount decides whether there are
        // still bytes to append. A file of 100000 bytes arrives as 65536, then 34464, then 0,
        // which ends the loop.
        while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
            // A file that grows while it is read is held to the limit all the same.
            if (text_.size() + static_cast<size_t>(in.gcount()) > kMaxFileBytes) {
                tooLarge = true;
                break;
            }
            text_.append(block.data(), static_cast<size_t>(in.gcount()));
        }
        // Tested first, because leaving the loop early also leaves eof unset and would otherwise
        // lead to the general read error below.
        if (tooLarge) {
            text_.clear();
            errors_.Add(SceneMessage(
                file_->label, "", "the file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB"));
        } else if (in.bad() || !in.eof()) {
            // Without eof the file failed to open or a read broke off; an empty file reaches eof
            // and goes on to Parse.
            errors_.Add(SceneMessage(file_->label, "", "cannot read the file"));
        }
    }
    if (!errors_.empty()) phase_ = Phase::Done;
}

void SceneLoader::Parse() {
    phase_ = Phase::Describe;
    JsonReader::Result read = JsonReader::Parse(text_, kMaxDepth);
    text_.clear();
    // clear alone may keep the capacity, which can be tens of megabytes.
    text_.shrink_to_fit();
    if (!read.ok()) {
        errors_.Add(SceneMessage(file_->label, "", read.error));
        phase_ = Phase::Done;
        return;
    }
    document_ = std::move(*read.document);
    // Duplicate keys do not stop the load: Describe still runs and can find more problems, and the
    // entries in errors_ make Complete drop the scene.
    for (const JsonReader::DuplicateKey& d : read.duplicates)
        errors_.Add(
            SceneMessage(file_->label, d.path, "the key \"" + d.key + "\" is given twice in one object"));
}

void SceneLoader::Describe() {
    phase_ = Phase::Create;
    SceneExpander(*file_, document_, errors_).Run();
    document_ = json();
    // Built even when errors_ already has entries, so that the Create and Resolve phases still run
    // and can add theirs.
    scene_ = std::make_unique<Scene>(engine_, file_->sceneName, buildIndex_);
    builder_ = std::make_unique<SceneBuilder>(*scene_, file_, errors_);
    for (const auto& desc : file_->objects) {
        totalObjects_ += CountObjects(*desc, totalComponents_);
        builder_->Queue(*desc, nullptr);
    }
    for (const auto& [name, desc] : file_->templates) {
        totalObjects_ += CountObjects(*desc, totalComponents_);
        builder_->QueuePrefab(name, *desc);
    }
}

void SceneLoader::Complete() {
    phase_ = Phase::Done;
    // The builder was made on *scene_, so it goes before the scene is dropped or given away.
    builder_.reset();
    if (!errors_.empty()) {
        // Dropped before it ever woke: no component of it has run.
        scene_.reset();
        return;
    }
    // The loader keeps its own pointer to file_, which sceneName() still reads after the load.
    scene_->SetFile(file_);
}

// Moving the scene out makes a second call return null although failed() stays false; a second
// TakeResult then gives neither scene nor errors.
std::unique_ptr<Scene> SceneLoader::TakeScene() {
    if (!done() || failed()) return nullptr;
    return std::move(scene_);
}

SceneLoadResult SceneLoader::TakeResult() {
    SceneLoadResult result;
    result.scene = TakeScene();
    result.errors = errors();
    return result;
}

}  // namespace citydrive
