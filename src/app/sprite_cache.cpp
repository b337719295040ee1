/*
 * Loads the pictures sprites name into SDL textures and keeps them by image name until the cache
 * is destroyed. A new name passes the path check, then the file's size and header are checked
 * before SDL_image decodes it. Failures are kept as null textures.
 */
#include "app/sprite_cache.h"

#include <SDL_image.h>

#include <filesystem>

#include "app/front_end_notes.h"
#include "app/picture_header.h"
#include "platform/assets_directory.h"
#include "platform/input_file.h"

namespace citydrive {

bool SpriteCache::IsSafeAssetPath(const std::string& image) {
    if (image.empty() || image.front() == '/' || image.find('\\') != std::string::npos) return false;
    // Only a whole ".." part is refused: "a..b.png" passes, while "cars/../a.png" fails although
    // it would stay inside.
    for (const auto& part : std::filesystem::path(image))
        if (part == "..") return false;
    return true;
}

std::optional<std::string> SpriteCache::ReadDecodable(const std::string& path, std::string& why) {
    // Read whole, once: the decoder gets the very bytes whose header was checked.
    std::optional<std::string> bytes = InputFile::Read(path, PictureHeader::kMaxFileBytes, why);
    if (!bytes) {
        // The reader's reason has no subject, so one is added to fit the caller's message.
        why = "it " + why;
        return std::nullopt;
    }
    const std::optional<PictureHeader::Size> size = PictureHeader::Read(*bytes, why);
    if (!size) return std::nullopt;
    // An empty refusal means the size is accepted, so `why` is empty on success.
    why = PictureHeader::Refusal(*size);
    if (!why.empty()) return std::nullopt;
    return bytes;
}

SpriteCache::SpriteCache(SDL_Renderer* renderer) : renderer_(renderer) {}

// The renderer must still exist here, because SDL destroys a renderer's textures along with it.
SpriteCache::~SpriteCache() {
    for (auto& [name, texture] : textures_)
        if (texture) SDL_DestroyTexture(texture);
}

SDL_Texture* SpriteCache::Get(const std::string& image) {
    if (image.empty()) return nullptr;
    // A null found here is an earlier failure, returned without another attempt or note.
    if (auto it = textures_.find(image); it != textures_.end()) return it->second;
    SDL_Texture* texture = nullptr;
    if (!IsSafeAssetPath(image)) {
        FrontEndNotef("Sprite image \"{}\" is not a path inside assets/; drawn as a flat colour", image);
    } else {
        const std::string path = (AssetsDirectory() / image).string();
        std::string why;
        const std::optional<std::string> bytes = ReadDecodable(path, why);
        if (!bytes) {
            FrontEndNotef("Sprite image {} is refused: {}; drawn as a flat colour", path, why);
        } else if (!(texture = IMG_LoadTexture_RW(
                         renderer_, SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1))) {
            FrontEndNotef("Sprite image {} cannot be read ({}); drawn as a flat colour", path,
                          IMG_GetError());
        } else {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        }
    }
    // Reached on success and failure alike, which is what limits each image to one load.
    textures_[image] = texture;
    return texture;
}

}  // namespace citydrive
