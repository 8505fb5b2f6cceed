/*
 * Gives haptic patterns their printable names and implements the backend that vibrates nothing.
 * Each call on it is appended to a record in call order, and two flags follow the latest enable
 * and continuous state.
 */
#include "engine/device/Haptics.h"

namespace engine {

// The switch has no default, so compilers can warn when a new pattern lacks a name. A number
// outside the enum falls through to "None".
const char* HapticPatternName(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::Selection:
            return "Selection";
        case HapticPattern::Success:
            return "Success";
        case HapticPattern::Warning:
            return "Warning";
        case HapticPattern::Failure:
            return "Failure";
        case HapticPattern::LightImpact:
            return "LightImpact";
        case HapticPattern::MediumImpact:
            return "MediumImpact";
        case HapticPattern::HeavyImpact:
            return "HeavyImpact";
        case HapticPattern::RigidImpact:
            return "RigidImpact";
        case HapticPattern::SoftImpact:
            return "SoftImpact";
        case HapticPattern::None:
            return "None";
    }
    return "None";
}

void NullHaptics::SetEnabled(bool enabled) {
    Call c;
    c.kind = CallKind::SetEnabled;
    c.enabled = enabled;
    recorded.push_back(c);
    enabledNow = enabled;
}

// Recorded even while haptics are disabled, since the enabled flag is not consulted.
void NullHaptics::Play(HapticPattern pattern, bool fallbackToVibration, bool alsoRumble, int controller) {
    Call c;
    c.kind = CallKind::Play;
    c.pattern = pattern;
    c.fallbackToVibration = fallbackToVibration;
    c.alsoRumble = alsoRumble;
    c.controller = controller;
    recorded.push_back(c);
}

void NullHaptics::StartContinuous(const ContinuousHaptic& haptic) {
    Call c;
    c.kind = CallKind::StartContinuous;
    c.continuous = haptic;
    // The shared fields are copied out of the haptic too, so a reader can check pattern, rumble
    // and controller alike for both kinds of play.
    c.pattern = haptic.fallback;
    c.alsoRumble = haptic.alsoRumble;
    c.controller = haptic.controller;
    recorded.push_back(c);
    continuousRunning = true;
}

void NullHaptics::StopContinuous(bool alsoRumble) {
    Call c;
    c.kind = CallKind::StopContinuous;
    c.alsoRumble = alsoRumble;
    recorded.push_back(c);
    // Stopping when nothing runs is still recorded and leaves the flag false.
    continuousRunning = false;
}

}  // namespace engine
