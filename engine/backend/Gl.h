#pragma once
#include <string>
#include <utility>

// The desktop game reaches GL 3.3 core through epoxy; the browser build has
// OpenGL ES 3.0 (WebGL2) straight from the page.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::gl {

// The version line every shader of this build starts with.
#if defined(__EMSCRIPTEN__)
inline constexpr const char* ShaderVersion = "#version 300 es";
#else
inline constexpr const char* ShaderVersion = "#version 330 core";
#endif

// Owners of GL names; each frees its name when it goes away.
template <void (*Free)(GLuint)>
class Name {
public:
    Name() = default;
    explicit Name(GLuint n) : id(n) {}
    ~Name() {
        if (id) Free(id);
    }
    Name(Name&& o) noexcept : id(std::exchange(o.id, 0)) {}
    Name& operator=(Name&& o) noexcept {
        if (this != &o) {
            if (id) Free(id);
            id = std::exchange(o.id, 0);
        }
        return *this;
    }
    GLuint Get() const { return id; }
    explicit operator bool() const { return id != 0; }

private:
    GLuint id = 0;
};

void FreeBuffer(GLuint n);
void FreeVertexArray(GLuint n);
void FreeTexture(GLuint n);
void FreeProgram(GLuint n);
void FreeFramebuffer(GLuint n);
void FreeRenderbuffer(GLuint n);

using Buffer = Name<FreeBuffer>;
using VertexArray = Name<FreeVertexArray>;
using Texture = Name<FreeTexture>;
using Program = Name<FreeProgram>;
using Framebuffer = Name<FreeFramebuffer>;
using Renderbuffer = Name<FreeRenderbuffer>;

Buffer MakeBuffer();
VertexArray MakeVertexArray();
// Puts the version line in front of both sources.
// Throws std::runtime_error with the compiler's log when the program does not build.
Program MakeProgram(const char* vertexSource, const char* fragmentSource, const char* name);
Texture MakeTexture(int width, int height, const unsigned char* rgba, bool smooth, bool repeat);
// An empty texture of the given filtering and wrapping, bound, for its levels to be uploaded.
Texture MakeEmptyTexture(bool smooth, bool repeat);

}  // namespace engine::gl
