#pragma once
// Texts in the world (place names on roofs and on the ground, labels over markers): each text rendered
// once with the game's font into one atlas texture, then drawn as boards in one call per frame.
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <vector>

#include "app/render3d/city_builder.h"
#include "app/render3d/shader_program.h"

namespace citydrive {

class SignPainter {
  public:
    SignPainter();
    ~SignPainter();
    SignPainter(const SignPainter&) = delete;
    SignPainter& operator=(const SignPainter&) = delete;

    bool Build(std::string& error);
    /// The still signs (rebuilt with the city).
    void SetStill(const std::vector<SignPlace>& signs);
    /// Draws the still signs and `moving` ones (made this frame).
    int Draw(const std::vector<SignPlace>& moving, const glm::mat4& viewProjection, Vec3 eye, Vec3 fogColor,
             Vec2 fog);

  private:
    struct Cell {
        float u0, v0, u1, v1;
        float aspect;  ///< width over height of the rendered text
    };
    struct SignVertex {
        float position[3];
        float uv[2];
        uint8_t background[4];
        uint8_t ink[4];
    };
    const Cell* CellOf(const std::string& text);
    void Append(const SignPlace& sign, std::vector<SignVertex>& out);
    void Upload(GLuint buffer, const std::vector<SignVertex>& vertices);
    void DrawBuffer(GLuint vao, size_t count);

    ShaderProgram program_;
    TTF_Font* font_ = nullptr;
    bool ttfStarted_ = false;
    GLuint atlas_ = 0;
    std::map<std::string, Cell> cells_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    GLuint stillVao_ = 0, stillBuffer_ = 0, movingVao_ = 0, movingBuffer_ = 0;
    size_t stillCount_ = 0;
    std::vector<SignVertex> scratch_;
    bool atlasFull_ = false;
};

}  // namespace citydrive
