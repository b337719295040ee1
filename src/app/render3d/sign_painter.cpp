/*
 * Turns sign texts into coloured, textured triangles in world space. Append asks CellOf for the
 * text's place in the atlas, rendering it there on first use, and writes the sign's corners
 * already transformed by its board matrix, which is why signs with different boards can share one
 * draw. Still and moving signs have a vertex array and buffer each, but both are assembled in
 * scratch_, so its contents last only until the next SetStill or Draw. Build has to succeed first,
 * since it makes the program, atlas and buffers the others use.
 */
#include "app/render3d/sign_painter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "app/front_end_notes.h"
#include "app/render3d/shader_sources.h"
#include "app/text_painter.h"

namespace citydrive {

namespace {

constexpr int kAtlasSize = 2048;
constexpr int kFontPixels = 56;
constexpr int kPadding = 6;

}  // namespace

SignPainter::SignPainter() = default;

// Needs the GL context still current. The font is closed before TTF_Quit because SDL_ttf must
// still be running when a font is released.
SignPainter::~SignPainter() {
    if (font_) TTF_CloseFont(font_);
    if (ttfStarted_) TTF_Quit();
    if (atlas_) glDeleteTextures(1, &atlas_);
    // Zero names are skipped, so a painter whose Build was not run or stopped early can be
    // destroyed too.
    for (GLuint vao : {stillVao_, movingVao_})
        if (vao) glDeleteVertexArrays(1, &vao);
    for (GLuint b : {stillBuffer_, movingBuffer_})
        if (b) glDeleteBuffers(1, &b);
}

// Only a failure of the shader program makes this return false. Without a font the GL objects are
// still made, and CellOf then answers null for every text.
bool SignPainter::Build(std::string& error) {
    if (!program_.Build("sign", shader_sources::kSignVertex, shader_sources::kSignFragment, error))
        return false;
    // SDL_ttf is shared by the process: ttfStarted_ records that this object started it, so the
    // destructor does not shut down a library that someone else had already started.
    if (TTF_WasInit() == 0) {
        if (TTF_Init() == 0) ttfStarted_ = true;
    }
    const std::string path = TextPainter::FindFont(true);
    if (!path.empty()) font_ = TTF_OpenFont(path.c_str(), kFontPixels);
    if (!font_) FrontEndNote("Signs in the world have no text: the bold font could not be opened");
    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // The texture starts as zeroes because glTexImage2D without data leaves the texels undefined,
    // and both the gaps between texts and the blank corner used by Append are sampled.
    std::vector<uint8_t> clear(static_cast<size_t>(kAtlasSize) * kAtlasSize * 4, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kAtlasSize, kAtlasSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 clear.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenerateMipmap(GL_TEXTURE_2D);
    const GLuint program = program_.id();
    const GLint position = glGetAttribLocation(program, "aPosition");
    const GLint uv = glGetAttribLocation(program, "aUv");
    const GLint background = glGetAttribLocation(program, "aBackground");
    const GLint ink = glGetAttribLocation(program, "aInk");
    // Both vertex arrays get the same layout. glVertexAttribPointer records the buffer bound at
    // that moment, so each buffer must be bound before its attributes are set; Upload can later
    // replace the contents without touching the vertex array.
    for (auto [vao, buffer] :
         {std::pair{&stillVao_, &stillBuffer_}, std::pair{&movingVao_, &movingBuffer_}}) {
        glGenVertexArrays(1, vao);
        glGenBuffers(1, buffer);
        glBindVertexArray(*vao);
        glBindBuffer(GL_ARRAY_BUFFER, *buffer);
        const GLsizei stride = sizeof(SignVertex);
        auto attribute = [&](GLint location, GLint size, GLenum type, GLboolean normalised, size_t offset) {
            // The location is -1 when the linked program has no such active attribute, and casting
            // that to unsigned would give an invalid index.
            if (location < 0) return;
            glEnableVertexAttribArray(static_cast<GLuint>(location));
            glVertexAttribPointer(static_cast<GLuint>(location), size, type, normalised, stride,
                                  reinterpret_cast<const void*>(offset));
        };
        attribute(position, 3, GL_FLOAT, GL_FALSE, offsetof(SignVertex, position));
        attribute(uv, 2, GL_FLOAT, GL_FALSE, offsetof(SignVertex, uv));
        // Colours are stored as bytes and normalised, so 255 reaches the shader as 1.0.
        attribute(background, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(SignVertex, background));
        attribute(ink, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(SignVertex, ink));
    }
    glBindVertexArray(0);
    return true;
}

// Finds the text's cell, or renders the text and packs it on shelves: left to right, with a new
// shelf below when the row is full. The returned pointer stays valid through later insertions
// because std::map does not move its nodes.
const SignPainter::Cell* SignPainter::CellOf(const std::string& text) {
    // The lookup comes before the font and space checks, so texts already in the atlas keep
    // working after it has filled up.
    if (auto it = cells_.find(text); it != cells_.end()) return &it->second;
    if (!font_ || atlasFull_) return nullptr;
    // Rendered in white and cached by text alone: signs with the same words but different inks
    // share one cell, and the ink travels in the vertices.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return nullptr;
    // RGBA32 means the bytes lie in the order R, G, B, A on any machine, which is what GL_RGBA
    // with GL_UNSIGNED_BYTE reads.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return nullptr;
    // A text wider than 2048 - 12 = 2036 pixels loses its right end, so that it fits on an empty
    // shelf.
    const int w = std::min(surface->w, kAtlasSize - 2 * kPadding), h = surface->h;
    // Example: after a shelf at shelfY_ 0 whose tallest text is 70 pixels, shelfY_ becomes 76 and
    // the next texts start at y = 82, 6 pixels below the last row's bottom at 76.
    if (shelfX_ + w + kPadding > kAtlasSize) {
        shelfX_ = 0;
        shelfY_ += shelfHeight_ + kPadding;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + kPadding > kAtlasSize) {
        // The flag is never cleared, so the note appears once and no later text is rendered just
        // to find there is no room.
        atlasFull_ = true;
        FrontEndNote("Too many different signs in the world: later ones are drawn without text");
        SDL_FreeSurface(surface);
        return nullptr;
    }
    const int x = shelfX_ + kPadding, y = shelfY_ + kPadding;
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // A surface row may be longer than w pixels, through padding or the cut above, so GL is told
    // the real row length. It goes back to 0 afterwards, as this setting is global and would skew
    // other uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, surface->pitch / 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, surface->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // The smaller levels are not updated by glTexSubImage2D; without this the new text would be
    // missing from signs seen from afar.
    glGenerateMipmap(GL_TEXTURE_2D);
    shelfX_ = x + w;
    shelfHeight_ = std::max(shelfHeight_, h);
    SDL_FreeSurface(surface);
    const float s = static_cast<float>(kAtlasSize);
    Cell cell{static_cast<float>(x) / s, static_cast<float>(y) / s, static_cast<float>(x + w) / s,
              static_cast<float>(y + h) / s, static_cast<float>(w) / static_cast<float>(std::max(1, h))};
    return &cells_.emplace(text, cell).first->second;
}

// Adds up to 18 vertices: six for the board if its background is visible, six for the text and six
// more for a second side.
void SignPainter::Append(const SignPlace& sign, std::vector<SignVertex>& out) {
    const Cell* cell = CellOf(sign.text);
    if (!cell) return;
    // The text keeps its proportions inside the board: as wide as fits, centred.
    const float boardWidth = glm::length(Vec3(sign.board[0])), boardHeight = glm::length(Vec3(sign.board[1]));
    const float boardAspect = boardWidth / std::max(1e-3f, boardHeight);
    // Sizes are fractions of the board. On a 4 by 1 board, a text of aspect 6 gets tw 0.9 and th
    // 0.6, so 3.6 by 0.6. One of aspect 2 would need th 1.8, so it is held to 0.8 with tw 0.4,
    // giving 1.6 by 0.8.
    float tw = 0.9f, th = 0.9f * boardAspect / cell->aspect;
    if (th > 0.8f) {
        th = 0.8f;
        tw = 0.8f * cell->aspect / boardAspect;
    }
    float z = 0;  // the side of the board drawn on, along its normal
    // Captures z by reference, so assigning z below moves the quads made after it.
    auto vertex = [&](float x, float y, float u, float v, const Color& bg) {
        SignVertex sv{};
        const glm::vec4 p = sign.board * glm::vec4(x, y, z, 1);
        sv.position[0] = p.x;
        sv.position[1] = p.y;
        sv.position[2] = p.z;
        sv.uv[0] = u;
        sv.uv[1] = v;
        sv.background[0] = ColorByte(bg.r);
        sv.background[1] = ColorByte(bg.g);
        sv.background[2] = ColorByte(bg.b);
        sv.background[3] = ColorByte(bg.a);
        sv.ink[0] = ColorByte(sign.ink.r);
        sv.ink[1] = ColorByte(sign.ink.g);
        sv.ink[2] = ColorByte(sign.ink.b);
        sv.ink[3] = ColorByte(sign.ink.a);
        out.push_back(sv);
    };
    // Two triangles. The top edge y1 takes v0 because the first row of the uploaded image is the
    // top of the text.
    auto quad = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                    const Color& bg) {
        vertex(x0, y0, u0, v1, bg);
        vertex(x1, y0, u1, v1, bg);
        vertex(x1, y1, u1, v0, bg);
        vertex(x0, y0, u0, v1, bg);
        vertex(x1, y1, u1, v0, bg);
        vertex(x0, y1, u0, v0, bg);
    };
    // The board, then the text a hair in front of it; an empty corner of the atlas gives the plain board.
    const float blank = 1.0f - 1.0f / kAtlasSize;
    if (sign.background.a > 0.01f)
        quad(-0.5f, -0.5f, 0.5f, 0.5f, blank, blank, blank, blank, sign.background);
    Color clear = sign.background;
    clear.a = sign.background.a > 0.01f ? sign.background.a : 0.0f;
    // The text reads from the side the board's z axis points away from (the view mirrors the world's z). It
    // stands a hair off a board seen from both sides or turned to the eye, so the two never fight for depth.
    z = sign.twoSided || sign.facesEye ? -0.03f : 0.0f;
    quad(-tw * 0.5f, -th * 0.5f, tw * 0.5f, th * 0.5f, cell->u0, cell->v0, cell->u1, cell->v1, clear);
    if (sign.twoSided) {
        // The back carries the text too, mirrored so it reads from behind.
        z = 0.03f;
        quad(-tw * 0.5f, -th * 0.5f, tw * 0.5f, th * 0.5f, cell->u1, cell->v0, cell->u0, cell->v1, clear);
    }
}

void SignPainter::Upload(GLuint buffer, const std::vector<SignVertex>& vertices) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SignVertex)),
                 vertices.empty() ? nullptr : vertices.data(), GL_DYNAMIC_DRAW);
}

