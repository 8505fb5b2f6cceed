#pragma once

#include <memory>
#include <utility>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/format/FormatTypes.h"

namespace Quorvel::Utility {

/// The framework asset that holds the colours of log tags. The last one enabled is the
/// registered one; without any, an empty instance (all colours zero) stands in.
class QV_Preferences : public engine::Asset {
public:
    /// The registered instance.
    static inline engine::Ref<QV_Preferences> asset;

    ColorGradient headerGradient;
    engine::Color missingReferenceHighlight = engine::Color::clear();
    engine::Color levelManagementColor = engine::Color::clear();
    engine::Color uiColor = engine::Color::clear();
    engine::Color economyColor = engine::Color::clear();
    engine::Color analyticsColor = engine::Color::clear();
    engine::Color adsColor = engine::Color::clear();

    /// Never empty: registers a fresh empty instance when none is registered.
    static QV_Preferences& Asset();

    static const ColorGradient& HeaderGradient() { return Asset().headerGradient; }
    static void SetHeaderGradient(ColorGradient g) { Asset().headerGradient = std::move(g); }
    static engine::Color MissingReferenceHighlight() { return Asset().missingReferenceHighlight; }
    static void SetMissingReferenceHighlight(engine::Color c) { Asset().missingReferenceHighlight = c; }
    static engine::Color LevelManagementColor() { return Asset().levelManagementColor; }
    static void SetLevelManagementColor(engine::Color c) { Asset().levelManagementColor = c; }
    static engine::Color UIColor() { return Asset().uiColor; }
    static void SetUIColor(engine::Color c) { Asset().uiColor = c; }
    static engine::Color EconomyColor() { return Asset().economyColor; }
    static void SetEconomyColor(engine::Color c) { Asset().economyColor = c; }
    static engine::Color AnalyticsColor() { return Asset().analyticsColor; }
    static void SetAnalyticsColor(engine::Color c) { Asset().analyticsColor = c; }
    static engine::Color AdsColor() { return Asset().adsColor; }
    static void SetAdsColor(engine::Color c) { Asset().adsColor = c; }

    /// The authoring defaults, for tools that reset the asset; a run-time instance keeps zeros.
    void Reset();

    void OnEnable() override;
    void Reflect(engine::Reflector& r) override;
};

}  // namespace Quorvel::Utility
