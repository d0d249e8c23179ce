// toolkit/items/matrix.cpp
//
// The Matrix: a table of up to ten typed columns and any number of rows, each column
// a vector in the value store under its own Ident, edited in line mode with actions,
// rows of one value per column and numeric groups.
#include "toolkit/items/item_classes.hpp"

namespace toolkit::items {
bool MatrixItem::accepts(std::int32_t) const { return false; }
bool MatrixItem::answers(std::int32_t) const { return false; }
std::int32_t MatrixItem::set_own(std::int32_t, const UxAttrValue&) { return 0; }
bool MatrixItem::get_own(std::int32_t, UxAttrValue&) { return false; }
TypedItem* MatrixItem::clone(Item* new_parent) const { return clone_as(*this, new_parent); }
std::int32_t MatrixItem::tty_input(UxTtyToken&) { return kTtyRejected; }
std::optional<TextList> MatrixItem::alternatives() { return std::nullopt; }
std::optional<std::string> MatrixItem::current_text() { return std::nullopt; }
bool MatrixItem::help(std::optional<std::string_view>) { return false; }
std::optional<std::string> MatrixItem::prompt_suffix() { return std::nullopt; }
bool MatrixItem::expected_input(std::optional<std::string_view>) { return false; }
bool MatrixItem::journal_text() { return false; }
}  // namespace toolkit::items
std::int32_t MatrixItemToAi(Item&) { return 0; }
std::int32_t MatrixAiToItem(Item&) { return 0; }
