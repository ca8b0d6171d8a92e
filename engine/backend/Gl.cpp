/*
 * Wraps raw GL object creation so that each generated name passes straight into an owner, which
 * later calls the matching Free function here. Shader sources are compiled in two stages and
 * linked into one program; a failed step throws with the driver's log. Textures are configured
 * first and filled while still bound. All of it needs a current GL context, including the moment
 * an owner is destroyed.
 */
#include "engine/backend/Gl.h"

#include <stdexcept>
#include <vector>

namespace engine::gl {

void FreeBuffer(GLuint n) { glDeleteBuffers(1, &n); }
void FreeVertexArray(GLuint n) { glDeleteVertexArrays(1, &n); }
void FreeTexture(GLuint n) { glDeleteTextures(1, &n); }
void FreeProgram(GLuint n) { glDeleteProgram(n); }
void FreeFramebuffer(GLuint n) { glDeleteFramebuffers(1, &n); }
void FreeRenderbuffer(GLuint n) { glDeleteRenderbuffers(1, &n); }

Buffer MakeBuffer() {
    GLuint n = 0;
    glGenBuffers(1, &n);
    return Buffer(n);
}

VertexArray MakeVertexArray() {
    GLuint n = 0;
    glGenVertexArrays(1, &n);
    return VertexArray(n);
}

namespace {
// OpenGL ES has no default float precision in the pixel stage.
#if defined(__EMSCRIPTEN__)
constexpr const char* Preamble = "\nprecision highp float;\n";
#else
// The leading newline ends the version line, which has none of its own; without it the shader's
// first line would run into the #version directive.
constexpr const char* Preamble = "\n";
#endif

GLuint Compile(GLenum kind, const char* source, const char* name) {
    GLuint s = glCreateShader(kind);
    // GL joins the strings in order, so #version comes first, as GLSL demands. The null length
    // array means each part is zero-terminated.
    const char* parts[] = {ShaderVersion, Preamble, source};
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The reported length counts the terminator. With length 0 the vector still holds one zero
        // byte, so the message below ends in an empty string.
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        glDeleteShader(s);
        throw std::runtime_error(std::string("shader ") + name + ": " + log.data());
    }
    return s;
}
}  // namespace

Program MakeProgram(const char* vertexSource, const char* fragmentSource, const char* name) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name);
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // An attached shader is only marked for deletion here; it goes when the program does, so the
    // program's owner is all that must be kept.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(p, len, nullptr, log.data());
        glDeleteProgram(p);
        throw std::runtime_error(std::string("program ") + name + ": " + log.data());
    }
    return Program(p);
}

// With smooth set, minifying reads mipmaps, so the texture is incomplete until its levels are
// uploaded or generated. Magnifying has no mipmap modes, hence the separate filter.
Texture MakeEmptyTexture(bool smooth, bool repeat) {
    GLuint n = 0;
    glGenTextures(1, &n);
    glBindTexture(GL_TEXTURE_2D, n);
    // Rows are read as tightly packed. This is context state and stays set for later uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return Texture(n);
}

// Relies on MakeEmptyTexture leaving the new texture bound. A null rgba allocates storage with
// undefined contents.
Texture MakeTexture(int width, int height, const unsigned char* rgba, bool smooth, bool repeat) {
    Texture t = MakeEmptyTexture(smooth, repeat);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (smooth) glGenerateMipmap(GL_TEXTURE_2D);
    return t;
}

}  // namespace engine::gl
