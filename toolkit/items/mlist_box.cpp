// toolkit/items/mlist_box.cpp
//
// The multiple-selection list box and its line-mode selection language.
#include "toolkit/items/item_classes.hpp"

namespace toolkit::items {
bool MListBoxItem::accepts(std::int32_t) const { return false; }
bool MListBoxItem::answers(std::int32_t) const { return false; }
std::int32_t MListBoxItem::set_own(std::int32_t, const UxAttrValue&) { return 0; }
bool MListBoxItem::get_own(std::int32_t, UxAttrValue&) { return false; }
TypedItem* MListBoxItem::clone(Item* new_parent) const { return clone_as(*this, new_parent); }
std::int32_t MListBoxItem::tty_input(UxTtyToken&) { return kTtyRejected; }
std::optional<TextList> MListBoxItem::alternatives() { return std::nullopt; }
std::optional<std::string> MListBoxItem::current_text() { return std::nullopt; }
bool MListBoxItem::help(std::optional<std::string_view>) { return false; }
std::optional<std::string> MListBoxItem::prompt_suffix() { return std::nullopt; }
bool MListBoxItem::expected_input(std::optional<std::string_view>) { return false; }
bool MListBoxItem::journal_text() { return false; }
}  // namespace toolkit::items
std::int32_t MListBoxItemToAi(Item&) { return 0; }
std::int32_t MListBoxAiToItem(Item&) { return 0; }
std::int32_t MListBoxVecAiToItem(Item&) { return 0; }
