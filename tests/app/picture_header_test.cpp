// Pictures are refused by the size their header states, before a decoder allocates for it: a PNG of
// 20000 x 20000 pixels is a few kilobytes on disk and 1.6 GB decoded.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <string>

#include "app/picture_header.h"
#include "app/sprite_cache.h"
#include "platform/temp_dir.h"

namespace citydrive::testing {
namespace {

std::string BigEndian32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

uint32_t Crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

std::string Chunk(const std::string& type, const std::string& data) {
    return BigEndian32(static_cast<uint32_t>(data.size())) + type + data + BigEndian32(Crc32(type + data));
}

/// Deflate bits, least significant first.
class BitWriter {
  public:
    void Put(uint32_t bits, int count) {
        for (int i = 0; i < count; ++i) PutBit((bits >> i) & 1);
    }
    /// A Huffman code: its bits go most significant first.
    void PutCode(uint32_t code, int length) {
        for (int i = length - 1; i >= 0; --i) PutBit((code >> i) & 1);
    }
    std::string Finish() {
        if (used_ > 0) bytes_ += static_cast<char>(current_);
        return bytes_;
    }

  private:
    void PutBit(uint32_t bit) {
        current_ |= bit << used_;
        if (++used_ == 8) {
            bytes_ += static_cast<char>(current_);
            current_ = 0;
            used_ = 0;
        }
    }
    std::string bytes_;
    uint32_t current_ = 0;
    int used_ = 0;
};

/// The zlib stream of `count` zero bytes, in one block of fixed codes: a zero, then copies of 258 bytes
/// from one back, then zeros one by one.
std::string ZlibOfZeros(uint64_t count) {
    BitWriter bits;
    bits.Put(1, 1);  // last block
    bits.Put(1, 2);  // fixed codes
    const auto literalZero = [&] { bits.PutCode(0x30, 8); };
    uint64_t left = count;
    if (left > 0) {
        literalZero();
        --left;
    }
    for (; left >= 258; left -= 258) {
        bits.PutCode(0xC0 + (285 - 280), 8);  // length 258
        bits.PutCode(0, 5);                   // distance 1
    }
    for (; left > 0; --left) literalZero();
    bits.PutCode(0, 7);  // end of block
    const uint32_t adler = static_cast<uint32_t>(count % 65521) << 16 | 1;
    return "\x78\x01" + bits.Finish() + BigEndian32(adler);
}

/// A real PNG file: `width` x `height` one-bit grey pixels, all black.
std::string BlackPng(uint32_t width, uint32_t height) {
    const std::string header =
        BigEndian32(width) + BigEndian32(height) + std::string("\x01\x00\x00\x00\x00", 5);
    const uint64_t raw = static_cast<uint64_t>(height) * (1 + (width + 7) / 8);
    return "\x89PNG\r\n\x1a\n" + Chunk("IHDR", header) + Chunk("IDAT", ZlibOfZeros(raw)) + Chunk("IEND", "");
}

TEST(PictureHeader, TheSizeIsReadFromEachFormatsHeaderAndLargeOnesAreRefused) {
    const struct {
        const char* name;
        std::string bytes;
        int width, height;  ///< 0: no size can be read
        const char* refusal;
    } cases[] = {
        {"png", BlackPng(64, 32), 64, 32, ""},
        {"huge png", BlackPng(20000, 20000).substr(0, 40), 20000, 20000,
         "it is 20000x20000 pixels; a picture may be at most 4096x4096"},
        {"png of no pixels", BlackPng(0, 5).substr(0, 40), 0, 5, "which is no picture"},
        {"jpeg", std::string("\xFF\xD8\xFF\xE0\x00\x04xx\xFF\xC0\x00\x11\x08\x01\x00\x02\x00", 17), 512, 256,
         ""},
        {"bmp stored top row first",
         std::string("BM") + std::string(16, '\0') + std::string("\x10\x00\x00\x00\xF0\xFF\xFF\xFF", 8), 16,
         16, ""},
        {"cut short png", "\x89PNG\r\n\x1a\n\x00\x00", 0, 0, "cut short"},
        {"gif", "GIF89a\x10\x00\x10\x00", 0, 0, "not a PNG, JPEG or BMP picture"},
        {"text", "hello", 0, 0, "not a PNG, JPEG or BMP picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const std::optional<PictureHeader::Size> size = PictureHeader::Read(c.bytes, error);
        if (c.width == 0 && c.height == 0) {
            EXPECT_FALSE(size);
            EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(size) << error;
        EXPECT_EQ(size->width, c.width);
        EXPECT_EQ(size->height, c.height);
        const std::string refusal = PictureHeader::Refusal(*size);
        if (std::string(c.refusal).empty()) {
            EXPECT_EQ(refusal, "");
        } else {
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
        }
    }
}

TEST(PictureHeader, ASpriteFileOf20000By20000PixelsIsRefusedUndecodedASmallOneDecodes) {
    TempDir dir;
    const std::string huge = BlackPng(20000, 20000);
    ASSERT_LT(huge.size(), 1u << 20) << "small on disk";
    WriteFileBytes(dir / "huge.png", huge);
    WriteFileBytes(dir / "small.png", BlackPng(64, 32));
    std::string why;
    EXPECT_FALSE(SpriteCache::ReadDecodable(dir / "huge.png", why));
    EXPECT_EQ(why, "it is 20000x20000 pixels; a picture may be at most 4096x4096");
    const std::optional<std::string> small = SpriteCache::ReadDecodable(dir / "small.png", why);
    ASSERT_TRUE(small) << why;
    SDL_Surface* picture = IMG_Load_RW(SDL_RWFromConstMem(small->data(), static_cast<int>(small->size())), 1);
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    EXPECT_EQ(picture->w, 64);
    EXPECT_EQ(picture->h, 32);
    SDL_FreeSurface(picture);
    // Files no picture is that large, and what is no file, are refused unread.
    WriteFileBytes(dir / "padded.png", BlackPng(64, 32) + std::string(PictureHeader::kMaxFileBytes, '\0'));
    EXPECT_FALSE(SpriteCache::ReadDecodable(dir / "padded.png", why));
    EXPECT_NE(why.find("is larger than 16 MiB"), std::string::npos) << why;
    EXPECT_FALSE(SpriteCache::ReadDecodable(dir.path(), why));
    EXPECT_NE(why.find("is a folder"), std::string::npos) << why;
}

}  // namespace
}  // namespace citydrive::testing
