#include "engine/core/Object.h"

namespace engine {

namespace {
uint64_t nextInstanceId = 1;
}

Object::Object() : anchor(new Anchor{this, 1}), instanceId(nextInstanceId++) {}

Object::~Object() {
    anchor->object = nullptr;
    anchor->Release();
}

}  // namespace engine
