#include "app/png_file.h"

#include <SDL_image.h>

namespace citydrive {

bool WritePng(SDL_Surface& surface, const std::string& path, std::string& error) {
    if (IMG_SavePNG(&surface, path.c_str()) != 0) {
        error = path + ": cannot write the PNG: " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace citydrive
