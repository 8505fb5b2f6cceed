#pragma once

namespace ocean {

/// Registers the selling and refinery types under their own names; safe to call twice.
void RegisterSellingTypes();

}  // namespace ocean
