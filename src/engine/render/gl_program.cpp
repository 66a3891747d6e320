/*
 * Builds a GL program from two shader sources and reports failure through the error string, not
 * the return value. The string is written only on failure, so callers should pass it in empty.
 */
#include "engine/render/gl_program.h"

#include <array>

namespace engine::render {
namespace {

GLuint Compile(GLenum type, const char* src, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zero-filled, so the text is terminated even if GL writes nothing.
        std::array<char, 1024> log{};
        glGetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string("shader: ") + log.data();
    }
    return s;
}

}  // namespace

GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vertexSource, error);
    GLuint f = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::array<char, 1024> log{};
        glGetProgramInfoLog(p, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string("program: ") + log.data();
    }
    // Attached shaders are only marked here; GL frees them together with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    return p;
}

}  // namespace engine::render
