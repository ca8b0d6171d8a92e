#pragma once
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace Tessarin::Extentions {

// A component of which one lives at a time: the first one made is `Instance`;
// a later one, while the first lives, removes itself and reports it. A
// destroyed instance counts as none, so after a scene reload the first new one
// takes over quietly. Derived types that override Awake call Singleton's first.
template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() { return instance.Get(); }

    void Awake() override {
        T* current = instance.Get();
        if (current && current != static_cast<T*>(this)) {
            GetScene().Destroy(*this);
            throw std::runtime_error("An instance of this singleton already exists.");
        }
        instance.Reset(static_cast<T*>(this));
    }

private:
    static inline engine::Ref<T> instance;
};

}  // namespace Tessarin::Extentions
