#include "state/helper.h"

#include <fmt/format.h>

#include <charconv>
#include <cstring>
#include <pugixml.hpp>
#include <string_view>

#include "engine/text_excerpt.h"
#include "state/number_text.h"
#include "state/save_xml_layout.h"

// The stored text is what the game's first releases wrote through their platform's XML serialiser, and old
// saves must keep loading: the same declaration, root, namespace declarations and element names, with
// two-space indentation. Reading is lenient about layout and unknown elements (as that serialiser was) but
// strict about numbers: a value that is not a number makes the whole text unreadable, so the caller can keep
// it aside instead of silently zeroing the player's money.

namespace citydrive {

namespace {

/// Longest piece of the stored text a message quotes.
constexpr size_t kQuoted = 48;

// Written by hand rather than through a formatter: the whole record is written at every change. The text
// goes straight into a buffer sized by TextSizeBound.
class TextWriter {
  public:
    explicit TextWriter(char* at) : at_(at) {}
    char* end() const { return at_; }

    void Put(std::string_view text) {
        std::memcpy(at_, text.data(), text.size());
        at_ += text.size();
    }
    void Put(int32_t value) { at_ = std::to_chars(at_, at_ + 11, value).ptr; }

  private:
    char* at_;
};

struct WriteField {
    TextWriter& out;
    const SaveState& state;
    std::string_view name;

    void Open() const {
        out.Put("  <");
        out.Put(name);
        out.Put(">");
    }
    void Close() const {
        out.Put("</");
        out.Put(name);
        out.Put(">\n");
    }
    void operator()(int32_t SaveState::*m) const {
        Open();
        out.Put(state.*m);
        Close();
    }
    void operator()(float SaveState::*m) const {
        Open();
        out.Put(FloatText(state.*m));
        Close();
    }
    void operator()(SharedIntList SaveState::*m) const {
        const SharedIntList& list = state.*m;
        if (!list) return;
        if (list->empty()) {
            out.Put("  <");
            out.Put(name);
            out.Put(" />\n");
            return;
        }
        Open();
        out.Put("\n");
        for (int32_t entry : *list) {
            out.Put("    <int>");
            out.Put(entry);
            out.Put("</int>\n");
        }
        out.Put("  ");
        Close();
    }
};

// The character data directly inside `element`; element children make it unreadable. The usual single text
// child is returned without a copy; several pieces (text around comments) are joined in `scratch`.
std::optional<std::string_view> ElementText(const pugi::xml_node& element, std::string& scratch) {
    pugi::xml_node first = element.first_child();
    if (first && !first.next_sibling() &&
        (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata))
        return std::string_view(first.value());
    scratch.clear();
    for (pugi::xml_node child : element.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            scratch += child.value();
        } else if (child.type() == pugi::node_element) {
            return std::nullopt;
        }
    }
    return std::string_view(scratch);
}

bool IsNil(const pugi::xml_node& element) {
    std::string_view nil = element.attribute("xsi:nil").value();
    return nil == "true" || nil == "1";
}

struct ReadField {
    SaveState& state;
    const pugi::xml_node& element;
    std::string& whyNot;

    bool Fail(std::string_view what, std::string_view text) const {
        whyNot =
            fmt::format("element <{}> at offset {}: \"{}\" is not {}", TextExcerpt(element.name(), kQuoted),
                        element.offset_debug(), TextExcerpt(text, kQuoted), what);
        return false;
    }

    bool operator()(int32_t SaveState::*m) const {
        std::string scratch;
        std::optional<std::string_view> text = ElementText(element, scratch);
        if (!text) return Fail("a 32-bit integer", "(nested elements)");
        std::optional<int32_t> value = ParseIntText(*text);
        if (!value) return Fail("a 32-bit integer", *text);
        state.*m = *value;
        return true;
    }
    bool operator()(float SaveState::*m) const {
        std::string scratch;
        std::optional<std::string_view> text = ElementText(element, scratch);
        if (!text) return Fail("a float", "(nested elements)");
        std::optional<float> value = ParseFloatText(*text);
        if (!value) return Fail("a float", *text);
        state.*m = *value;
        return true;
    }
    bool operator()(SharedIntList SaveState::*m) const {
        if (IsNil(element)) {
            (state.*m).reset();
            return true;
        }
        auto list = std::make_shared<std::vector<int32_t>>();
        std::string scratch;
        for (pugi::xml_node entry : element.children("int")) {
            std::optional<std::string_view> text = ElementText(entry, scratch);
            std::optional<int32_t> value = text ? ParseIntText(*text) : std::nullopt;
            if (!value) {
                whyNot =
                    fmt::format("element <{}> entry {} at offset {}: \"{}\" is not a 32-bit integer",
                                element.name(), list->size(), entry.offset_debug(),
                                TextExcerpt(text ? *text : std::string_view("(nested elements)"), kQuoted));
                return false;
            }
            list->push_back(*value);
        }
        state.*m = std::move(list);
        return true;
    }
};

/// A record nests three levels (record, list, entry); deeper nesting in unknown elements is refused rather
/// than stored and carried along.
constexpr int kMaxElementDepth = 16;

/// Offset of the first element nested deeper than kMaxElementDepth, if any. pugixml walks without recursion.
std::optional<ptrdiff_t> TooDeepAt(pugi::xml_document& document) {
    struct Walker : pugi::xml_tree_walker {
        std::optional<ptrdiff_t> at;
        bool for_each(pugi::xml_node& node) override {
            // depth() counts from 0 for the document's own children.
            if (depth() < kMaxElementDepth) return true;
            at = node.offset_debug();
            return false;
        }
    } walker;
    document.traverse(walker);
    return walker.at;
}

// At least the size of the whole text.
size_t TextSizeBound(const SaveState& state) {
    constexpr size_t kEntryLine = sizeof "    <int>-2147483648</int>\n";
    size_t size = kSaveXmlDeclaration.size() + kSaveXmlRootOpen.size() + kSaveXmlRootClose.size() + 2;
    for (const SaveStateField& field : SaveStateFields()) {
        // Both tags with their indentation and line end, and the longest number of either kind.
        size += 2 * field.name.size() + sizeof "  <></>\n" + kFloatTextMaxSize;
        if (const auto* list = std::get_if<SharedIntList SaveState::*>(&field.member)) {
            if (const SharedIntList& entries = state.**list) size += entries->size() * kEntryLine;
        }
    }
    return size;
}

}  // namespace

