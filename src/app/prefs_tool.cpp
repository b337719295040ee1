#include "app/prefs_tool.h"

#include <ostream>

#include "platform/preference_store.h"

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

}  // namespace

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

int PrefsTool::Delete(const std::string& key) {
    if (!store_.HasKey(key)) {
        err_ << "citydrive: no preference key \"" << key << "\"; nothing deleted\n";
        return 1;
    }
    store_.DeleteKey(key);
    out_ << "deleted \"" << key << "\"\n";
    return 0;
}

int PrefsTool::DeleteAll() {
    const size_t count = store_.Keys().size();
    store_.DeleteAll();
    out_ << "deleted " << count << (count == 1 ? " key" : " keys") << "\n";
    return 0;
}

}  // namespace citydrive
