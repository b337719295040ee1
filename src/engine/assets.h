#pragma once
// Assets named in a scene's asset table. They are shared and immutable once loaded; components hold them
// through shared pointers so an object that outlives its scene keeps what it shows.
#include <memory>
#include <string>

#include "engine/math.h"

namespace citydrive {

/// A picture for UI images and world markers: a tint and an optional image file under assets/.
struct Sprite {
    std::string name;   ///< table name
    Color color;        ///< tint, default white
    std::string image;  ///< file under assets/, may be empty (a flat colour)
};

/// A surface look for materials (skins of pedestrians and cars).
struct Texture {
    std::string name;   ///< table name
    Color color;        ///< tint, default white
    std::string image;  ///< file under assets/, may be empty
};

/// A sound: one of the game's designed sounds (`synth`), a WAV under assets/ (`file`), or else a plain tone
/// at `tone` Hz lasting `length`.
struct AudioClip {
    std::string name;     ///< table name
    std::string file;     ///< WAV under assets/, may be empty
    float length = 0.3f;  ///< seconds, default 0.3
    float tone = 880.0f;  ///< Hz for synthesised clips, default 880
    std::string synth;    ///< name of a designed sound ("coin", "checkpoint", ...), may be empty
};

/// A named animation for animation players.
struct AnimationClip {
    std::string name;     ///< table name
    float length = 1.0f;  ///< seconds, default 1
    bool loop = false;    ///< plays again at the end, default false
};

using SpriteRef = std::shared_ptr<const Sprite>;
using TextureRef = std::shared_ptr<const Texture>;
using AudioClipRef = std::shared_ptr<const AudioClip>;
using AnimationClipRef = std::shared_ptr<const AnimationClip>;

}  // namespace citydrive
