/*
 * Turns the query part of a page address into a command line. Read cuts the query at each '&',
 * decodes key and value separately, and looks the key up in kTaken, the one list that decides what
 * a page may set. A pair ends up in commandLine, script or ignored, except for an empty pair or a
 * flag switched off, which leave no trace.
 */
#include "app/page_address_options.h"

#include <array>

namespace citydrive {

namespace {

struct TakenOption {
    std::string_view key;
    bool flag;  ///< no value: present means on
};

// The options of `play` a page can take (citydrive_command.cpp declares them all).
constexpr std::array kTaken = {
    TakenOption{"scene", false},  TakenOption{"seed", false},   TakenOption{"offline", true},
    TakenOption{"no-fill", true}, TakenOption{"verbose", true}, TakenOption{"touch", true},
};

// Gives -1 for a character that is no hex digit, which is how Decode recognises a broken escape.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A flag is on unless its value says off ("0", "false", "no").
bool FlagOn(std::string_view value) {
    return !(value == "0" || value == "false" || value == "no");
}

}  // namespace

std::string PageAddressOptions::Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            // Two digits make one byte: %41 gives 4 * 16 + 1 = 65, the letter A. The result is not
            // scanned again, so %2B yields a plus sign and not a space.
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

PageAddressOptions PageAddressOptions::Read(std::string_view query) {
    PageAddressOptions options;
    std::vector<std::string>& line = options.commandLine;
    std::vector<std::string>& ignored = options.ignored;
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    while (!query.empty()) {
        const size_t amp = query.find('&');
        // The cutting happens before the decoding, so an escaped %26 stays inside its value
        // instead of starting a new pair.
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (pair.empty()) continue;
        const size_t eq = pair.find('=');
        const std::string key = Decode(pair.substr(0, eq));
        const bool hasValue = eq != std::string_view::npos;
        const std::string value = hasValue ? Decode(pair.substr(eq + 1)) : std::string();
        // Of several non-empty scripts the last one counts. An empty one goes on to the table,
        // matches nothing there and lands in ignored.
        if (key == "script" && !value.empty()) {
            options.script = value;
            continue;
        }
        const TakenOption* taken = nullptr;
        for (const TakenOption& option : kTaken)
            if (option.key == key) taken = &option;
        // An option that is no flag needs a non-empty value: both "seed" and "seed=" are ignored,
        // while "touch" and "touch=" switch touch on.
        if (!taken || (!taken->flag && (!hasValue || value.empty()))) {
            ignored.push_back(key);
            continue;
        }
        if (taken->flag) {
            if (FlagOn(value)) line.push_back("--" + key);
            continue;
        }
        line.push_back("--" + key);
        line.push_back(value);
    }
    return options;
}

}  // namespace citydrive
