/*
 * Builds a framebuffer from two renderbuffers, which can be drawn to and read back but not sampled
 * as textures. Drawing goes to whichever framebuffer was bound last, so Bind comes before drawing
 * and BindWindow afterwards.
 */
#include "engine/backend/RenderTarget.h"

namespace engine {

RenderTarget::RenderTarget(int w, int h) : width(w), height(h) {
    GLuint n = 0;
    glGenFramebuffers(1, &n);
    // The owner takes the name at once, so n can be reused for the next object.
    fbo = gl::Framebuffer(n);
    glGenRenderbuffers(1, &n);
    color = gl::Renderbuffer(n);
    glGenRenderbuffers(1, &n);
    depth = gl::Renderbuffer(n);
    glBindRenderbuffer(GL_RENDERBUFFER, color.Get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth.Get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo.Get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color.Get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth.Get());
    // The check looks at the bound framebuffer, so it must come before the unbinding below.
    complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo.Get()); }
void RenderTarget::BindWindow() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

// Leaves this target bound; a caller that goes on to draw to the window must rebind it.
std::vector<uint8_t> RenderTarget::ReadPixels() const {
    Bind();
    return ReadFramebuffer(0, 0, width, height);
}

std::vector<uint8_t> ReadFramebuffer(int x, int y, int width, int height) {
    // Four bytes per pixel: a 3 x 2 area takes 24 bytes, and its second row starts at byte 12.
    // Pack alignment 1 keeps rows free of padding, matching this size.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace engine
