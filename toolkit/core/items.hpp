// toolkit/core/items.hpp
//
// The item tree and the firing of callbacks. Everything the user can choose is an
// item in one tree (Root, MainWindow, menu bar, pull-downs, buttons, dialogs and
// their input items). This module holds the common part of every item, the tree
// relations and navigation, the action text, and the firing steps through which the
// toolkit calls the application's routines by name (accept, update, fill, help, pick,
// start of the application), exchanging values and requests through the data buffer
// "WenLox" before and after each call.
//
// Item types extend Item (the common part comes first, as in every type); their
// behaviour fills the operation slots. Items live until the program ends: the tree
// owns them through one arena.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/core/strings.hpp"

// Item type codes.
enum UxItemType : std::int32_t {
    kAttDialogBox = 0, kDefineList = 1, kDialogBox = 2, kFinalButtons = 3, kFixedmenu = 4,
    kGraphicsType = 5, kInputField = 6, kLabel = 7, kListBox = 8, kMainWindow = 9, kMatrix = 10,
    kMenuBar = 11, kMenuButton = 12, kMListBox = 13, kOptionButton = 14, kOptionMenu = 15,
    kPFListBox = 16, kPullDown = 17, kPushButton = 18, kRadioBox = 19, kRadioButton = 20,
    kRoot = 21, kSelection = 22, kSeparator = 23, kBrexoDbs = 24, kBrexoJnl = 25, kSlider = 26,
    kTextEdit = 27, kToggleButton = 28, kToolBar = 29,
};

// Value types of items and lists.
enum UxValueType : std::int32_t {
    kValueInteger = 1, kValueReal = 2, kValueDouble = 3, kValueName = 4, kValueFilename = 5,
    kValueDirname = 6, kValueText = 7,
};

// Name of an item type ("??????" outside 0..29).
std::string_view UxItemTypeName(std::int32_t type);

struct Item;

// One operation slot of an item; answers a status (0 done).
using ItemSlot = std::int32_t (*)(Item& item);

// Slots, in slot order (index 0 is slot 1).
enum UxSlot : std::size_t {
    kSlotReadControl = 0, kSlotItemToAi = 1, kSlotAiToItem = 2, kSlotVecAiToItem = 3,
    kSlotShowValue = 4, kSlotListChanged = 5, kSlotCreateControl = 6, kSlotSensitivity = 7,
    kSlotShowHide = 8,
};

// The common part of every item.
struct Item {
    virtual ~Item() = default;

    Item* parent = nullptr;
    Item* next = nullptr;         // next sibling
    Item* first_child = nullptr;  // children in definition order
    std::intptr_t control = 0;    // window-layer handles (0 while no control exists)
    std::intptr_t control2 = 0;
    std::int32_t type = 0;
    TextList label;               // the first is the label shown
    TextList bitmap;
    TextList ident;               // the first names the item's value in the data buffer
    TextList help_key;
    TextList prompt;
    TextList default_values;      // Default
    bool app_def = false;
    bool last_as_def = false;
    std::optional<std::string> tip;
    std::optional<std::string> loop;
    bool select = false;
    bool nolog = false;
    std::optional<std::array<float, 2>> pos_lab;  // (column, row)
    std::optional<std::string> act_txt;
    bool init = false;
    std::optional<std::string> cbk_acc, cbk_fil, cbk_upd, cbk_hlp, cbk_pck, cbk_ech;
    std::array<ItemSlot, 9> slots{};
    TextList update_list;
    std::optional<std::string> interrupt;
    std::optional<std::string> set_state;
    TextList if_state, if_app_state, if_flag;
    bool validate = false;
    bool insensitive = false;
    std::int32_t validate_state = -1;  // -1 valid, anything else not valid
    bool graphics = false;
    bool line = false;
    bool obsolete = false;
    TextList jnl_replace;
    bool jnl_newline = false;

    // Attributes of particular types that the firing steps and the navigation read;
    // the item types keep them here.
    bool exit = false;                 // Exit
    bool transparent = false;          // Transparent (radio buttons)
    bool list_reference = false;       // has a List or NotFromList reference
    Item* current_child = nullptr;     // CurrentChild (option menus, radio boxes, ...)
    Item* ref_jump = nullptr;          // RefJump (the dialog a reference resolved to)
    std::string definition_label;      // Root only: the definition's label
};

// ---- Tree ---------------------------------------------------------------------------
// Creates an item of the type (common part only) as the last child of parent (or
// detached when parent is null); the tree keeps it until the program ends.
Item* UxItemCreate(std::int32_t type, Item* parent);
// Takes over an item made by an item type and appends it as the last child.
Item* UxItemAdopt(std::unique_ptr<Item> item, Item* parent);
void UxItemAppendChild(Item* parent, Item* child);
void UxItemUnlink(Item* item);
// Copies the common part: every list and text duplicated, links and handles empty.
void UxItemCopyCommon(const Item& from, Item& to);

