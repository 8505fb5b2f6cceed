#include "framework/format/QV_Preferences.h"

#include "engine/reflect/Reflector.h"

namespace Quorvel::Utility {

namespace {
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
    missingReferenceHighlight = {1.05f, 1.1f, 0.9f, 1.0f};
    levelManagementColor = Bytes(115, 132, 255, 255);
    uiColor = Bytes(255, 88, 246, 255);
    economyColor = Bytes(69, 203, 64, 255);
    analyticsColor = Bytes(255, 149, 52, 255);
    adsColor = Bytes(255, 236, 98, 255);
}

void QV_Preferences::OnEnable() { asset = this; }

void QV_Preferences::Reflect(engine::Reflector& r) {
    r.Field("missingReferenceHighlight", missingReferenceHighlight);
    r.Field("levelManagementColor", levelManagementColor);
    r.Field("uiColor", uiColor);
    r.Field("economyColor", economyColor);
    r.Field("analyticsColor", analyticsColor);
    r.Field("adsColor", adsColor);
}

}  // namespace Quorvel::Utility
