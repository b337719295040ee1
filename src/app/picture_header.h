#pragma once
// The size of a picture as its file states it, read from the first bytes before anything is decoded. A
// picture of 20000 x 20000 pixels fits in a small file (it compresses to almost nothing) but takes 1.6 GB
// and seconds to decode; its size is known from the header, so it is refused before decoding.
#include <optional>
#include <string>
#include <string_view>

namespace citydrive {

class PictureHeader {
  public:
    /// Largest width or height of a picture the game draws, in pixels; a sprite is a few hundred.
    static constexpr int kMaxSide = 4096;
    /// Picture files larger than this are refused unread.
    static constexpr size_t kMaxFileBytes = 16u << 20;

    struct Size {
        int width = 0;
        int height = 0;
    };

    /// The size `bytes` (a PNG, JPEG or BMP file) states; nothing, with `error` saying why, when the format
    /// is none of these or the header is cut short or damaged. (A GIF's header does not bind the sizes of
    /// the pictures in it, so GIFs are not taken.)
    static std::optional<Size> Read(std::string_view bytes, std::string& error);

    /// Empty when a picture of `size` may be decoded, else why not ("20000x20000 pixels; at most ...").
    static std::string Refusal(const Size& size);
};

}  // namespace citydrive
