#include "engine/json_reader.h"

#include <algorithm>

#include "engine/text_excerpt.h"

namespace citydrive {

namespace {
using nlohmann::json;

/// Parser messages quote the token they stopped at; a hostile token may be megabytes long.
constexpr size_t kMaxMessage = 240;

/// Builds the document value by value. Each value goes straight to its place (an object member or the end
/// of a list), which keeps the whole read linear; nlohmann's callback parser instead searches the parent for
/// discarded members after every object, quadratic in the number of siblings.
class DocumentBuilder : public nlohmann::json_sax<json> {
  public:
    explicit DocumentBuilder(std::string_view text) : text_(text) {}

    bool null() override { return Put(json(nullptr)); }
    bool boolean(bool value) override { return Put(json(value)); }
    bool number_integer(number_integer_t value) override { return Put(json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Put(json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return Put(json(value)); }
    bool string(string_t& value) override { return Put(json(std::move(value))); }
    bool binary(binary_t& value) override { return Put(json::binary(std::move(value))); }

    bool start_object(std::size_t) override { return Open(json::object()); }
    bool start_array(std::size_t) override { return Open(json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& key) override {
        Frame& frame = frames_.back();
        if (frame.container->contains(key)) duplicates.push_back({PathTo(key), key});
        frame.key = std::move(key);
        return true;
    }

    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& e) override {
        std::string what = e.what();
        const std::string marker = "parse error at ";
        if (const size_t at = what.find(marker); at != std::string::npos) {
            // "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..."
            error = "malformed JSON at " + what.substr(at + marker.size());
        } else {
            // A value the parser cannot hold, such as a number beyond any double: placed at its first
            // character. The text is "[json.exception.out_of_range.406] number overflow parsing '1e400'".
            if (const size_t bracket = what.find("] "); bracket != std::string::npos)
                what = what.substr(bracket + 2);
            const size_t end = std::min(position, text_.size());
            const size_t offset = end - std::min(end, token.size());
            const size_t lineStart = offset == 0 ? std::string_view::npos : text_.rfind('\n', offset - 1);
            const size_t column = offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
            error = "malformed JSON at line " + std::to_string(JsonReader::LineOf(text_, offset)) +
                    ", column " + std::to_string(column) + ": " + what;
        }
        error = TextExcerpt(error, kMaxMessage);
        return false;
    }

    json root;
    std::string error;
    std::vector<JsonReader::DuplicateKey> duplicates;

  private:
    struct Frame {
        json* container;
        std::string key;  ///< objects: the key of the member being read
    };

    /// Where the next value goes: the root, the member under the last key, or a new entry of the list.
    json* Slot() {
        if (frames_.empty()) return &root;
        Frame& frame = frames_.back();
        if (frame.container->is_object()) return &(*frame.container)[frame.key];
        frame.container->push_back(json());
        return &frame.container->back();
    }
    bool Put(json value) {
        *Slot() = std::move(value);
        return true;
    }
    bool Open(json empty) {
        json* slot = Slot();
        *slot = std::move(empty);
        frames_.push_back({slot, {}});
        return true;
    }
    bool Close() {
        frames_.pop_back();
        return true;
    }

    /// The path of member `key` of the innermost object: "objects[3].fields.key". Built only for a
    /// duplicate, so the walk down the frames costs nothing on good files.
    std::string PathTo(const std::string& key) const {
        std::string out;
        for (size_t i = 0; i < frames_.size(); ++i) {
            const Frame& frame = frames_[i];
            const std::string& name = i + 1 < frames_.size() ? frame.key : key;
            if (frame.container->is_object()) {
                if (!out.empty()) out += ".";
                out += name;
            } else {
                out += "[" + std::to_string(frame.container->size() - 1) + "]";
            }
        }
        return out;
    }

    std::string_view text_;
    std::vector<Frame> frames_;
};

}  // namespace

JsonReader::Result JsonReader::Parse(std::string_view text, int maxDepth) {
    Result result;
    if (const size_t at = TooDeepAt(text, maxDepth); at != std::string_view::npos) {
        result.error = "nested deeper than " + std::to_string(maxDepth) + " levels at line " +
                       std::to_string(LineOf(text, at));
        return result;
    }
    DocumentBuilder builder(text);
    bool parsed = false;
    try {
        parsed = json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& e) {
        // The parser reports through parse_error; anything else (memory) is still a refusal, not a crash.
        builder.error = TextExcerpt(std::string("cannot read the JSON text: ") + e.what(), kMaxMessage);
    }
    if (!parsed) {
        result.error = builder.error.empty() ? "malformed JSON" : builder.error;
        return result;
    }
    result.document = std::move(builder.root);
    result.duplicates = std::move(builder.duplicates);
    return result;
}

size_t JsonReader::TooDeepAt(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

size_t JsonReader::LineOf(std::string_view text, size_t offset) {
    const size_t end = std::min(offset, text.size());
    return 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<long>(end), '\n'));
}

}  // namespace citydrive