void SignPainter::SetStill(const std::vector<SignPlace>& signs) {
    scratch_.clear();
    for (const SignPlace& s : signs) Append(s, scratch_);
    Upload(stillBuffer_, scratch_);
    // The count is kept apart because Draw refills scratch_ with the moving signs.
    stillCount_ = scratch_.size();
}

void SignPainter::DrawBuffer(GLuint vao, size_t count) {
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
}

// Returns the number of draw calls made, from 0 to 2.
int SignPainter::Draw(const std::vector<SignPlace>& moving, const glm::mat4& viewProjection, Vec3 eye,
                      Vec3 fogColor, Vec2 fog) {
    scratch_.clear();
    // Done before any state is set for drawing: a text met for the first time makes CellOf bind
    // the atlas on whichever texture unit is active, and Draw then selects unit 0 and binds it
    // there.
    for (const SignPlace& s : moving) Append(s, scratch_);
    if (!scratch_.empty()) Upload(movingBuffer_, scratch_);
    if (stillCount_ == 0 && scratch_.empty()) return 0;
    glUseProgram(program_.id());
    glUniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
    glUniform3f(program_.Uniform("uEye"), eye.x, eye.y, eye.z);
    glUniform3f(program_.Uniform("uFogColor"), fogColor.x, fogColor.y, fogColor.z);
    glUniform2f(program_.Uniform("uFog"), fog.x, fog.y);
    glUniform1i(program_.Uniform("uAtlas"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    int calls = 0;
    if (stillCount_ > 0) {
        DrawBuffer(stillVao_, stillCount_);
        ++calls;
    }
    if (!scratch_.empty()) {
        DrawBuffer(movingVao_, scratch_.size());
        ++calls;
    }
    glBindVertexArray(0);
    return calls;
}

}  // namespace citydrive
