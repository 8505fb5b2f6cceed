#pragma once

#include <vector>

namespace engine {

/// The named patterns of the haptics service, numbered as the game's haptic types are.
enum class HapticPattern {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
    None,
};

const char* HapticPatternName(HapticPattern pattern);

struct ContinuousHaptic {
    float intensity = 0.0f;  ///< 0 to 1
    float sharpness = 0.0f;  ///< 0 to 1
    float duration = 0.0f;   ///< seconds
    /// Played instead on devices without continuous haptics.
    HapticPattern fallback = HapticPattern::None;
    bool alsoRumble = false;
    /// -1 for every controller.
    int controller = -1;
};

/// Where vibration goes. The desktop build has no motor, so the null backend serves it;
/// it keeps every call, which lets tests see what the game asked for.
class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void Play(HapticPattern pattern, bool fallbackToVibration = false, bool alsoRumble = false,
                      int controller = -1) = 0;
    virtual void StartContinuous(const ContinuousHaptic& haptic) = 0;
    virtual void StopContinuous(bool alsoRumble = false) = 0;
};

class NullHaptics final : public HapticsBackend {
public:
    enum class CallKind { SetEnabled, Play, StartContinuous, StopContinuous };
    struct Call {
        CallKind kind = CallKind::Play;
        bool enabled = false;
        HapticPattern pattern = HapticPattern::None;
        bool fallbackToVibration = false;
        bool alsoRumble = false;
        int controller = -1;
        ContinuousHaptic continuous;
    };

    void SetEnabled(bool enabled) override;
    void Play(HapticPattern pattern, bool fallbackToVibration = false, bool alsoRumble = false,
              int controller = -1) override;
    void StartContinuous(const ContinuousHaptic& haptic) override;
    void StopContinuous(bool alsoRumble = false) override;

    const std::vector<Call>& calls() const { return recorded; }
    bool isEnabled() const { return enabledNow; }
    bool isContinuousRunning() const { return continuousRunning; }
    void Clear() { recorded.clear(); }

private:
    std::vector<Call> recorded;
    bool enabledNow = false;
    bool continuousRunning = false;
};

}  // namespace engine
