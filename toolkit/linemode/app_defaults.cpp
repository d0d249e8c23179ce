// toolkit/linemode/app_defaults.cpp
//
// The walk that refreshes AppDef items from the application value store.
#include "toolkit/linemode/app_defaults.hpp"

#include "toolkit/core/items.hpp"
#include "toolkit/core/states.hpp"

namespace linemode {

// Re-reads item values by running the kSlotAiToItem slot of the items below a given item.
// UxRefreshAppDefaults sets the shared refresh flag and starts walk, which descends through the
// children and hands candidates to refresh_one, where the final choice is made. The starting item
// itself is not refreshed.
bool& refresh_mode() {
    static bool mode = false;
    return mode;
}

namespace {

bool container_only(std::int32_t t) {
    return t == kDialogBox || t == kAttDialogBox || t == kFinalButtons || t == kFixedmenu || t == kMenuButton ||
           t == kOptionButton || t == kPullDown || t == kPushButton || t == kRadioButton || t == kSelection ||
           t == kSeparator;
}

void refresh_one(Item& item) {
    const bool valid = UxItemValid(item) == 1;
    if (container_only(item.type) || item.ident.empty()) return;
    if (!valid || (refresh_mode() && !item.app_def)) return;
    if (ItemSlot slot = item.slots[kSlotAiToItem]) (void)slot(item);
}

void walk(Item& item) {
    const bool menu = item.type == kFixedmenu || item.type == kMenuBar || item.type == kMenuButton ||
                      item.type == kPullDown;
    for (Item* c = item.first_child; c; c = c->next) {
        if (menu) {
            Item* target = c;
            if (c->type == kPushButton && c->first_child && c->first_child->type == kDialogBox) target = c->first_child;
            refresh_one(*target);
            continue;
        }
        // Nested dialog boxes are passed over with all their contents, so a refresh stays inside
        // the box it began in.
        if (c->type == kDialogBox || c->type == kAttDialogBox) continue;
        if (c->first_child) walk(*c);
        refresh_one(*c);
    }
}

}  // namespace
}  // namespace linemode

void UxRefreshAppDefaults(Item* item) {
    if (!item) return;
    // Must precede the walk, since refresh_one reads it; it is still set on return.
    linemode::refresh_mode() = true;
    linemode::walk(*item);
}
