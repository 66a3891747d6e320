#pragma once
#include <epoxy/gl.h>

#include <string>

namespace engine::render {

// Compiles and links a vertex and a fragment shader; on failure `error` says why (the program
// id is still returned, so it can be deleted).
GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace engine::render
