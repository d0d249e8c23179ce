// toolkit/items/item_classes.hpp
//
// The item types' own parts, shared by the sources of toolkit/items. Each type is a
// TypedItem with its type-specific fields; the common attributes are handled by
// set_common and get_common, the type's own ones by its set_own and get_own.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/items/item_types.hpp"

namespace toolkit::items {

using Mask = std::uint64_t;
constexpr Mask bit(std::int32_t code) { return Mask{1} << code; }
template <class... C>
constexpr Mask mask(C... codes) {
    return (Mask{0} | ... | bit(codes));
}

using Position = std::optional<std::array<float, 2>>;

// The shared setter and getter of the common attributes (1 when handled).
std::int32_t set_common(Item& item, std::int32_t code, const UxAttrValue& value);
bool get_common(const Item& item, std::int32_t code, UxAttrValue& result);

// Setters of one attribute value kind: the field takes the value and the answer is 1,
// or the value is of another kind and the answer is 0 with the field kept.
inline std::int32_t take_switch(const UxAttrValue& v, bool& field) {
    if (v.kind != UxAttrValue::kSwitch) return 0;
    field = v.integer != 0;
    return 1;
}
template <class Int>
std::int32_t take_integer(const UxAttrValue& v, Int& field) {
    if (v.kind != UxAttrValue::kInteger) return 0;
    field = static_cast<Int>(v.integer);
    return 1;
}
template <class Text>
std::int32_t take_text(const UxAttrValue& v, Text& field) {
    if (v.kind != UxAttrValue::kText) return 0;
    field = v.text;
    return 1;
}
template <class Ref>
std::int32_t take_item(const UxAttrValue& v, Ref& field) {
    if (v.kind != UxAttrValue::kItem) return 0;
    field = v.item;
    return 1;
}
template <class Pos>
std::int32_t take_position(const UxAttrValue& v, Pos& field) {
    if (v.kind != UxAttrValue::kPosition) return 0;
    field = v.position;
    return 1;
}

// A copy of an item of type T under new_parent: the whole item copied, links,
// handles, the current child and the RefJump target left empty.
template <class T>
T* clone_as(const T& source, Item* new_parent) {
    auto copy = std::make_unique<T>(source);
    copy->parent = nullptr;
    copy->next = nullptr;
    copy->first_child = nullptr;
    copy->control = 0;
    copy->control2 = 0;
    copy->current_child = nullptr;
    copy->ref_jump = nullptr;
    T* raw = copy.get();
    UxItemAdopt(std::move(copy), new_parent);
    return raw;
}

// Creates an item of type T with its type code under parent.
template <class T>
T* make_item(std::int32_t type, Item* parent) {
    auto item = std::make_unique<T>();
    item->type = type;
    T* raw = item.get();
    UxItemAdopt(std::move(item), parent);
    return raw;
}

// Fills the value slots of a new item by its type.
void install_value_slots(Item& item);

const std::string* first(const TextList& list);
std::string first_or_empty(const TextList& list);
std::string label_of(const Item& item);

// ---- Input fields ---------------------------------------------------------------------

struct InputFieldItem final : TypedItem {
    std::int32_t value_type = kValueText;
    Position pos_inp;
    std::int32_t length = 80;
    std::int32_t width = 20;
    std::optional<std::string> value;
    bool upper_case = false;
    std::optional<UxBounds> bounds;
    bool lists_filled = false;
    TextList not_from_list;
    TextList file_types;
    std::optional<std::string> top_label;
    bool in_matrix = false;  // a column field of a Matrix (helped without heading)

    bool accepts(std::int32_t code) const override;
    bool answers(std::int32_t code) const override { return accepts(code); }
    std::int32_t set_own(std::int32_t code, const UxAttrValue& value) override;
    bool get_own(std::int32_t code, UxAttrValue& result) override;
    TypedItem* clone(Item* new_parent) const override;
    bool has_tty_input() const override { return true; }
    std::int32_t tty_input(UxTtyToken& token) override;
    bool help(std::optional<std::string_view> pattern) override;
    bool expected_input(std::optional<std::string_view> pattern) override;

