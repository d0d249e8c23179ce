// toolkit/items/lists.hpp
//
// Named lists of values filled by the application (DefineList items): creating and
// finding them, filling them on demand through their fill routines, refilling them
// after an accept, the items that show them, and the link between lists and flags
// (a list whose Ident is also an IfFlag name sets the flag exactly when it has values).
//
// A list that the application fills when read (toolkit::fill_lists_when_read) is not
// filled again at once after an accept that changed it: it is marked stale, and its
// next reader fills it: a box's input, help, choices or stored value, a field's
// NotFromList check, a box shown in the window. So a command file of N commands that
// each add a name to such a list costs O(N) in list work, not O(N^2). It is still
// filled at once when a box shows it in an open dialog of the window (so that the
// dialog shows the new entry), and when its Ident is an IfFlag name (the flag follows
// it).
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
// Refills the item's UpdateList lists and every list whose Ident holds the integer 1;
// a list filled when read is marked stale instead, unless it is shown or a flag's.
void UxListsUpdate(std::int32_t fire_kind, Item& item);
// Adds the item to the dependants of each named list.
void UxListRegisterDependant(Item* item, const TextList& names);
// The values of the named lists, in order (sorted when all are NAME lists).
TextList UxListsJoined(const TextList& names);
std::int32_t UxListsJoinedCount(const TextList& names);
// Clears the filled mark of every DefineList.
void UxListsClearFilled();

namespace toolkit {
// Names the lists whose fill routine only lists what the model holds (it changes no
// state, sets no flag and says nothing), so that the toolkit may fill them when they
// are next read rather than after each accept that changed them. Called by the
// application at its start, before or after the definition is read.
void fill_lists_when_read(const TextList& idents);
// Whether the named list is stale: changed by an accept and not filled since.
bool list_stale(std::string_view ident);
}  // namespace toolkit
