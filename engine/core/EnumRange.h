#pragma once

namespace engine {

// The values an enumeration may take in content, declared next to it (in its
// namespace) so that a field of that type can be range-checked when read:
//   enum class MeshKind { Cube, Sphere, Quad };
//   ENGINE_ENUM_RANGE(MeshKind, Cube, Quad)
struct EnumBounds {
    long long first;
    long long last;
    const char* name;
};
#define ENGINE_ENUM_RANGE(Type, First, Last)                                                 \
    [[maybe_unused]] constexpr ::engine::EnumBounds EngineEnumBounds(Type) {                \
        return {static_cast<long long>(Type::First), static_cast<long long>(Type::Last), #Type}; \
    }

}  // namespace engine