    std::int32_t validate(std::string_view text);
    void report(std::string& text, std::int32_t code);
    // ":" at the field: the value becomes what the default gives (the current value
    // under AppDef or LastAsDef, else the first Default); false when there is none.
    bool take_default();
    // Whether ":" would give a blank value (where a quoted blank is taken for it).
    bool default_is_blank() const;
    // The journal text of the value taken by default (a blank value as ' ').
    std::string default_journal() const;
    // The field left empty, as a dialog's field with no text is and as a quoted blank
    // leaves it in line mode: texts, file and directory names hold the empty text, the
    // other types no value (whether one is needed is the accepting routine's to say).
    void leave_empty();
    void help_text(bool heading, bool trailer);
    std::string expected_line() const;
    bool pick(std::string_view text);
};
InputFieldItem* new_input_field(Item* parent, std::int32_t value_type);
// The bounds text: " >= 0 and <= 1".
std::string bounds_text(const UxBounds& bounds);

// ---- Lists ------------------------------------------------------------------------------

// The list content shared by ListBox, MListBox, PFListBox and Matrix.
struct ListContent {
    bool filled = false;
    bool no_label = false;
    Position pos_inp;
    std::int32_t value_type = kValueText;
    std::int32_t height = 6;
    std::int32_t width = 0;
    TextList list_names;
    TextList values;
    InputFieldItem* filter_field = nullptr;
    std::optional<std::string> filter_text;
};
// Content attributes (Filter, Height, List, NoLabel, PosInp, Type, Width).
std::int32_t set_content(Item& owner, ListContent& content, std::int32_t code,
                         const UxAttrValue& value);
bool get_content(const ListContent& content, std::int32_t code, UxAttrValue& result);
// The texts a pattern selects (wildcards, else abbreviation; all without a pattern).
TextList matching_values(std::optional<std::string_view> pattern, const TextList& texts);
// The entries of a list as a refusal names them: all of a short list, else the first
// and the last ones with the count.
std::string entries_text(const TextList& values);
// "?" at a list: says so when it has no entries, or none that the pattern selects,
// and answers whether it did.
bool queue_if_empty(const Item& box, const TextList& values, std::optional<std::string_view> pattern);
// The refusal of a number that is no entry of a list of numbers, naming the entries.
std::string no_such_entry(const Item& box, const ListContent& content, std::string_view typed);
bool is_content_code(std::int32_t code);
// Fills the box's lists once, and again each list marked stale since (a reader of the
// box's entries calls it first).
void fill_content_lists(Item& owner, ListContent& content);
// Fills again the box's lists marked stale since the box was filled; a box never
// filled is left so (its value does not depend on its lists yet).
void refill_stale_content_lists(Item& owner, ListContent& content);
// Fills the field's NotFromList lists once, and again each list marked stale since.
void fill_not_from_lists(InputFieldItem& field);
// Refreshes the values from the joined lists, or from the vector under the Ident.
std::int32_t refresh_content(Item& owner, ListContent& content);
// Whether a value passes the filter mask.
bool passes_filter(const ListContent& content, std::string_view value);

struct DefineListItem final : TypedItem {
    std::int32_t value_type = kValueText;
    TextList values;
    std::vector<Item*> dependants;  // most recent first
    bool filled = false;
    // Marked stale by an accept that changed the list and left for its next reader to
    // fill (filled is then false too); see UxListsUpdate.
    bool stale = false;

    bool accepts(std::int32_t code) const override;
    std::int32_t set_own(std::int32_t code, const UxAttrValue& value) override;
    bool get_own(std::int32_t code, UxAttrValue& result) override;
    TypedItem* clone(Item* new_parent) const override;
};

struct ListBoxItem final : TypedItem {
    ListContent content;
    std::optional<std::string> value;
    bool ret = false;

    bool accepts(std::int32_t code) const override;
    std::int32_t set_own(std::int32_t code, const UxAttrValue& value) override;
    bool get_own(std::int32_t code, UxAttrValue& result) override;
    TypedItem* clone(Item* new_parent) const override;
    bool has_tty_input() const override { return true; }
    std::int32_t tty_input(UxTtyToken& token) override;
    std::optional<TextList> alternatives() override;
    bool help(std::optional<std::string_view> pattern) override;
    bool expected_input(std::optional<std::string_view> pattern) override;
};

struct PFListBoxItem final : TypedItem {
    ListContent content;
    std::int32_t value_type = kValueText;
    std::int32_t length = 0;
    std::int32_t width = 0;
    UxBoundsChain bounds;
    TextList prompts;
    TextList values;
    InputFieldItem* edit_field = nullptr;
    std::int32_t index = -1;  // -1 none, 0 choosing a prompt, k editing value k

