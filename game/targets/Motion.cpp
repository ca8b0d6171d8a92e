#include "game/targets/Motion.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"

namespace Tessarin::Motion {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

struct Tween {
    engine::Ref<Transform> target;
    float delay = 0;
    float duration = 0;
    float elapsed = 0;
    bool started = false;
    uint64_t bornFrame = 0;  // a motion made in a frame starts moving in the next one
    bool done = false;
    Ease ease = DefaultEase;
    std::function<void()> begin;          // captures start values when the delay is over
    std::function<void(float)> apply;     // eased progress 0..1
    std::function<void()> complete;
};

namespace {

float Eased(Ease e, float t) {
    switch (e) {
        case Ease::Linear: return t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    }
    return t;
}

class MotionSystem : public engine::Subsystem {
public:
    std::vector<std::shared_ptr<Tween>> tweens;

    void AfterUpdate(float dt) override {
        // Completions may add motions; those start counting next frame.
        std::vector<std::shared_ptr<Tween>> now = tweens;
        for (auto& tw : now) Advance(*tw, dt);
        std::erase_if(tweens, [](const auto& tw) { return tw->done; });
    }
    void SceneUnloading(engine::Scene&) override {
        for (auto& tw : tweens) tw->done = true;
        tweens.clear();
    }

private:
    static void Advance(Tween& tw, float dt) {
        if (tw.done) return;
        if (tw.bornFrame == engine::Time::FrameCount()) return;
        if (!tw.target) {
            tw.done = true;
            return;
        }
        if (tw.delay > 0) {
            tw.delay -= dt;
            if (tw.delay > 0) return;
            dt = -tw.delay;
            tw.delay = 0;
        }
        if (!tw.started) {
            tw.started = true;
            if (tw.begin) tw.begin();
        }
        tw.elapsed += dt;
        float t = tw.duration <= 0 ? 1 : std::min(1.0f, tw.elapsed / tw.duration);
        tw.apply(tw.ease == Ease::Linear ? t : Eased(tw.ease, t));
        if (t < 1) return;
        tw.done = true;
        if (tw.complete) {
            try {
                tw.complete();
            } catch (const std::exception& e) {
                engine::Debug::LogError("motion completion: {}", e.what());
            }
        }
    }
};

MotionSystem& System() {
    auto* s = engine::Runtime::Current().Get<MotionSystem>();
    if (!s) throw std::logic_error("motions are not installed in this runtime");
    return *s;
}

Handle Add(Transform& t, float seconds, std::function<void()> begin, std::function<void(float)> apply,
           Ease ease = DefaultEase) {
    auto tw = std::make_shared<Tween>();
    tw->target = engine::Ref<Transform>(t);
    tw->duration = seconds;
    tw->begin = std::move(begin);
    tw->apply = std::move(apply);
    tw->ease = ease;
    tw->bornFrame = engine::Time::FrameCount();
    System().tweens.push_back(tw);
    return Handle(tw);
}

Vector3 LerpV(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

// Horizontal motion is uniform; the height rises and falls `jumps` times on top of the straight line.
Handle JumpImpl(Transform& t, Vector3 end, float height, int jumps, float seconds, bool local) {
    auto from = std::make_shared<Vector3>();
    Transform* tp = &t;
    return Add(
        t, seconds, [=] { *from = local ? tp->LocalPosition() : tp->Position(); },
        [=](float k) {
            int n = std::max(1, jumps);
            float f = k * n - std::floor(k * n);
            if (k >= 1) f = 0;
            Vector3 p = LerpV(*from, end, k);
            p.y += height * 4 * f * (1 - f);
            if (local) tp->SetLocalPosition(p);
            else tp->SetPosition(p);
        },
        Ease::Linear);
}

}  // namespace

Handle& Handle::OnComplete(std::function<void()> call) {
    if (tween) tween->complete = std::move(call);
    return *this;
}
Handle& Handle::SetDelay(float seconds) {
    if (tween) tween->delay = seconds;
    return *this;
}
Handle& Handle::SetEase(Ease ease) {
    if (tween) tween->ease = ease;
    return *this;
}
bool Handle::IsActive() const { return tween && !tween->done; }

Handle LocalJump(Transform& t, Vector3 end, float height, int jumps, float seconds) {
    return JumpImpl(t, end, height, jumps, seconds, true);
}
Handle Jump(Transform& t, Vector3 end, float height, int jumps, float seconds) {
    return JumpImpl(t, end, height, jumps, seconds, false);
}

Handle LocalMove(Transform& t, Vector3 end, float seconds) {
    auto from = std::make_shared<Vector3>();
    Transform* tp = &t;
    return Add(t, seconds, [=] { *from = tp->LocalPosition(); },
               [=](float k) { tp->SetLocalPosition(LerpV(*from, end, k)); });
}

Handle LocalMoveX(Transform& t, float x, float seconds) {
    auto from = std::make_shared<float>();
    Transform* tp = &t;
    return Add(t, seconds, [=] { *from = tp->LocalPosition().x; },
               [=](float k) {
                   Vector3 p = tp->LocalPosition();
                   p.x = *from + (x - *from) * k;
                   tp->SetLocalPosition(p);
               });
}

Handle LocalMoveY(Transform& t, float y, float seconds) {
    auto from = std::make_shared<float>();
    Transform* tp = &t;
    return Add(t, seconds, [=] { *from = tp->LocalPosition().y; },
               [=](float k) {
                   Vector3 p = tp->LocalPosition();
                   p.y = *from + (y - *from) * k;
                   tp->SetLocalPosition(p);
               });
}

Handle Move(Transform& t, Vector3 end, float seconds) {
    auto from = std::make_shared<Vector3>();
    Transform* tp = &t;
    return Add(t, seconds, [=] { *from = tp->Position(); }, [=](float k) { tp->SetPosition(LerpV(*from, end, k)); });
}

Handle MoveY(Transform& t, float y, float seconds) {
    auto from = std::make_shared<float>();
    Transform* tp = &t;
    return Add(t, seconds, [=] { *from = tp->Position().y; },
               [=](float k) {
                   Vector3 p = tp->Position();
                   p.y = *from + (y - *from) * k;
                   tp->SetPosition(p);
               });
}

Handle MoveAtSpeed(Transform& t, Vector3 end, float speed) {
    float seconds = speed > 0 ? glm::length(end - t.Position()) / speed : 0;
    return Move(t, end, seconds).SetEase(Ease::Linear);
}

Handle Rotate(Transform& t, Vector3 euler, float seconds) {
    auto from = std::make_shared<Quaternion>();
    Quaternion to = engine::EulerToQuaternion(euler);
    Transform* tp = &t;
    return Add(t, seconds, [=] { *from = tp->Rotation(); },
               [=](float k) { tp->SetRotation(engine::Slerp(*from, to, k)); });
}

Handle LookAt(Transform& t, Vector3 point, float seconds) {
    auto from = std::make_shared<Quaternion>();
    auto to = std::make_shared<Quaternion>();
    Transform* tp = &t;
    return Add(
        t, seconds,
        [=] {
            *from = tp->Rotation();
            Vector3 dir = point - tp->Position();
            *to = glm::length(dir) > 1e-5f ? engine::LookRotation(dir) : *from;
        },
        [=](float k) { tp->SetRotation(engine::Slerp(*from, *to, k)); });
}

Handle Scale(Transform& t, float uniform, float seconds) {
    auto from = std::make_shared<Vector3>();
    Transform* tp = &t;
    Vector3 end{uniform, uniform, uniform};
    return Add(t, seconds, [=] { *from = tp->LocalScale(); }, [=](float k) { tp->SetLocalScale(LerpV(*from, end, k)); });
}

Handle PunchScale(Transform& t, Vector3 punch, float seconds, int vibrato, float elasticity) {
    auto from = std::make_shared<Vector3>();
    Transform* tp = &t;
    return Add(
        t, seconds, [=] { *from = tp->LocalScale(); },
        [=](float k) {
            // A decaying oscillation that ends where it started.
            float swing = std::sin(k * static_cast<float>(vibrato) * 3.14159265f) * (1 - k);
            float damp = elasticity <= 0 ? 1 : 1 / (1 + (1 - elasticity));
            tp->SetLocalScale(*from + punch * swing * damp);
        },
        Ease::Linear);
}

Handle Float(Transform& owner, float from, float to, float seconds, std::function<void(float)> set) {
    return Add(owner, seconds, nullptr, [=](float k) { set(from + (to - from) * k); });
}

void Kill(Transform& t) {
    auto* s = engine::Runtime::Current().Get<MotionSystem>();
    if (!s) return;
    for (auto& tw : s->tweens)
        if (tw->target.Get() == &t) tw->done = true;
}

int Count(const Transform& t) {
    auto* s = engine::Runtime::Current().Get<MotionSystem>();
    if (!s) return 0;
    int n = 0;
    for (auto& tw : s->tweens)
        if (!tw->done && tw->target.Get() == &t) ++n;
    return n;
}

void Install(engine::Runtime& runtime) {
    if (!runtime.Get<MotionSystem>()) runtime.AddSubsystem<MotionSystem>();
}

}  // namespace Tessarin::Motion
