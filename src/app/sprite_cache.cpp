/*
 * Loads sprite images from the assets folder on first request and keeps the textures by name until
 * the cache is destroyed. Callers borrow the pointers and must not free them.
 */
#include "app/sprite_cache.h"

#include <SDL_image.h>

#include <filesystem>

#include "app/front_end_notes.h"
#include "platform/assets_directory.h"

namespace citydrive {

bool SpriteCache::IsSafeAssetPath(const std::string& image) {
    if (image.empty() || image.front() == '/' || image.find('\\') != std::string::npos) return false;
    // Whole path parts are compared, so "ui/../a.png" is refused while "a..b.png" passes.
    for (const auto& part : std::filesystem::path(image))
        if (part == "..") return false;
    return true;
}

SpriteCache::SpriteCache(SDL_Renderer* renderer) : renderer_(renderer) {}

SpriteCache::~SpriteCache() {
    // The cache has to go before its renderer, because SDL frees a renderer's textures along with
    // it.
    for (auto& [name, texture] : textures_)
        if (texture) SDL_DestroyTexture(texture);
}

SDL_Texture* SpriteCache::Get(const std::string& image) {
    if (image.empty()) return nullptr;
    if (auto it = textures_.find(image); it != textures_.end()) return it->second;
    SDL_Texture* texture = nullptr;
    if (!IsSafeAssetPath(image)) {
        FrontEndNotef("Sprite image \"{}\" is not a path inside assets/; drawn as a flat colour", image);
    } else {
        const std::string path = (AssetsDirectory() / image).string();
        texture = IMG_LoadTexture(renderer_, path.c_str());
        if (!texture)
            FrontEndNotef("Sprite image {} cannot be read ({}); drawn as a flat colour", path,
                          IMG_GetError());
        else
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    // Failures are stored as null too, so a bad name is neither retried nor logged again on later
    // frames.
    textures_[image] = texture;
    return texture;
}

}  // namespace citydrive