    bool accepts(std::int32_t code) const override;
    bool answers(std::int32_t code) const override;
    std::int32_t set_own(std::int32_t code, const UxAttrValue& value) override;
    bool get_own(std::int32_t code, UxAttrValue& result) override;
    TypedItem* clone(Item* new_parent) const override;
    bool has_tty_input() const override { return true; }
    std::int32_t tty_input(UxTtyToken& token) override;
    std::optional<std::string> current_text() override;
    bool help(std::optional<std::string_view> pattern) override;
    std::optional<std::string> prompt_suffix() override;
    bool expected_input(std::optional<std::string_view> pattern) override;
    bool journal_text() override;

    void make_edit_field();
    void start();
};

// ---- Matrix --------------------------------------------------------------------------------

struct MatrixItem final : TypedItem {
    ListContent content;
    std::int32_t columns = 0;
    std::array<std::int32_t, 10> column_types{7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
    std::vector<TextList> column_values;  // per column, all of equal length
    std::int32_t rows = 0;
    UxBoundsChain bounds;
    std::vector<InputFieldItem*> column_fields;
    std::int32_t length = 0;
    std::int32_t width = 0;
    std::int32_t action = 0;          // 0 INITIAL 1 EXCLUDE 2 INCLUDE 3 INSERT 4 ONLY 5 OVERWRITE
    std::int32_t default_action = 2;
    bool action_required = false;
    std::int32_t group_state = 0;
    bool selecting = false;
    std::int32_t current_row = 0;
    std::int32_t column_index = 0;
    bool single = true;
    bool journal_pending = false;
    bool row_line_started = false;  // the journal line of the row being typed is begun
    double from = 0, to = 0, step = 0;
    bool set_up_done = false;
    TextList row_texts;               // the values typed for the row so far

    bool accepts(std::int32_t code) const override;
    bool answers(std::int32_t code) const override;
    std::int32_t set_own(std::int32_t code, const UxAttrValue& value) override;
    bool get_own(std::int32_t code, UxAttrValue& result) override;
    TypedItem* clone(Item* new_parent) const override;
    bool has_tty_input() const override { return true; }
    std::int32_t tty_input(UxTtyToken& token) override;
    std::optional<TextList> alternatives() override;
    std::optional<std::string> current_text() override;
    bool help(std::optional<std::string_view> pattern) override;
    std::optional<std::string> prompt_suffix() override;
    bool expected_input(std::optional<std::string_view> pattern) override;
    bool journal_text() override;

    void set_up();
    // Places the column fields below the list area: the first column's line lies the
    // list's Height in character heights (line factor rows each) plus 0.45 below the
    // matrix, one character height more when the matrix shows its label; each further
    // column one line lower. The window interface places them again with its measured
    // line factor.
    void place_column_fields(float line_factor);
    void add_row(std::int32_t position, const TextList& row);
    void remove_row(std::int32_t row);
    std::int32_t apply_row(const TextList& row);
    bool cell_matches(std::int32_t column, std::string_view typed, std::string_view cell) const;
    void list_print();
    // Takes a token other than a default mark (tty_input turns those into their meaning).
    std::int32_t take(UxTtyToken& token);
    std::int32_t choose_action(UxTtyToken& token, bool with_group, bool also_cells);
    std::int32_t group_input(const UxTtyToken& token);
    std::int32_t value_input(UxTtyToken& token);
    std::int32_t end_input();
    std::string row_text(std::int32_t row) const;
    std::vector<std::size_t> widths() const;
};

// ---- Multiple-selection list boxes ----------------------------------------------------------

struct MListBoxItem final : TypedItem {
    ListContent content;
    TextList selection;
    std::vector<int> marks;
    std::int32_t action = 0;          // 0 INITIAL 1 INCLUDE 2 EXCLUDE 3 ONLY 4 INTERSECT 5 LIST
    std::int32_t default_action = 1;
    std::int32_t selection_operation = 0;  // the Selection's operation whose objects come here
    std::vector<int> intersect_base;       // the marks an intersection keeps from
    bool action_required = false;
    std::int32_t group_state = 0;
    bool begun = false;
    bool journal_pending = false;
    double from = 0, to = 0, step = 0;
    bool single = true;
    bool ambiguous = false;  // the last value text abbreviated several values

