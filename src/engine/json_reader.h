#pragma once
// Reading JSON that comes from outside the program (scene files, build lists, input scripts, imported save
// records) without trusting it: the text is checked for nesting before it is parsed, every parser failure
// (syntax, a number no double can hold, bad UTF-8) comes back as a message instead of an exception, and keys
// given twice in one object are reported with their JSON path rather than silently resolved.
//
// The document is built by our own SAX handler, so each value is placed once where it belongs: the reader
// is linear in the size of the text however many siblings an object or list holds.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace citydrive {

class JsonReader {
  public:
    /// A key given twice in one object: `path` is its JSON path ("objects[0].position"), the key included.
    struct DuplicateKey {
        std::string path;
        std::string key;
    };

    /// What a read gives: the document, or nothing with `error` saying what is wrong and where.
    struct Result {
        std::optional<nlohmann::json> document;
        std::string error;                     ///< empty when `document` is set
        std::vector<DuplicateKey> duplicates;  ///< keys given twice; the last value is the one kept
        bool ok() const { return document.has_value(); }
    };

    /// Parses `text`, refusing nesting deeper than `maxDepth` lists and objects. Errors read "malformed
    /// JSON at line L, column C: ..." or "nested deeper than N levels at line L".
    static Result Parse(std::string_view text, int maxDepth);

    /// Byte offset where nesting first goes deeper than `limit`, or npos. Brackets inside strings do not
    /// count.
    static size_t TooDeepAt(std::string_view text, int limit);
    /// Line (1-based) of byte `offset` in `text`.
    static size_t LineOf(std::string_view text, size_t offset);
};

}  // namespace citydrive
