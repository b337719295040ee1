/*
 * Finds a picture's width and height in its leading bytes and says whether that size is
 * acceptable. Read chooses the format by its signature and either yields a Size or sets error. It
 * does not judge the size, so a caller has to pass the result to Refusal before decoding.
 */
#include "app/picture_header.h"

#include <fmt/format.h>

#include <cstdint>
#include <cstdlib>

namespace citydrive {

namespace {

// Does not check the range: the caller makes sure that at + bytes lies within b, and bytes is at
// most 4.
uint32_t BigEndian(std::string_view b, size_t at, int bytes) {
    uint32_t v = 0;
    // Without the cast to unsigned char, a byte such as 0xFF could be sign-extended and overwrite
    // the higher bytes already gathered.
    for (int i = 0; i < bytes; ++i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}

uint32_t LittleEndian(std::string_view b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}

bool StartsWith(std::string_view bytes, std::string_view magic) {
    return bytes.substr(0, magic.size()) == magic;
}

/// A JPEG's size is in its first start-of-frame segment, after any number of others.
std::optional<PictureHeader::Size> JpegSize(std::string_view b, std::string& error) {
    // Skips the two-byte start marker that Read has already matched.
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (static_cast<unsigned char>(b[at]) != 0xFF) break;
        const unsigned marker = static_cast<unsigned char>(b[at + 1]);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        const uint32_t length = BigEndian(b, at + 2, 2);
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            // Marker and length take four bytes and the sample precision one, so the height is at
            // 5 and the width at 7, two bytes each: nine bytes in all.
            if (at + 9 > b.size()) break;
            return PictureHeader::Size{static_cast<int>(BigEndian(b, at + 7, 2)),
                                       static_cast<int>(BigEndian(b, at + 5, 2))};
        }
        if (length < 2) break;
        // The length counts its own two bytes but not the marker: a segment at 2 with length 16 is
        // followed by one at 20. A length below 2 is therefore impossible.
        at += 2 + length;
    }
    error = "its JPEG header states no picture size";
    return std::nullopt;
}

}  // namespace

std::optional<PictureHeader::Size> PictureHeader::Read(std::string_view b, std::string& error) {
    if (StartsWith(b, "\x89PNG\r\n\x1a\n")) {
        // Signature 8, chunk length 4, chunk type 4, width 4 and height 4 make 24 bytes. The size
        // is tested first because substr throws when its start lies beyond the end.
        if (b.size() < 24 || b.substr(12, 4) != "IHDR") {
            error = "its PNG header is cut short or damaged";
            return std::nullopt;
        }
        const uint32_t width = BigEndian(b, 16, 4), height = BigEndian(b, 20, 4);
        // Beyond 2^31 a side is no size at all; it is reported as the largest int so that it is refused.
        constexpr uint32_t kLargest = 0x7FFFFFFF;
        return Size{static_cast<int>(std::min(width, kLargest)),
                    static_cast<int>(std::min(height, kLargest))};
    }
    if (StartsWith(b, "\xFF\xD8")) return JpegSize(b, error);
    if (StartsWith(b, "BM")) {
        if (b.size() < 26) {
            error = "its BMP header is cut short";
            return std::nullopt;
        }
        // The height is negative in a picture stored top row first.
        const int32_t width = static_cast<int32_t>(LittleEndian(b, 18, 4));
        const int32_t height = static_cast<int32_t>(LittleEndian(b, 22, 4));
        // Drops the sign, so -480 gives 480. INT32_MIN has no positive counterpart and std::abs
        // would overflow on it; the largest int stands in and Refusal turns it down.
        const auto side = [](int32_t v) { return v == INT32_MIN ? INT32_MAX : std::abs(v); };
        return Size{side(width), side(height)};
    }
    error = "it is not a PNG, JPEG or BMP picture";
    return std::nullopt;
}

std::string PictureHeader::Refusal(const Size& size) {
    // Read passes on a zero side as the header states it, so it is caught here; a side of exactly
    // 4096 still passes the next test.
    if (size.width <= 0 || size.height <= 0)
        return fmt::format("its header states {}x{} pixels, which is no picture", size.width, size.height);
    if (size.width > kMaxSide || size.height > kMaxSide)
        return fmt::format("it is {}x{} pixels; a picture may be at most {}x{}", size.width, size.height,
                           kMaxSide, kMaxSide);
    return {};
}

}  // namespace citydrive
