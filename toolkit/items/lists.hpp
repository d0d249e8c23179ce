// toolkit/items/lists.hpp
//
// Named lists of values filled by the application (DefineList items): creating and
// finding them, filling them on demand through their fill routines, refilling them
// after an accept, the items that show them, and the link between lists and flags
// (a list whose Ident is also an IfFlag name sets the flag exactly when it has values).
#pragma once
#include <cstdint>
#include <string_view>

#include "toolkit/core/items.hpp"

// Creates a DefineList under parent; the parent of the first list is the list root.
Item* ListNew(Item* parent);
// The DefineList whose first Ident equals the name exactly, or none.
Item* UxDefListFind(std::string_view name);
std::int32_t UxDefListCount(const Item* list);
TextList UxDefListValues(const Item* list);
std::int32_t UxDefListValueType(const Item* list);
// Fills every named list not yet filled (fire kind 0: a filled list only notifies
// the item), then applies the flag changes.
void UxListsFill(std::int32_t fire_kind, Item* item, const TextList& names);
// Fills the lists named among the IfFlag names.
void UxListsFillFlags();
// Refills the item's UpdateList lists and every list whose Ident holds the integer 1.
void UxListsUpdate(std::int32_t fire_kind, Item& item);
// Adds the item to the dependants of each named list.
void UxListRegisterDependant(Item* item, const TextList& names);
// The values of the named lists, in order (sorted when all are NAME lists).
TextList UxListsJoined(const TextList& names);
std::int32_t UxListsJoinedCount(const TextList& names);
// Clears the filled mark of every DefineList.
void UxListsClearFilled();
