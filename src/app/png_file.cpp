/*
 * Encodes a surface into memory by giving SDL_image a custom stream whose callbacks work on a
 * string. EncodePng keeps that string on its stack and the stream only points at it, so the stream
 * must be closed before the bytes are moved out.
 */
#include "app/png_file.h"

#include <SDL_image.h>

#include <cstring>

namespace citydrive {

namespace {

// An SDL stream that appends what is written to a string (SDL has memory streams of a fixed size only).
struct GrowingBuffer {
    std::string bytes;
    size_t at = 0;
};

GrowingBuffer& BufferOf(SDL_RWops* stream) {
    return *static_cast<GrowingBuffer*>(stream->hidden.unknown.data1);
}

Sint64 Size(SDL_RWops* stream) {
    return static_cast<Sint64>(BufferOf(stream).bytes.size());
}

Sint64 Seek(SDL_RWops* stream, Sint64 offset, int whence) {
    GrowingBuffer& b = BufferOf(stream);
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? static_cast<Sint64>(b.at)
                                                : static_cast<Sint64>(b.bytes.size());
    // A target past the end is accepted; the next Write fills the gap with zero bytes.
    const Sint64 to = base + offset;
    if (to < 0) return SDL_SetError("seek before the start of the PNG buffer");
    b.at = static_cast<size_t>(to);
    return to;
}

size_t Read(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

size_t Write(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    GrowingBuffer& b = BufferOf(stream);
    const size_t n = size * count;
    // Grows only when the write passes the end, so after a seek back it overwrites: 4 bytes
    // written at 2 of 10 leave the length at 10.
    if (b.bytes.size() < b.at + n) b.bytes.resize(b.at + n);
    std::memcpy(b.bytes.data() + b.at, data, n);
    b.at += n;
    return count;
}

// Frees only the stream; the bytes stay with EncodePng.
int Close(SDL_RWops* stream) {
    SDL_FreeRW(stream);
    return 0;
}

}  // namespace

std::optional<std::string> EncodePng(SDL_Surface& surface, std::string& error) {
    GrowingBuffer buffer;
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) {
        error = std::string("cannot encode the PNG: ") + SDL_GetError();
        return std::nullopt;
    }
    stream->size = Size;
    stream->seek = Seek;
    stream->read = Read;
    stream->write = Write;
    stream->close = Close;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &buffer;
    // The final 1 makes SDL_image close the stream, on failure too, so neither path frees it here.
    if (IMG_SavePNG_RW(&surface, stream, 1) != 0) {
        error = std::string("cannot encode the PNG: ") + IMG_GetError();
        return std::nullopt;
    }
    return std::move(buffer.bytes);
}

}  // namespace citydrive
