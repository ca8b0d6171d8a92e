/*
 * Builds a framebuffer whose colour goes into a texture, so that what was drawn can be sampled
 * afterwards, while depth and stencil stay in a renderbuffer. Construction leaves the new
 * framebuffer bound, so a caller that needs the previous binding must save it first.
 */
#include "engine/backend/SampledTarget.h"

namespace engine {

SampledTarget::SampledTarget(int w, int h) : width(w), height(h) {
    GLuint n = 0;
    glGenFramebuffers(1, &n);
    fbo = gl::Framebuffer(n);
    glGenTextures(1, &n);
    color = gl::Texture(n);
    glGenRenderbuffers(1, &n);
    depth = gl::Renderbuffer(n);
    glBindTexture(GL_TEXTURE_2D, color.Get());
    // Null data only reserves storage; the pixels are undefined until cleared or drawn.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // One level only: a stretched picture is never smaller than its own size.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Under the default repeat wrapping, linear filtering at a border would blend in texels from
    // the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, depth.Get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo.Get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color.Get(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth.Get());
}

// Sets only the framebuffer; the viewport is left to the caller.
void SampledTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo.Get()); }

}  // namespace engine
