#pragma once

namespace ocean {

/// Registers the view stack, the views and the shared UI widgets as "ocean.<Name>".
void RegisterViewTypes();

}  // namespace ocean
