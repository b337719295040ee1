#pragma once
// Entry points shared by the libFuzzer programs and the corpus replay test, so CI replays exactly what the
// fuzzers run.
#include <cstddef>
#include <cstdint>
#include <string>

#include "state/helper.h"
#include "state/save_xml_layout.h"

namespace citydrive::fuzz {

/// Any text must either read as a record or be refused; a record read must write and read back the same.
inline void SaveStateText(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto record = Helper<SaveState>::Deserialize(text);
    if (!record) return;
    const std::string written = Helper<SaveState>::Serialize(*record);
    auto again = Helper<SaveState>::Deserialize(written);
    if (!again || !SameValues(*record, *again)) __builtin_trap();
}

/// The direct scan of the written layout and the XML parser agree: every text the scan reads, the parser
/// reads to the same record; a text the scan declines is read (or refused) by Deserialize exactly as by the
/// parser.
inline void SaveReadersAgree(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string whyNot;
    const std::optional<SaveState> parsed = ReadSaveXmlByParser(text, whyNot);
    if (const std::optional<SaveState> scanned = ReadWrittenSaveXml(text)) {
        if (!parsed || !SameValues(*scanned, *parsed)) __builtin_trap();
        return;
    }
    const std::optional<SaveState> read = Helper<SaveState>::Deserialize(text);
    if (read.has_value() != parsed.has_value() || (read && !SameValues(*read, *parsed))) __builtin_trap();
}

/// Any text must either build a scene or be refused with errors; never crash.
void SceneFileText(const uint8_t* data, size_t size);

}  // namespace citydrive::fuzz
