#include "app/color_picker_painter.h"

#include <typeinfo>

#include "app/canvas_draw.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "frontend/color_picker.h"

namespace citydrive {

namespace {

#ifdef CITYDRIVE_DEVELOPER_TOOLS
constexpr bool kDeveloperBuild = true;
#else
constexpr bool kDeveloperBuild = false;
#endif

}  // namespace

ColorPickerPainter::~ColorPickerPainter() {
    if (texture_) SDL_DestroyTexture(texture_);
}

void ColorPickerPainter::Paint(Engine& engine, CanvasDraw& draw) {
    if (!kDeveloperBuild) return;
    Scene& active = engine.activeScene();
    Scene& persistent = engine.persistentScene();
    if (!found_ || epoch_ != Scene::contentsEpoch() || active_ != &active || persistent_ != &persistent) {
        // One pass over the scenes' lists with an exact type test (no subclasses), and only when their
        // contents change: searching every frame cost the big city most of a millisecond.
        pickers_.clear();
        for (Scene* scene : {&active, &persistent})
            for (const Component* component : scene->components())
                if (!component->destroyed() && typeid(*component) == typeid(ColorPicker))
                    pickers_.push_back(static_cast<const ColorPicker*>(component));
        epoch_ = Scene::contentsEpoch();
        active_ = &active;
        persistent_ = &persistent;
        found_ = true;
    }
    for (const ColorPicker* picker : pickers_) {
        const PixelImage& image = picker->picker;
        if (!picker->showPicker || !picker->isActiveAndEnabled() || image.width <= 0 || image.height <= 0 ||
            image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
            continue;
        if (!texture_ || width_ != image.width || height_ != image.height) {
            if (texture_) SDL_DestroyTexture(texture_);
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                         image.width, image.height);
            if (!texture_) return;
            SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
            width_ = image.width;
            height_ = image.height;
            shown_.clear();
            ++changes_;
        }
        // The picture is made again only when it is another picker's or its pixels changed.
        if (picker != shownPicker_ || image.pixels != shown_) {
            // The picture's rows count from the bottom, the texture's from the top.
            rows_.resize(image.pixels.size() * 4);
            for (int32_t y = 0; y < image.height; ++y)
                for (int32_t x = 0; x < image.width; ++x) {
                    const SDL_Color c = CanvasDraw::ToSdl(image.GetPixel(x, y));
                    uint8_t* out = &rows_[(static_cast<size_t>(image.height - 1 - y) * image.width + x) * 4];
                    out[0] = c.r;
                    out[1] = c.g;
                    out[2] = c.b;
                    out[3] = c.a;
                }
            SDL_UpdateTexture(texture_, nullptr, rows_.data(), image.width * 4);
            ++changes_;
            shownPicker_ = picker;
            shown_ = image.pixels;
        }
        // Where the picker's own pass put it: `positionTop` counts from the top of the screen.
        draw.Copy(texture_, nullptr,
                  {static_cast<float>(picker->positionLeft),
                   RectTransform::kCanvasHeight - static_cast<float>(picker->positionTop + image.height),
                   static_cast<float>(image.width), static_cast<float>(image.height)});
    }
}

}  // namespace citydrive
