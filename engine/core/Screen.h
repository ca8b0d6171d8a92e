#pragma once

namespace engine {

// Size of the drawing surface in pixels; the window (or the headless run) sets it.
namespace Screen {
int Width();
int Height();
void SetSize(int width, int height);
// Pixels per inch of the display; 160 when unknown (a phone-like default).
float Dpi();
void SetDpi(float dpi);
}  // namespace Screen

}  // namespace engine
