/*
 * Reads a save record by matching the text against the written layout in one forward pass.
 * ReadWrittenSaveXml consumes the two header lines, then handles one field per turn: it takes the
 * name, looks it up, and lets ReadValue consume the rest of that element. They share one Scanner
 * that never moves back, so a mismatch partway through an element ends the whole read.
 */
#include "state/save_xml_layout.h"

#include <vector>

#include "state/number_text.h"

namespace citydrive {

namespace {

// The characters of every number the writer spells ("-12", "512.5", "1E-07", "-INF", "NaN"). Anything else
// (white space, references, comments, CDATA) is left to the full reader, which knows what it means.
bool IsNumberChar(char c) {
    // This only marks where a number's text ends, which is at the "<" of the closing tag; the
    // number parsers decide whether the text is valid.
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '+' ||
           c == '-' || c == '.';
}
bool IsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A cursor over text it does not own; the text must outlive the scanner and the views it returns.
class Scanner {
  public:
    explicit Scanner(std::string_view text) : rest_(text) {}

    bool AtEnd() const { return rest_.empty(); }
    bool Take(std::string_view expected) {
        // A mismatch consumes nothing, so a caller can try one spelling and then another, as the
        // list reader does with " />" and ">".
        if (!rest_.starts_with(expected)) return false;
        rest_.remove_prefix(expected.size());
        return true;
    }
    /// The longest prefix of characters accepted by `accept`, possibly empty.
    template <class Accept>
    std::string_view TakeWhile(Accept accept) {
        size_t n = 0;
        while (n < rest_.size() && accept(rest_[n])) ++n;
        std::string_view taken = rest_.substr(0, n);
        rest_.remove_prefix(n);
        return taken;
    }
    /// "</name>\n" with the given name.
    bool TakeClose(std::string_view name) { return Take("</") && Take(name) && Take(">\n"); }

  private:
    std::string_view rest_;
};

// Visitor that reads what follows a field's name and sets the member only after its closing tag
// has matched. The `entries` buffer is shared between lists so that its capacity is reused.
struct ReadValue {
    SaveState& state;
    Scanner& in;
    std::string_view name;
    std::vector<int32_t>& entries;

    // "<name>number</name>\n" after "  <name".
    bool operator()(int32_t SaveState::*m) const {
        std::optional<int32_t> value;
        if (!in.Take(">") || !(value = ParseIntText(in.TakeWhile(IsNumberChar))) || !in.TakeClose(name))
            return false;
        state.*m = *value;
        return true;
    }
    bool operator()(float SaveState::*m) const {
        std::optional<float> value;
        if (!in.Take(">") || !(value = ParseFloatText(in.TakeWhile(IsNumberChar))) || !in.TakeClose(name))
            return false;
        state.*m = *value;
        return true;
    }
    // " />\n", or ">\n", lines "    <int>number</int>\n", and "  </name>\n".
    bool operator()(SharedIntList SaveState::*m) const {
        // The shared buffer still holds the entries of the list read before.
        entries.clear();
        // The self-closing form skips the loop and gives an empty list, not a null one.
        if (!in.Take(" />\n")) {
            if (!in.Take(">\n")) return false;
            // The closing line starts with two spaces and "<", so it cannot match the four spaces
            // here and ends the loop.
            while (in.Take("    <int>")) {
                std::optional<int32_t> value = ParseIntText(in.TakeWhile(IsNumberChar));
                if (!value || !in.Take("</int>\n")) return false;
                entries.push_back(*value);
            }
            if (!in.Take("  ") || !in.TakeClose(name)) return false;
        }
        state.*m = std::make_shared<std::vector<int32_t>>(entries.begin(), entries.end());
        return true;
    }
};

}  // namespace

std::optional<SaveState> ReadWrittenSaveXml(std::string_view text) {
    Scanner in(text);
    if (!in.Take(kSaveXmlDeclaration) || !in.Take("\n") || !in.Take(kSaveXmlRootOpen) || !in.Take("\n"))
        return std::nullopt;
    SaveState state;
    std::vector<int32_t> entries;
    // Each turn consumes at least "  <" or returns, so truncated text cannot keep the loop
    // running.
    while (!in.Take(kSaveXmlRootClose)) {
        if (!in.Take("  <")) return std::nullopt;
        const std::string_view name = in.TakeWhile(IsNameChar);
        const SaveStateField* field = FindSaveStateField(name);
        if (field == nullptr || !std::visit(ReadValue{state, in, name, entries}, field->member))
            return std::nullopt;
    }
    // Even a single newline after the root's closing tag leaves the text to the full reader.
    if (!in.AtEnd()) return std::nullopt;
    return state;
}

}  // namespace citydrive
