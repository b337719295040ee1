#include "state/helper.h"

#include <fmt/format.h>

#include <charconv>
#include <pugixml.hpp>
#include <string_view>

#include "state/number_text.h"
#include "state/save_xml_layout.h"

// The stored text is what the game's first releases wrote through their platform's XML serialiser, and old
// saves must keep loading: the same declaration, root, namespace declarations and element names, with
// two-space indentation. Reading is lenient about layout and unknown elements (as that serialiser was) but
// strict about numbers: a value that is not a number makes the whole text unreadable, so the caller can keep
// it aside instead of silently zeroing the player's money.

namespace citydrive {

namespace {

void AppendInt(std::string& out, int32_t value) {
    char buffer[16];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

// Written by hand rather than through a formatter: the whole record is written at every change.
struct WriteField {
    std::string& out;
    const SaveState& state;
    std::string_view name;

    void Open() const {
        out += "  <";
        out += name;
        out += '>';
    }
    void Close() const {
        out += "</";
        out += name;
        out += ">\n";
    }
    void operator()(int32_t SaveState::*m) const {
        Open();
        AppendInt(out, state.*m);
        Close();
    }
    void operator()(float SaveState::*m) const {
        Open();
        out += FloatText(state.*m);
        Close();
    }
    void operator()(SharedIntList SaveState::*m) const {
        const SharedIntList& list = state.*m;
        if (!list) return;
        if (list->empty()) {
            out += "  <";
            out += name;
            out += " />\n";
            return;
        }
        Open();
        out += '\n';
        // Most of the text is these lines: each is put together on the stack and appended at once.
        constexpr std::string_view kOpen = "    <int>";
        constexpr std::string_view kClose = "</int>\n";
        char line[kOpen.size() + 11 + kClose.size()];
        kOpen.copy(line, kOpen.size());
        for (int32_t entry : *list) {
            char* end = std::to_chars(line + kOpen.size(), line + sizeof line, entry).ptr;
            end += kClose.copy(end, kClose.size());
            out.append(line, end);
        }
        out += ' ';
        out += ' ';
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
        whyNot = fmt::format("element <{}> at offset {}: \"{}\" is not {}", element.name(),
                             element.offset_debug(), text, what);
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
                whyNot = fmt::format("element <{}> entry {} at offset {}: \"{}\" is not a 32-bit integer",
                                     element.name(), list->size(), entry.offset_debug(),
                                     text ? *text : std::string_view("(nested elements)"));
                return false;
            }
            list->push_back(*value);
        }
        state.*m = std::move(list);
        return true;
    }
};

// Enough room for the whole text, so that writing it never moves what is already written.
size_t TextSizeBound(const SaveState& state) {
    constexpr size_t kEntryLine = sizeof "    <int>-2147483648</int>\n";
    size_t size = kSaveXmlDeclaration.size() + kSaveXmlRootOpen.size() + kSaveXmlRootClose.size() + 2;
    for (const SaveStateField& field : SaveStateFields()) {
        // Both tags, indentation and the longest number of any kind ("-1.17549435E-38").
        size += 2 * field.name.size() + 32;
        if (const auto* list = std::get_if<SharedIntList SaveState::*>(&field.member)) {
            if (const SharedIntList& entries = state.**list) size += entries->size() * kEntryLine;
        }
    }
    return size;
}

}  // namespace

template <>
std::string Helper<SaveState>::Serialize(const SaveState& toSerialize) {
    std::string out;
    out.reserve(TextSizeBound(toSerialize));
    out += kSaveXmlDeclaration;
    out += '\n';
    out += kSaveXmlRootOpen;
    out += '\n';
    for (const SaveStateField& field : SaveStateFields()) {
        std::visit(WriteField{out, toSerialize, field.name}, field.member);
    }
    out += kSaveXmlRootClose;
    return out;
}

template <>
std::optional<SaveState> Helper<SaveState>::Deserialize(const std::string& toDeserialize,
                                                        std::string& whyNot) {
    if (std::optional<SaveState> written = ReadWrittenSaveXml(toDeserialize)) {
        whyNot.clear();
        return written;
    }
    pugi::xml_document document;
    // Document type declarations are parsed only to be refused: the record never has one, and entity
    // definitions in stored text are not expanded by anything that reads saves.
    const unsigned options = pugi::parse_default | pugi::parse_doctype;
    pugi::xml_parse_result parsed =
        document.load_buffer(toDeserialize.data(), toDeserialize.size(), options, pugi::encoding_utf8);
    if (!parsed) {
        whyNot = fmt::format("not XML: {} at offset {}", parsed.description(), parsed.offset);
        return std::nullopt;
    }
    pugi::xml_node root;
    for (pugi::xml_node node : document.children()) {
        if (node.type() == pugi::node_doctype) {
            whyNot =
                fmt::format("document type declaration at offset {} is not accepted", node.offset_debug());
            return std::nullopt;
        }
        if (node.type() != pugi::node_element) continue;
        if (root) {
            whyNot = fmt::format("second root element <{}> at offset {}", node.name(), node.offset_debug());
            return std::nullopt;
        }
        root = node;
    }
    if (!root) {
        whyNot = "no root element";
        return std::nullopt;
    }
    if (std::string_view(root.name()) != "SaveState") {
        whyNot = fmt::format("root element is <{}>, expected <SaveState>", root.name());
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
