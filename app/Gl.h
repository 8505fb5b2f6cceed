#pragma once

// The one place the OpenGL headers come in: core-profile 3.3 entry points, linked from libGL.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

namespace app {

/// Compiles and links a vertex and fragment shader pair; 0 with the compiler's words in `error`.
GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace app
