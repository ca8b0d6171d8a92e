#pragma once

namespace engine {

class Runtime;

// Makes every engine component type known to content files by name.
void RegisterEngineComponents();

// Adds the engine's subsystems (physics, input, tweens, audio...) to a runtime.
void InstallSubsystems(Runtime& runtime);

}  // namespace engine
