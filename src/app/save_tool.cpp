/*
 * Shows, exports, replaces or deletes the one stored save record, with results on `out_` and
 * refusals and notes on `err_`. Show and Import pass the text through SaveState, Show to print its
 * fields and Import to prove it readable before the store is touched. Export and Reset parse
 * nothing, so they also work on a record that Show refuses.
 */
#include "app/save_tool.h"

#include <fmt/format.h>

#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/json_reader.h"
#include "engine/text_excerpt.h"
#include "platform/input_file.h"
#include "platform/preference_store.h"
#include "state/helper.h"
#include "state/save_manager.h"
#include "state/save_state_bounds.h"
#include "state/save_state_json.h"

namespace citydrive {

namespace {

constexpr const char* kNoRecord = "no save record yet (the game writes one when it first starts)";

/// A record read as JSON (the form `save show --json` prints) when the text is a JSON object.
std::optional<SaveState> ReadJsonRecord(const std::string& text, std::string& whyNot) {
    JsonReader::Result read = JsonReader::Parse(text, SaveTool::kMaxJsonDepth);
    if (!read.ok()) {
        whyNot = "not JSON: " + read.error;
        return std::nullopt;
    }
    // A repeated field is refused, since otherwise one of its two values would be dropped without
    // a word. Only the first such key is named, shortened for the message.
    if (!read.duplicates.empty()) {
        whyNot = "the field \"" + TextExcerpt(read.duplicates.front().key, 48) + "\" is given twice";
        return std::nullopt;
    }
    const nlohmann::json& json = *read.document;
    if (!json.is_object()) {
        whyNot = "the JSON text is not an object of save record fields";
        return std::nullopt;
    }
    return SaveStateFromJson(json, whyNot);
}

// The first character that is not blank decides: `  {"a":1}` counts as JSON, while `<a/>`, `[1]`
// and blank text do not and go to the XML reader.
bool LooksLikeJson(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string::npos && text[first] == '{';
}

}  // namespace

SaveTool::SaveTool(PreferenceStore& store, std::ostream& out, std::ostream& err)
    : store_(store), out_(out), err_(err) {}

int SaveTool::Show(bool json) {
    if (!store_.HasKey(SaveManager::kSaveKey)) {
        // In JSON mode the sentence moves to `err_`, so `out_` holds nothing but a parsable
        // document.
        if (json) out_ << "null\n";
        (json ? err_ : out_) << kNoRecord << "\n";
        return 0;
    }
    const std::string text = store_.GetString(SaveManager::kSaveKey);
    // This reason survives only when the value is not a string, because Deserialize is then
    // skipped.
    std::string whyNot = "the stored value is not a text";
    const bool isText = store_.KindOf(SaveManager::kSaveKey) == PreferenceKind::String;
    const std::optional<SaveState> state =
        isText ? Helper<SaveState>::Deserialize(text, whyNot) : std::nullopt;
    if (!state) {
        err_ << "citydrive: the stored save record cannot be read: " << whyNot << "\n"
             << "  (`citydrive save export` prints the stored text as it is)\n";
        return 1;
    }
    const nlohmann::ordered_json fields = SaveStateToJson(*state);
    if (json) {
        out_ << fields.dump(2) << "\n";
    } else {
        for (const auto& [name, value] : fields.items())
            out_ << fmt::format("{:<28} {}\n", name, value.is_null() ? "(absent)" : value.dump());
    }
    // The numbers start at 1 and the last one is included; a gap does not end the search. The
    // notes go to `err_`, which keeps the JSON on `out_` intact.
    for (int number = 1; number <= SaveManager::kMaxKeptRecords; ++number) {
        const std::string kept = SaveManager::CorruptSaveKey(number);
        if (store_.HasKey(kept))
            err_ << "note: an earlier record that could not be read is kept under \"" << kept << "\"\n";
    }
    return 0;
}

int SaveTool::Export() {
    // Unlike in Show, a missing record is a failure here, so a script cannot take empty output for
    // an exported record.
    if (!store_.HasKey(SaveManager::kSaveKey)) {
        err_ << "citydrive: " << kNoRecord << "\n";
        return 1;
    }
    // As it is stored, a value the store cannot take as a text included: that is what export is for.
    out_ << store_.StoredText(SaveManager::kSaveKey);
    return 0;
}

int SaveTool::Import(const std::string& path, std::istream& in) {
    const std::string source = path == "-" ? std::string("standard input") : path;
    std::string why;
    const std::optional<std::string> read =
        path == "-" ? InputFile::Read(in, kMaxImportBytes, why) : InputFile::Read(path, kMaxImportBytes, why);
    if (!read) {
        err_ << "citydrive: " << source << " " << why << "\n"
             << "  nothing was stored; the stored record is unchanged\n";
        return 1;
    }
    const std::string& text = *read;

    std::string whyNot;
    // Stays empty on every refused path, which is the one sign of failure tested before the store
    // is written.
    std::string toStore;
    if (LooksLikeJson(text)) {
        const std::optional<SaveState> state = ReadJsonRecord(text, whyNot);
        if (state) toStore = Helper<SaveState>::Serialize(*state);
    } else if (Helper<SaveState>::Deserialize(text, whyNot)) {
        // Stored as given, so elements this version does not know survive the round trip.
        toStore = text;
    }
    if (toStore.empty()) {
        err_ << "citydrive: " << source << " is not a save record: " << whyNot << "\n"
             << "  nothing was stored; the stored record is unchanged\n";
        return 1;
    }
    // Must be asked before SetString, after which the key exists in either case.
    const bool replaced = store_.HasKey(SaveManager::kSaveKey);
    store_.SetString(SaveManager::kSaveKey, toStore);
    // FallBack works on a copy parsed again from the text; the store keeps the values as they were
    // imported.
    if (std::optional<SaveState> stored = Helper<SaveState>::Deserialize(toStore)) {
        if (const auto changed = SaveStateBounds::FallBack(*stored); !changed.empty())
            err_ << "note: the record holds values the game does not know; it takes them as their defaults: "
                 << SaveStateBounds::Describe(changed) << "\n";
    }
    out_ << "imported the save record from " << source
         << (replaced ? " (the previous record was replaced)" : "") << "\n";
    return 0;
}

int SaveTool::Reset() {
    if (!store_.HasKey(SaveManager::kSaveKey)) {
        out_ << kNoRecord << "; nothing to reset\n";
        return 0;
    }
    // Only this key is removed; unreadable records kept under the CorruptSaveKey names stay in the
    // store.
    store_.DeleteKey(SaveManager::kSaveKey);
    out_ << "deleted the save record; the game starts a fresh one on its next start\n";
    return 0;
}

}  // namespace citydrive
