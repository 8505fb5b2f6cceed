#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/content/AssetRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace Quorvel::Utility::test {

/// A world on the fake clock with pointer gestures that each take one frame of 1/60 s.
struct InputWorld {
    engine::World world;

    explicit InputWorld(engine::Vector2 screen = {1080, 1920}) { engine::Input::Of(world).SetScreenSize(screen); }

    void Frame() { world.Step(1.0 / 60.0); }
    void Frame(engine::InputEvent e) {
        engine::Input::Of(world).Push(std::move(e));
        Frame();
    }
    void Press(engine::Vector2 p) { Frame(engine::InputEvent::Down(p)); }
    void MoveTo(engine::Vector2 p) { Frame(engine::InputEvent::Move(p)); }
    void Release(engine::Vector2 p) { Frame(engine::InputEvent::Up(p)); }

    /// An asset of the world's registry under that name.
    template <class T>
    T& AddAsset(std::string name, std::unique_ptr<T> asset = std::make_unique<T>()) {
        T& ref = *asset;
        asset->SetName(std::move(name));
        world.GetOrAddSystem<engine::AssetRegistry>().Add(std::move(asset));
        return ref;
    }
};

}  // namespace Quorvel::Utility::test