    bool accepts(std::int32_t code) const override;
    bool answers(std::int32_t code) const override;
    std::int32_t set_own(std::int32_t code, const UxAttrValue& value) override;
    bool get_own(std::int32_t code, UxAttrValue& result) override;
    TypedItem* clone(Item* new_parent) const override;
    bool has_tty_input() const override { return true; }
    std::int32_t tty_input(UxTtyToken& token) override;
    std::optional<TextList> alternatives() override;
    std::optional<std::string> current_text() override;
    bool help(std::optional<std::string_view> pattern) override;
    std::optional<std::string> prompt_suffix() override;
    bool expected_input(std::optional<std::string_view> pattern) override;
    bool journal_text() override;

    void recompute_marks();
    void build_selection();
    void mark(std::size_t index);
    std::int32_t match_value(std::string_view text);  // number of values marked
    std::int32_t after_value(std::int32_t marked);
    std::int32_t end_input();
    void choose_default_if_none();
    // The objects that follow come from the Selection item before the box, for its
    // operation (a number that changes with each operation) of the Selection's action
    // code (3 Exclude, 4 Include, 5 Intersect, 6 List, 7 Only): they are applied with
    // that action.
    void take_selection_action(std::int32_t operation, std::int32_t code);
};

// ---- Option menus, radio boxes and toggle buttons -------------------------------------------

struct ChoiceItem final : TypedItem {  // OptionMenu and RadioBox
    Position pos_inp;

    bool accepts(std::int32_t code) const override;
    std::int32_t set_own(std::int32_t code, const UxAttrValue& value) override;
    bool get_own(std::int32_t code, UxAttrValue& result) override;
    TypedItem* clone(Item* new_parent) const override;
};
// The available alternative whose first label, in command form, equals the text.
Item* find_alternative(Item& choice, std::string_view text);

struct AlternativeItem final : TypedItem {  // OptionButton and RadioButton
    bool del = false;

    bool accepts(std::int32_t code) const override;
    bool answers(std::int32_t code) const override;
    std::int32_t set_own(std::int32_t code, const UxAttrValue& value) override;
    bool get_own(std::int32_t code, UxAttrValue& result) override;
    TypedItem* clone(Item* new_parent) const override;
};

struct ToggleItem final : TypedItem {
    std::int32_t state = 0;

    bool accepts(std::int32_t code) const override;
    std::int32_t set_own(std::int32_t code, const UxAttrValue& value) override;
    bool get_own(std::int32_t code, UxAttrValue& result) override;
    TypedItem* clone(Item* new_parent) const override;
    bool has_tty_input() const override { return true; }
    std::int32_t tty_input(UxTtyToken& token) override;
    std::optional<TextList> alternatives() override;
    bool expected_input(std::optional<std::string_view> pattern) override;
};
// On/off reading of a text: 1 on, 0 off, -1 ambiguous, -2 neither.
std::int32_t read_on_off(std::string_view text);

// ---- Labels and text edits -------------------------------------------------------------------

struct LabelItem final : TypedItem {
    bool accepts(std::int32_t code) const override;
    std::int32_t set_own(std::int32_t code, const UxAttrValue& value) override;
    bool get_own(std::int32_t code, UxAttrValue& result) override;
    TypedItem* clone(Item* new_parent) const override;
};

struct TextEditItem final : TypedItem {
    Position pos_inp;
    std::int32_t height = 5;
    std::int32_t length = 132;
    std::int32_t width = 40;
    bool upper_case = false;
    bool single = true;
    std::size_t position = 0;
    TextList lines;

    bool accepts(std::int32_t code) const override;
    std::int32_t set_own(std::int32_t code, const UxAttrValue& value) override;
    bool get_own(std::int32_t code, UxAttrValue& result) override;
    TypedItem* clone(Item* new_parent) const override;
    bool has_tty_input() const override { return true; }
    std::int32_t tty_input(UxTtyToken& token) override;
    std::optional<TextList> alternatives() override;
    std::optional<std::string> current_text() override;
    bool help(std::optional<std::string_view> pattern) override;
    bool expected_input(std::optional<std::string_view> pattern) override;
    bool journal_text() override;
};
// A text quoted as the journal writes it: in single quotes (inner quotes doubled)
// when it is empty or holds a blank; an empty text as "' '".
std::string journal_quoted(std::string_view text);

// ---- Final buttons and selections ------------------------------------------------------------

struct FinalButtonsItem final : TypedItem {
    Position pos_inp;

