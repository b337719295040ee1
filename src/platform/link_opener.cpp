/*
 * Checks a web address and passes it to the subclass's Launch only when it is accepted. Open
 * records a refusal in lastError_ and also reports it through OnRefused, while a failed launch is
 * only recorded. The launch message can quote the address raw, because by then it is known to be
 * printable ASCII.
 */
#include "platform/link_opener.h"

#include <algorithm>
#include <cctype>

namespace citydrive {
namespace {

bool StartsWithCaseless(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // tolower is undefined for negative values other than EOF, hence the casts.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// Refused addresses go into messages and logs: show their odd bytes as \xNN, never raw.
std::string Printable(const std::string& text) {
    constexpr size_t kShown = 200;
    std::string out;
    for (size_t i = 0; i < text.size() && i < kShown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A space is escaped as well, as \x20; a newline becomes \x0a.
        if (c > 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    // The limit counts bytes of the input, so 200 escaped bytes can still fill 800 characters.
    if (text.size() > kShown) out += "...";
    return out;
}

}  // namespace

bool LinkOpener::IsAllowedAddress(const std::string& address, std::string& reason) {
    if (address.empty()) {
        reason = "the address is empty";
        return false;
    }
    if (address.size() > kMaxAddressLength) {
        reason = "the address is longer than " + std::to_string(kMaxAddressLength) + " bytes";
        return false;
    }
    for (size_t i = 0; i < address.size(); ++i) {
        const auto c = static_cast<unsigned char>(address[i]);
        if (c <= 0x20 || c >= 0x7F) {
            reason = "the address has a " +
                     std::string(c == ' '                ? "space"
                                 : c < 0x20 || c == 0x7F ? "control character"
                                                         : "non-ASCII byte") +
                     " at position " + std::to_string(i);
            return false;
        }
    }
    size_t schemeLength = 0;
    if (StartsWithCaseless(address, "https://")) {
        schemeLength = 8;
    } else if (StartsWithCaseless(address, "http://")) {
        schemeLength = 7;
    } else {
        reason = "only http:// and https:// addresses are opened";
        return false;
    }
    const size_t hostEnd = address.find_first_of("/?#", schemeLength);
    if (hostEnd == schemeLength || schemeLength == address.size()) {
        reason = "the address names no host";
        return false;
    }
    // Open hands this same string on to Launch, which therefore starts with no reason.
    reason.clear();
    return true;
}

bool LinkOpener::Open(const std::string& address) {
    std::string reason;
    if (!IsAllowedAddress(address, reason)) {
        lastError_ = "refused " + Printable(address) + ": " + reason;
        OnRefused(address, reason);
        return false;
    }
    if (!Launch(address, reason)) {
        lastError_ = "cannot open " + address + ": " + reason;
        return false;
    }
    lastError_.clear();
    return true;
}

}  // namespace citydrive
