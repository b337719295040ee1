#pragma once
#include <SDL.h>

#include <map>
#include <string>

namespace citydrive {

/// Textures of the image files sprites name (files under assets/), loaded on first use with SDL_image. A
/// missing or unreadable file, or a name that leaves the assets folder, gives null and one warning; the
/// sprite is then drawn as its flat colour.
class SpriteCache {
  public:
    explicit SpriteCache(SDL_Renderer* renderer);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    SDL_Texture* Get(const std::string& image);

    /// True when `image` is a relative path that stays inside the assets folder.
    static bool IsSafeAssetPath(const std::string& image);

  private:
    SDL_Renderer* renderer_;
    std::map<std::string, SDL_Texture*> textures_;
};

}  // namespace citydrive
