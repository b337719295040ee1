#pragma once
#include <iosfwd>
#include <string>

namespace citydrive {

class PreferenceStore;

/// `citydrive prefs`: lists, reads, sets and deletes preference keys. Every operation returns the exit code:
/// 0 done, 1 refused (a missing key, a bad kind or value; nothing was changed).
class PrefsTool {
  public:
    /// `store`, `out` and `err` must outlive the tool.
    PrefsTool(PreferenceStore& store, std::ostream& out, std::ostream& err);

    /// One line per key, sorted: key, kind ("int", "float", "text") and value, separated by tabs; texts are
    /// escaped (\\, \n, \r, \t) so that every entry stays on its line.
    int List();
    /// The value alone: an integer, a float in its shortest exact form, or the text as stored.
    int Get(const std::string& key);
    /// Stores `value` under `key` as `kind`: "int" (a whole number that fits 32 bits, written in decimal)
    /// or "text" (as given). The save record's key is refused here: `citydrive save import` checks a
    /// record before it replaces the stored one.
    int Set(const std::string& key, const std::string& kind, const std::string& value);
    int Delete(const std::string& key);
    int DeleteAll();

  private:
    PreferenceStore& store_;
    std::ostream& out_;
    std::ostream& err_;
};

/// `text` with backslashes, line breaks and tabs written as escapes.
std::string EscapeForLine(const std::string& text);

}  // namespace citydrive
