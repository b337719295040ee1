/*
 * Turns a vertex and a fragment source into one linked GL program, and hands back the driver's log
 * when a step fails. Build compiles both stages, links them and keeps the program in program_ only
 * if linking succeeds. The destructor frees it, so the GL context must still be current then.
 */
#include "app/render3d/shader_program.h"

#include <vector>

#include "app/render3d/gpu_mesh.h"

namespace citydrive {

namespace {

/// The driver's log of a shader or program (`getLength` and `getLog` are the matching GL calls).
template <class GetLength, class GetLog>
std::string InfoLog(GLuint id, GetLength getLength, GetLog getLog) {
    GLint length = 0;
    getLength(id, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing zero and is 0 without a log; one zero byte at least
    // keeps data() a valid empty string.
    std::vector<char> text(static_cast<size_t>(std::max(1, length)), '\0');
    getLog(id, length, nullptr, text.data());
    return text.data();
}

GLuint Compile(GLenum kind, const std::string& source, std::string& log) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    log = InfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::Build(const char* name, const std::string& vertexSource,
                          const std::string& fragmentSource, std::string& error) {
    std::string log;
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
    if (!vs) {
        error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (!fs) {
        // Not attached to a program yet, so nothing else would free it.
        glDeleteShader(vs);
        error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    // Bound locations take effect only at the next link.
    BindMeshAttributes(program_);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion here and go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok) return true;
    error = std::string(name) + " link: " + InfoLog(program_, glGetProgramiv, glGetProgramInfoLog);
    glDeleteProgram(program_);
    // Zero keeps the destructor from deleting the id again.
    program_ = 0;
    return false;
}

}  // namespace citydrive
