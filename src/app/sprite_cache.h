#pragma once
#include <SDL.h>

#include <map>
#include <optional>
#include <string>

namespace citydrive {

/// Textures of the image files sprites name (files under assets/), loaded on first use with SDL_image. A
/// missing or unreadable file, a name that leaves the assets folder, or a picture too large to decode (its
/// size is read from its header first) gives null and one warning; the sprite is then drawn as its flat
/// colour.
class SpriteCache {
  public:
    explicit SpriteCache(SDL_Renderer* renderer);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    SDL_Texture* Get(const std::string& image);

    /// True when `image` is a relative path that stays inside the assets folder.
    static bool IsSafeAssetPath(const std::string& image);
    /// The bytes of the picture file at `path` when they may be decoded: a regular file of at most
    /// PictureHeader::kMaxFileBytes whose header states a size within PictureHeader::kMaxSide; else nothing,
    /// with `why` saying why not.
    static std::optional<std::string> ReadDecodable(const std::string& path, std::string& why);

  private:
    SDL_Renderer* renderer_;
    std::map<std::string, SDL_Texture*> textures_;
};

}  // namespace citydrive
