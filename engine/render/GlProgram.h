#pragma once
// A linked GLSL program. Compile and link faults are logged with the program's name and leave
// an invalid program (id 0) that draws nothing.
#include <string>
#include <string_view>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

class GlProgram {
public:
    GlProgram(std::string_view name, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool valid() const { return id_ != 0; }
    void use() const { glUseProgram(id_); }
    /// The location of a uniform (-1 when the program has none of that name).
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

    static void set(GLint at, int v) { glUniform1i(at, v); }
    static void set(GLint at, float v) { glUniform1f(at, v); }
    static void set(GLint at, const glm::vec2& v) { glUniform2f(at, v.x, v.y); }
    static void set(GLint at, const glm::vec3& v) { glUniform3f(at, v.x, v.y, v.z); }
    static void set(GLint at, const glm::vec4& v) { glUniform4f(at, v.x, v.y, v.z, v.w); }
    static void set(GLint at, const glm::mat4& m) { glUniformMatrix4fv(at, 1, GL_FALSE, &m[0][0]); }

private:
    GLuint id_ = 0;
};

}  // namespace engine