    bool accepts(std::int32_t code) const override;
    std::int32_t set_own(std::int32_t code, const UxAttrValue& value) override;
    bool get_own(std::int32_t code, UxAttrValue& result) override;
    TypedItem* clone(Item* new_parent) const override;
};

struct SelectionItem final : TypedItem {
    Position pos_inp;
    TextList actions;                      // action names given by Action
    TextList actions_available;            // the actions offered now (collected)
    std::int32_t current_action = 0;       // action code, 0 none
    std::int32_t default_action = 0;       // 0 means Include
    std::int32_t journal_action = 0;
    std::int32_t operation = 0;            // counts the operations, for the list box after it
    bool collected = false;
    bool in_parens = false;
    bool begun = false;                    // an action or objects were given
    std::optional<std::string> default_text;

    bool accepts(std::int32_t code) const override;
    std::int32_t set_own(std::int32_t code, const UxAttrValue& value) override;
    bool get_own(std::int32_t code, UxAttrValue& result) override;
    TypedItem* clone(Item* new_parent) const override;
    bool has_tty_input() const override { return true; }
    std::int32_t tty_input(UxTtyToken& token) override;
    std::optional<TextList> alternatives() override;
    bool help(std::optional<std::string_view> pattern) override;
    std::optional<std::string> prompt_suffix() override;
    bool expected_input(std::optional<std::string_view> pattern) override;
    bool journal_text() override;

    void collect_actions();
    Item* following_item();
    Item* button_of(std::int32_t code);
    std::int32_t fire(std::int32_t code);
    void reset_transient();
};
// Records a pressed action button of a Selection as its journal action.
void selection_button_pressed(Item& button);
// Whether the button is a Selection's List action.
bool selection_action_lists(const Item& button);
// Issues the values the List action's routine asked to show, the selected ones in
// parentheses, as information.
void issue_available_values();

// ---- Dialog boxes, menus and buttons ---------------------------------------------------------

struct DialogItem final : TypedItem {  // DialogBox and AttDialogBox
    std::optional<std::string> accel;
    std::optional<std::string> top_label;
    std::array<float, 2> pos_glob{100, 100};
    bool transient = false;
    Item* armed = nullptr;

    bool accepts(std::int32_t code) const override;
    std::int32_t set_own(std::int32_t code, const UxAttrValue& value) override;
    bool get_own(std::int32_t code, UxAttrValue& result) override;
    TypedItem* clone(Item* new_parent) const override;
};

struct MenuItem final : TypedItem {  // MenuBar, ToolBar, PullDown, Separator
    bool accepts(std::int32_t code) const override;
    std::int32_t set_own(std::int32_t code, const UxAttrValue& value) override;
    bool get_own(std::int32_t code, UxAttrValue& result) override;
    TypedItem* clone(Item* new_parent) const override;
};

struct ButtonItem final : TypedItem {  // MenuButton and PushButton
    std::optional<std::string> accel;
    bool del = false;
    bool ret = false;

    bool accepts(std::int32_t code) const override;
    std::int32_t set_own(std::int32_t code, const UxAttrValue& value) override;
    bool get_own(std::int32_t code, UxAttrValue& result) override;
    TypedItem* clone(Item* new_parent) const override;
};

// ---- Shared state of the item types ------------------------------------------------------------

struct ItemTypesState {
    std::vector<std::pair<std::string, Item*>> named_dialogs;
    Item* list_root = nullptr;
    TextList flag_names;           // names given by IfFlag attributes
    // The lists the application fills when read (toolkit::fill_lists_when_read); kept
    // when a definition is read, since the application names them at its start.
    TextList filled_when_read;
    TextList non_empty_lists, empty_lists;
    std::string queued;            // the output queue while none is bound
    ItemOutput output;
    ItemJournal journal;
    ItemServices services;
};
ItemTypesState& state();

}  // namespace toolkit::items
