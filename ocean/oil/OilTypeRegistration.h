#pragma once

namespace ocean {

/// Registers the slick's component types under their own names; safe to call twice.
void RegisterOilTypes();

}  // namespace ocean
