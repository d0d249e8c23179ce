// toolkit/linemode/app_defaults.hpp
//
// Refreshing application defaults into items: after a callback has changed values
// in the application value store, the items that take their default from the
// application (AppDef) read their value again; items that are not valid (states,
// flags, validation) are left alone.
#pragma once

struct Item;

// Sets the refresh mode and walks the item's children.
void UxRefreshAppDefaults(Item* item);

namespace linemode {
// The refresh mode (cleared by the show-values walk).
bool& refresh_mode();
}  // namespace linemode
