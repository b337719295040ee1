/*
 * Carries out preference commands against a store, with results on one stream and refusals on
 * another, so the output can be piped without messages in it. An operation that can refuse
 * finishes its checks before it changes the store. List passes keys and texts through
 * EscapeForLine to keep its line format, while Get prints the value raw, line breaks included.
 */
#include "app/prefs_tool.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>

#include "platform/preference_store.h"
#include "state/save_manager.h"

namespace citydrive {

namespace {

const char* KindName(PreferenceKind kind) {
    switch (kind) {
        case PreferenceKind::Int:
            return "int";
        case PreferenceKind::Float:
            return "float";
        case PreferenceKind::String:
            return "text";
        case PreferenceKind::Unreadable:
            return "unreadable";
    }
    return "text";
}

/// `text` read as a whole decimal 32-bit integer (an optional leading '-', digits, nothing else).
std::optional<int32_t> ParseInt32(const std::string& text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so "12x" yields 12 with `stop` short
    // of the end and is refused; "2147483648" fails with a range error, and a leading '+' is
    // refused too.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace

// The backslash itself is escaped so that the result stays unambiguous: a real line break becomes
// \n, while a backslash followed by the letter n becomes \\n.
std::string EscapeForLine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    return out;
}

PrefsTool::PrefsTool(PreferenceStore& store, std::ostream& out, std::ostream& err)
    : store_(store), out_(out), err_(err) {}

int PrefsTool::List() {
    for (const std::string& key : store_.Keys()) {
        const std::optional<PreferenceKind> kind = store_.KindOf(key);
        if (!kind) continue;
        out_ << EscapeForLine(key) << '\t' << KindName(*kind) << '\t' << EscapeForLine(store_.StoredText(key))
             << '\n';
    }
    return 0;
}

int PrefsTool::Get(const std::string& key) {
    const std::optional<PreferenceKind> kind = store_.KindOf(key);
    if (!kind) {
        err_ << "citydrive: no preference key \"" << key << "\"\n";
        return 1;
    }
    out_ << store_.StoredText(key) << '\n';
    return 0;
}

int PrefsTool::Set(const std::string& key, const std::string& kind, const std::string& value) {
    if (key.empty()) {
        err_ << "citydrive: a preference key cannot be empty; nothing stored\n";
        return 1;
    }
    // Tested before the kind, so neither an int nor a text can replace the save record.
    if (key == SaveManager::kSaveKey) {
        err_ << "citydrive: \"" << key << "\" holds the save record; use `citydrive save import FILE`, "
             << "which checks the record first; nothing stored\n";
        return 1;
    }
    if (kind == "int") {
        const std::optional<int32_t> number = ParseInt32(value);
        if (!number) {
            err_ << "citydrive: \"" << EscapeForLine(value) << "\" is not a whole number from "
                 << std::numeric_limits<int32_t>::min() << " to " << std::numeric_limits<int32_t>::max()
                 << " (for the int value of \"" << key << "\"); nothing stored\n";
            return 1;
        }
        store_.SetInt(key, *number);
    } else if (kind == "text") {
        store_.SetString(key, value);
    } else {
        // A float can be listed and read but not set: "float" ends up here.
        err_ << "citydrive: unknown preference kind \"" << kind << "\" (int, text); nothing stored\n";
        return 1;
    }
    out_ << "set \"" << key << "\" (" << kind << ")\n";
    return 0;
}

int PrefsTool::Delete(const std::string& key) {
    // Asked first so that a missing key is reported instead of being announced as deleted.
    if (!store_.HasKey(key)) {
        err_ << "citydrive: no preference key \"" << key << "\"; nothing deleted\n";
        return 1;
    }
    store_.DeleteKey(key);
    out_ << "deleted \"" << key << "\"\n";
    return 0;
}

int PrefsTool::DeleteAll() {
    // Counted before the store is emptied; with no keys this reports "deleted 0 keys" and still
    // returns 0.
    const size_t count = store_.Keys().size();
    store_.DeleteAll();
    out_ << "deleted " << count << (count == 1 ? " key" : " keys") << "\n";
    return 0;
}

}  // namespace citydrive
