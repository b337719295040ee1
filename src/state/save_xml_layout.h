#pragma once
// The exact layout in which the save record is written. Reading goes through a full XML parser, which is
// lenient about layout; text in the very layout written here is read by a direct scan instead, because the
// record that is read back is nearly always the one this game wrote.
#include <optional>
#include <string_view>

#include "state/save_state.h"

namespace citydrive {

/// First line of the stored text.
inline constexpr std::string_view kSaveXmlDeclaration = R"(<?xml version="1.0" encoding="utf-16"?>)";
/// Second line: the root element with the namespace declarations of the first releases.
inline constexpr std::string_view kSaveXmlRootOpen =
    R"(<SaveState xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">)";
/// End of the stored text; nothing follows it.
inline constexpr std::string_view kSaveXmlRootClose = "</SaveState>";

/// The record in `text` when the text is byte for byte in the written layout (fields in any order, each
/// known, every number readable); empty as soon as it departs from that layout in any way, including a
/// number that does not read. An empty result says nothing about the text: the full XML reader decides.
/// Whatever this returns, the full reader returns the same record for the same text.
std::optional<SaveState> ReadWrittenSaveXml(std::string_view text);

}  // namespace citydrive
