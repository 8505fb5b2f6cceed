#pragma once

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace game {

/// The demo scene's button target: counts presses into a label, plays a click, and keeps the
/// count in the save, so a restart shows the save path working end to end.
class DemoCounter final : public engine::Component {
public:
    static constexpr const char* SaveKey = "demo.clicks";

    engine::Ref<engine::Text> label;
    /// The label reads prefix + count.
    std::string prefix = "Clicks: ";
    engine::Ref<engine::AudioSource> sound;
    engine::Ref<engine::AudioClip> click;

    int count() const { return clicks; }
    void Count();

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    void ShowCount();
    int clicks = 0;
};

}  // namespace game