template <>
std::string Helper<SaveState>::Serialize(const SaveState& toSerialize) {
    std::string text(TextSizeBound(toSerialize), '\0');
    TextWriter out(text.data());
    out.Put(kSaveXmlDeclaration);
    out.Put("\n");
    out.Put(kSaveXmlRootOpen);
    out.Put("\n");
    for (const SaveStateField& field : SaveStateFields()) {
        std::visit(WriteField{out, toSerialize, field.name}, field.member);
    }
    out.Put(kSaveXmlRootClose);
    text.resize(static_cast<size_t>(out.end() - text.data()));
    return text;
}

template <>
std::optional<SaveState> Helper<SaveState>::Deserialize(const std::string& toDeserialize,
                                                        std::string& whyNot) {
    if (std::optional<SaveState> written = ReadWrittenSaveXml(toDeserialize)) {
        whyNot.clear();
        return written;
    }
    return ReadSaveXmlByParser(toDeserialize, whyNot);
}

std::optional<SaveState> ReadSaveXmlByParser(const std::string& toDeserialize, std::string& whyNot) {
    // The parser would stop at a NUL and take what came before it as the whole text.
    if (const size_t nul = toDeserialize.find('\0'); nul != std::string::npos) {
        whyNot = fmt::format("a NUL byte at offset {}", nul);
        return std::nullopt;
    }
    pugi::xml_document document;
    // Document type declarations are parsed only to be refused: the record never has one, and entity
    // definitions in stored text are not expanded by anything that reads saves. Parsed as a fragment so
    // that text outside the root element is kept, to be refused below, rather than dropped unseen.
    const unsigned options = pugi::parse_default | pugi::parse_doctype | pugi::parse_fragment;
    pugi::xml_parse_result parsed =
        document.load_buffer(toDeserialize.data(), toDeserialize.size(), options, pugi::encoding_utf8);
    if (!parsed) {
        whyNot = fmt::format("not XML: {} at offset {}", parsed.description(), parsed.offset);
        return std::nullopt;
    }
    if (const std::optional<ptrdiff_t> at = TooDeepAt(document)) {
        whyNot = fmt::format("elements nested deeper than {} levels at offset {}", kMaxElementDepth, *at);
        return std::nullopt;
    }
    pugi::xml_node root;
    for (pugi::xml_node node : document.children()) {
        if (node.type() == pugi::node_doctype) {
            whyNot =
                fmt::format("document type declaration at offset {} is not accepted", node.offset_debug());
            return std::nullopt;
        }
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            whyNot = fmt::format("not XML: text \"{}\" {} the root element at offset {}",
                                 TextExcerpt(node.value(), kQuoted), root ? "after" : "before",
                                 node.offset_debug());
            return std::nullopt;
        }
        if (node.type() != pugi::node_element) continue;
        if (root) {
            whyNot = fmt::format("second root element <{}> at offset {}", TextExcerpt(node.name(), kQuoted),
                                 node.offset_debug());
            return std::nullopt;
        }
        root = node;
    }
    if (!root) {
        whyNot = "not XML: no root element";
        return std::nullopt;
    }
    if (std::string_view(root.name()) != "SaveState") {
        whyNot = fmt::format("root element is <{}>, expected <SaveState>", TextExcerpt(root.name(), kQuoted));
        return std::nullopt;
    }
    SaveState state;
    for (pugi::xml_node element : root.children()) {
        if (element.type() != pugi::node_element) continue;
        const SaveStateField* field = FindSaveStateField(element.name());
        if (field == nullptr) continue;
        if (!std::visit(ReadField{state, element, whyNot}, field->member)) return std::nullopt;
    }
    whyNot.clear();
    return state;
}

template <>
std::optional<SaveState> Helper<SaveState>::Deserialize(const std::string& toDeserialize) {
    std::string whyNot;
    return Deserialize(toDeserialize, whyNot);
}

}  // namespace citydrive
