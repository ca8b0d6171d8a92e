#pragma once
#include "engine/core/EnumRange.h"
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Tessarin {

enum class ObstacleType : int32_t { SYLINDIR = 0, SAW = 1, SAWLINE = 2 };
ENGINE_ENUM_RANGE(ObstacleType, SYLINDIR, SAWLINE)

// A hazard on the track that knocks the character back: a spinning cylinder, a
// spinning saw, or a saw that also slides from side to side. Once the character
// comes within 5 units it sinks into the ground and is removed.
class ObstacleController : public engine::Component {
public:
    struct ObstacleData {
        ObstacleType Type = ObstacleType::SYLINDIR;
        ENGINE_FIELDS(ObstacleData, Type)
    };

    static constexpr float SinkDistance = 5.0f;

    // The blade. A sliding blade is a child of its rail (the rail's frame has its
    // x along the rail, at the blade's height): it slides from local (-1, 0, 0) to (1, 0, 0).
    engine::Ref<engine::Transform> sawTR;
    engine::Ref<engine::Transform> cylindirTR;
    ObstacleData Data;

    ENGINE_FIELDS(ObstacleController, sawTR, cylindirTR, Data)

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    bool IsSinking() const { return sinking; }
    // The obstacles alive now, in the order they came to life (a level's, in its layout order).
    static const std::vector<engine::Ref<ObstacleController>>& Live() { return live; }

private:
    void StartMotion();
    void Sink();
    void SpinSaw();

    bool sinking = false;
    static inline std::vector<engine::Ref<ObstacleController>> live;
};

}  // namespace Tessarin
