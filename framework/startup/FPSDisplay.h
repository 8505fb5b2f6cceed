#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Quorvel::Utility {

/// Developer label with the smoothed frame rate and the heap in use (total and change per frame).
class FPSDisplay final : public engine::Component {
public:
    engine::Ref<engine::Text> label;
    /// The other label; written instead of `label` when `writeSecondLabel` is set.
    engine::Ref<engine::Text> secondLabel;
    /// Moving average of the unscaled frame time, seconds.
    float fpsAVG = 0.0f;
    /// The number form of every value; FormatNumber writes it.
    static constexpr const char* format = "+000.00;-000.00";
    /// Bytes of heap in use.
    float gcMemory = 0.0f;
    float lastGcMemory = 0.0f;
    float gcMemoryInMB = 0.0f;
    float gcDiff = 0.0f;
    float gcDiffAVG = 0.0f;
    float gcDiffAVGkB = 0.0f;
    float byteToMB = 1.0f / 1048576.0f;
    float byteTokB = 1.0f / 1024.0f;
    bool richText = false;
    bool writeSecondLabel = false;
    /// Authored, not read.
    float curTimeFac = 0.0f;
    bool updateText = true;

    /// Once set, every such label removes itself on its next frame.
    static inline bool selfdestruct = false;

    void ToggleTextUpdate();
    static void DestroyAllFPSLabels();

    /// A number in the "+000.00;-000.00" form: sign always shown, at least three integer digits,
    /// two decimals; a value that rounds to zero is "+000.00".
    static std::string FormatNumber(float value);
    std::string PlainText() const;
    std::string RichText() const;

    void Reflect(engine::Reflector& r) override;

protected:
    void Update() override;

private:
    static float HeapInUse();
};

}  // namespace Quorvel::Utility
