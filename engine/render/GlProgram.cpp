/*
 * Builds a GL program from two source strings within the constructor. Both stages are compiled
 * first and linked only when each gave a shader. On failure id_ is 0, which is what valid() tests
 * and what the destructor skips.
 */
#include "engine/render/GlProgram.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

GLuint compile(std::string_view name, GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[2048] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        Log::error(std::string(name) + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(std::string_view name, const char* vertexSource, const char* fragmentSource) {
    const GLuint vs = compile(name, GL_VERTEX_SHADER, vertexSource);
    // The second stage compiles even when the first failed, so one run logs the errors of both.
    const GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (vs && fs) {
        id_ = glCreateProgram();
        glAttachShader(id_, vs);
        glAttachShader(id_, fs);
        glLinkProgram(id_);
        GLint ok = 0;
        glGetProgramiv(id_, GL_LINK_STATUS, &ok);
        if (!ok) {
            char info[2048] = {};
            glGetProgramInfoLog(id_, sizeof info, nullptr, info);
            Log::error(std::string(name) + " program: " + info);
            glDeleteProgram(id_);
            id_ = 0;
        }
    }
    // A shader still attached to a program is only flagged here and lives until the program is
    // deleted. When one stage failed, this frees the other.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

}  // namespace engine
