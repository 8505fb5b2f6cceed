/*
 * Enters the slick types in the global type registry and attaches a content rule to the fill
 * display. The rule takes the share as authored, either typed in directly or read from a shared
 * variable, and fails the check when usePercentageText is set and the share is out of range.
 */
#include "ocean/oil/OilTypeRegistration.h"

#include "engine/content/ContentRules.h"
#include "engine/reflect/TypeRegistry.h"
#include "ocean/oil/OilAreaBase.h"
#include "ocean/oil/OilTracerFillAmount.h"
#include "ocean/oil/OilTracerManager.h"

namespace ocean {

void RegisterOilTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Global();
    r.Register<OilAreaBase>("OilAreaBase");
    r.Register<OilTracerManager>("OilTracerManager");
    r.Register<OilTracerFillAmount>("OilTracerFillAmount");
    // The percentage divides by the drainable share: a share of 0 would end no slick.
    engine::ContentRules::Add<OilTracerFillAmount>(
        "OilTracerFillAmount.percentageToDestory", [](OilTracerFillAmount& display, engine::ContentCheck& check) {
            using Quorvel::Utility::Events::ValueReferenceMode;
            const auto& share = display.percentageToDestory;
            float authored = share.value;
            if (share.mode == ValueReferenceMode::Variable) {
                const auto* variable = share.variable.Get();
                // An unassigned variable leaves nothing to judge, so the rule ends without a
                // failure, as it does for modes other than Value and Variable.
                if (!variable) return;
                authored = variable->initialValue;
            } else if (share.mode != ValueReferenceMode::Value) {
                return;
            }
            // Written as a negated range so that not-a-number fails too, since comparisons with it
            // are false. A share of 0.8 or 1 passes, 0 and 1.2 fail.
            if (display.usePercentageText && !(authored > 0.0f && authored <= 1.0f)) {
                check.Fail("percentageToDestory",
                           "with usePercentageText the share to drain must be above 0 and at most 1");
            }
        });
}

}  // namespace ocean
