#pragma once
#include <optional>
#include <string>

#include "state/save_state.h"

namespace citydrive {

/// Converts a record to and from the XML text under which it is stored. Each record type provides the
/// specialisations of these members (SaveState's are in helper.cpp); using another type fails at link time.
template <class T>
struct Helper {
    /// The XML text of `toSerialize`, UTF-8 in a string.
    static std::string Serialize(const T& toSerialize);
    /// The record described by `toDeserialize`, or empty when the text describes none: not XML, another
    /// root element, a document type declaration, or a known element whose value is not a number.
    static std::optional<T> Deserialize(const std::string& toDeserialize);
    /// As above; when the result is empty `whyNot` says what is wrong and where.
    static std::optional<T> Deserialize(const std::string& toDeserialize, std::string& whyNot);
};

template <>
std::string Helper<SaveState>::Serialize(const SaveState& toSerialize);
template <>
std::optional<SaveState> Helper<SaveState>::Deserialize(const std::string& toDeserialize);
template <>
std::optional<SaveState> Helper<SaveState>::Deserialize(const std::string& toDeserialize,
                                                        std::string& whyNot);

/// The XML parser's reading of a save text alone. Deserialize reads text in the written layout by a direct
/// scan (ReadWrittenSaveXml) and everything else through this; the two must agree on every text the scan
/// reads.
std::optional<SaveState> ReadSaveXmlByParser(const std::string& toDeserialize, std::string& whyNot);

}  // namespace citydrive
