#pragma once
#include <string>
#include <utility>

#include <epoxy/gl.h>

namespace engine::gl {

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
// Throws std::runtime_error with the compiler's log when the program does not build.
Program MakeProgram(const char* vertexSource, const char* fragmentSource, const char* name);
Texture MakeTexture(int width, int height, const unsigned char* rgba, bool smooth, bool repeat);

}  // namespace engine::gl
