#include "framework/format/QV_Preferences.h"

#include "engine/reflect/Reflector.h"

namespace Quorvel::Utility {

namespace {
// The float divisor keeps the fraction: 150 gives about 0.588, where integer division would give
// 0.
engine::Color Bytes(int r, int g, int b, int a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
}  // namespace

QV_Preferences& QV_Preferences::Asset() {
    if (QV_Preferences* registered = asset.Get()) return *registered;
    // Made together with its holder, so the holder is destroyed before the handle table
    // that the instance's destructor still reaches at exit.
    bool madeNow = false;
    static std::unique_ptr<QV_Preferences> standIn = [&] {
        madeNow = true;
        return std::make_unique<QV_Preferences>();
    }();
    if (!madeNow) standIn = std::make_unique<QV_Preferences>();
    asset = standIn.get();
    return *standIn;
}

void QV_Preferences::Reset() {
    headerGradient.colorKeys = {{Bytes(22, 22, 22, 150), 0.1f},
                                {Bytes(75, 21, 135, 150), 0.4f},
                                {Bytes(148, 119, 179, 150), 0.8f},
                                {Bytes(250, 250, 250, 150), 1.0f}};
    headerGradient.alphaKeys = {{0.7f, 0.0f}};
    // Given as floats because two channels exceed 1, the value that byte 255 maps to.
    missingReferenceHighlight = {1.05f, 1.1f, 0.9f, 1.0f};
    levelManagementColor = Bytes(115, 132, 255, 255);
    uiColor = Bytes(255, 88, 246, 255);
    economyColor = Bytes(69, 203, 64, 255);
    analyticsColor = Bytes(255, 149, 52, 255);
    adsColor = Bytes(255, 236, 98, 255);
}

void QV_Preferences::OnEnable() { asset = this; }

void QV_Preferences::Reflect(engine::Reflector& r) {
    r.Field("headerGradient", headerGradient);
    r.Field("missingReferenceHighlight", missingReferenceHighlight);
    r.Field("levelManagementColor", levelManagementColor);
    r.Field("uiColor", uiColor);
    r.Field("economyColor", economyColor);
    r.Field("analyticsColor", analyticsColor);
    r.Field("adsColor", adsColor);
}

}  // namespace Quorvel::Utility