// ---- Navigation -------------------------------------------------------------------------
Item* UxItemDialog(Item* item);          // nearest DialogBox or AttDialogBox upwards
Item* UxItemDialogBox(Item* item);       // nearest DialogBox upwards
Item* UxItemSelection(Item* item);       // nearest Selection upwards
Item* UxItemTopmost(Item* item);
bool UxItemIsDescendant(const Item* item, const Item* ancestor);
Item* UxItemWalkNext(Item* item);        // does not leave the enclosing dialog
Item* UxItemWalkNextInMenus(Item* item); // stops at the menu bar
Item* UxItemNextActive(Item* item);
Item* UxItemFirstActiveChild(Item* item);
Item* UxItemFindByIdent(Item* item, std::string_view ident);
bool UxItemOnCurrentChoice(Item* item);
Item* UxItemTransparentRadio(Item* item);
bool UxItemInsideSelection(Item* item);
// The child whose label, in its typed form, equals text; inside menus the search goes
// into a push button's or menu button's dialog; transparent radio buttons are skipped
// unless include_transparent.
Item* UxItemFindByLabel(Item* item, std::string_view text, bool include_transparent);
// From start, the first item for which test holds, stepping with walk.
Item* UxItemFirstSatisfying(Item* start, bool (*test)(Item&), Item* (*walk)(Item*));
// The next pickable item after item in walk order, else from the start of its dialog.
Item* UxItemNextPickable(Item* item);
// A detached item of the type that inherits the parent's IfState, IfAppState, IfFlag.
Item* UxItemCreateDetached(std::int32_t type, const Item& parent);
// Copies Validate, ValidateState and the insensitive mark, then refreshes sensitivity.
void UxItemCopyValidation(const Item& from, Item& to);
// Runs one slot on every child that is not a dialog.
void UxItemChildrenSlot(Item& item, std::size_t slot);
// The shown label: "..." after an item that opens a dialog.
std::string UxItemShownLabel(const Item& item);

// ---- Firing --------------------------------------------------------------------------------
enum UxFiringPoint : std::int32_t {
    kFireHelp = 0, kFireAccept = 1, kFireUpdate = 2, kFireFill = 3, kFirePick = 4,
};
// The ActTxt texts of the path from the outermost item inwards, then the firing
// point ("+Acc", "+Upd", "+Fil", "+Pck", "+Hlp").
std::string UxCbkActionTxt(const Item& item, std::int32_t firing_point);

std::int32_t UxItemActivate(std::int32_t line_firing, Item* item);
std::int32_t UxCbkAccept(std::int32_t line_firing, Item* item);
std::int32_t UxCbkUpdate(std::int32_t line_firing, Item* item);
std::int32_t UxCbkFill(std::int32_t line_firing, Item* item);
std::int32_t UxCbkFillDialog(std::int32_t line_firing, Item* item);
std::int32_t UxCbkHelp(std::int32_t line_firing, Item* item);
std::int32_t UxCbkHelpList(Item* item, std::string_view pattern, std::int32_t kind,
                           const TextList& list, std::int32_t value_type);
std::int32_t UxStartApplication();
void UxValuesPut(Item* item);
void UxValuesTake(Item* item);
// Walk 0 reads the controls, 1 writes the values, 2 reads them back, 3 shows them.
void UxDialogWalk(std::int32_t walk, Item* item);

// Message routines of the definition (kind 2).
void CBKMsgErr(std::optional<std::string_view> action_text, std::int32_t& status);
void CBKMsgOK(std::optional<std::string_view> action_text, std::int32_t& status);
void CBKDumErr(std::optional<std::string_view> action_text, std::int32_t& status);
void CBKDumOK(std::optional<std::string_view> action_text, std::int32_t& status);

namespace toolkit {

// The toolkit's firing state.
struct FiringState {
    bool journal_pending = false;   // the firing completes a command to be journalled
    bool completing = false;        // a completing firing is under way
    bool journal_replaced = false;  // the last routine gave its own journal text
    bool refused = false;           // the last firing refused
    bool accept_refused = false;    // the last firing's accept answered 1 (the command failed)
    // While an accept routine runs: the identifiers whose values it asked for and did not
    // get, and the warnings and errors said meanwhile. When it refuses without a word of
    // its own, the fields of its dialog among them had no input, and are named;
    // empty_field_refused tells line mode so.
    bool noting_missing = false;
    TextList missing_values;
    std::int32_t refusals_said = 0;
    bool empty_field_refused = false;
    bool abort = false;             // a control's value was refused while reading
    std::optional<std::string> next_callback;  // chained routine
    std::optional<std::string> next_action;    // and its action text
    std::optional<std::string> open_dialog;    // dialog to open
    TextList update_dialogs;                   // dialogs to update
    std::optional<std::string> title;          // program title
    std::optional<std::string> journal_file;   // journal file request
    std::int32_t journal_overwrite = 0;
    bool help_list_pending = false;            // UxCbkHelpList in progress
    TextList help_list;
    std::int32_t help_list_type = 7;
    TextList show_these;                       // kept for a Selection
    std::vector<std::int32_t> show_select;
    std::intptr_t owner = 1;                   // message owner window (1: none)
    // The coordinates of the points picked for the command being accepted, as its
    // journal line gives them (X and Y of each point in turn).
    TextList picked_points;
};
FiringState& firing_state();

// Empties the item arena and the firing state (tests).
void reset_items();

}  // namespace toolkit
