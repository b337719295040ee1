#pragma once
#include <string>

#include "app/render3d/gl.h"

namespace citydrive {

/// A linked vertex + fragment program. Compile and link errors are kept with the driver's log.
class ShaderProgram {
  public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// Builds the program; false with the reason in `error`. Attribute names are bound to the locations of
    /// MeshVertex and the instance layout (see gpu_mesh.h) before linking.
    bool Build(const char* name, const std::string& vertexSource, const std::string& fragmentSource,
               std::string& error);
    GLuint id() const { return program_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

  private:
    GLuint program_ = 0;
};

}  // namespace citydrive
