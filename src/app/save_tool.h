#pragma once
#include <cstddef>
#include <iosfwd>
#include <string>

namespace citydrive {

class PreferenceStore;

/// `citydrive save`: shows, exports, imports and resets the save record kept under the preference key
/// "save". Every operation returns the process exit code: 0 done, 1 refused (nothing was changed).
class SaveTool {
  public:
    /// Larger files are refused by `Import`; a record is a few kilobytes.
    static constexpr size_t kMaxImportBytes = 4u << 20;
    /// JSON records nested deeper than this are refused (a record needs two levels).
    static constexpr int kMaxJsonDepth = 8;

    /// `store`, `out` and `err` must outlive the tool.
    SaveTool(PreferenceStore& store, std::ostream& out, std::ostream& err);

    /// Prints the record field by field, or as one JSON object with `json` (`null` when there is none).
    int Show(bool json);
    /// Prints the stored XML text exactly as it is stored.
    int Export();
    /// Stores the record read from `path` ("-" reads `in`). The text is the XML form the game stores, or the
    /// JSON object `save show --json` prints (stored as its XML form). A text that does not read as a record
    /// is refused and the stored record stays as it was.
    int Import(const std::string& path, std::istream& in);
    /// Deletes the stored record; the game starts a fresh one on its next start.
    int Reset();

  private:
    PreferenceStore& store_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace citydrive
