// toolkit/items/item_types.hpp
//
// The item-type interface: the attribute codes through which the definition reader,
// the window layer and line mode read and change items, the generic entry points
// that dispatch to the thirty item types (create, copy, set and get an attribute),
// and the line-mode operations of the types that take typed input (input, the words
// that may be typed, the current text, help, prompt suffix, expected input and
// journal text).
//
// Every item type is a subclass of Item (the common part comes first); its own
// behaviour lives in the virtual operations of TypedItem. Items made by the tree
// itself (Root, MainWindow, the start-dialog items) are plain Items and have no
// per-type operations.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/core/hooks.hpp"
#include "toolkit/core/items.hpp"
#include "toolkit/core/values.hpp"

// Attribute codes (one code space for all types).
enum UxAttrCode : std::int32_t {
    kAttrAccel = 0, kAttrAction = 1, kAttrActTxt = 2, kAttrAppDef = 3, kAttrBitmap = 4,
    kAttrBounds = 5, kAttrCbkAcc = 6, kAttrCbkEch = 7, kAttrCbkFil = 8, kAttrCbkHlp = 9,
    kAttrCbkPck = 10, kAttrCbkUpd = 11, kAttrDefault = 12, kAttrDelete = 13, kAttrExit = 14,
    kAttrFilter = 15, kAttrGraphics = 16, kAttrHeight = 17, kAttrHelpKey = 18, kAttrIdent = 19,
    kAttrIfAppState = 20, kAttrIfFlag = 21, kAttrIfState = 22, kAttrInit = 23,
    kAttrInterrupt = 24, kAttrJnlNewline = 25, kAttrJnlReplace = 26, kAttrRefJump = 27,
    kAttrLastAsDef = 28, kAttrLength = 29, kAttrList = 30, kAttrLine = 31, kAttrLoop = 32,
    kAttrNoLabel = 33, kAttrNoLog = 34, kAttrNotFromList = 35, kAttrObsolete = 36,
    kAttrPosGlob = 37, kAttrPosInp = 38, kAttrPosLab = 39, kAttrPrompt = 40, kAttrReturn = 41,
    kAttrSelect = 42, kAttrSetState = 43, kAttrCurrentChild = 44, kAttrTip = 45,
    kAttrTopLabel = 46, kAttrTransient = 47, kAttrTransparent = 48, kAttrType = 49,
    kAttrUpdateList = 50, kAttrUpperCase = 51, kAttrValidate = 52, kAttrValidateState = 53,
    kAttrValueText = 54, kAttrWidth = 55,
};
inline constexpr std::int32_t kAttrCount = 56;

// The attribute's name as the definition language writes it ("NoLog" for code 34).
std::string_view UxAttrName(std::int32_t code);

// One attribute value, of the kind the attribute takes.
struct UxAttrValue {
    enum Kind : std::int32_t {
        kNone, kText, kList, kInteger, kPosition, kBounds, kRoutine, kSwitch, kItem, kTypes,
    };
    Kind kind = kNone;
    std::optional<std::string> text;       // kText, kRoutine
    TextList list;                         // kList
    std::int32_t integer = 0;              // kInteger, kSwitch (1 on)
    std::array<float, 2> position{};       // kPosition
    UxBoundsChain bounds;                  // kBounds
    Item* item = nullptr;                  // kItem (CurrentChild, RefJump)
    std::array<std::int32_t, 10> types{7, 7, 7, 7, 7, 7, 7, 7, 7, 7};  // kTypes
    std::int32_t type_count = 0;           // names given in kTypes

    static UxAttrValue Text(std::string_view t);
    static UxAttrValue List(TextList l);
    static UxAttrValue Integer(std::int32_t v);
    static UxAttrValue Position(float x, float y);
    static UxAttrValue Bounds(UxBoundsChain b);
    static UxAttrValue Routine(std::string_view name);
    static UxAttrValue Switch(bool on = true);
    static UxAttrValue ItemRef(Item* i);
    static UxAttrValue Types(const std::vector<std::int32_t>& t);
};

// ---- Line-mode tokens -----------------------------------------------------------------

// Kinds of a line-mode input token.
enum UxTokenKind : std::int32_t {
    kTokEndOfLine = 0, kTokInteger, kTokReal, kTokQuoted, kTokName, kTokWord,
    kTokDefaultOne,   // ":"
    kTokDefaults,     // ";"
    kTokHelp, kTokAbort /* ".." */, kTokInsert, kTokComment, kTokExpression, kTokOsCommand,
    kTokSpecificHelp, kTokPrevious, kTokShowFiles, kTokCommandFile, kTokLoop, kTokEnd,
    kTokCloseFile, kTokOpen /* "(" */, kTokClose /* ")" */, kTokAbortLoop /* "<<<" */,
};

// One token of a line-mode input line.
struct UxTtyToken {
    std::int32_t kind = kTokEndOfLine;
    std::int32_t int_value = 0;     // integer tokens
    double real_value = 0;          // real tokens
    std::string value;              // the payload (word, inside of a quoted text, ...)
    std::string typed;              // the token as typed
    std::string journal;            // the text the journal receives for the token
    bool unlogged = false;          // the item took it and nothing is to be journalled (LIST)
    bool empty_line = false;        // the ":" that an empty line typed at the prompt stands for
};
// A token of the kind with the text as value, typed and journal text (tests, callers).
UxTtyToken UxTtyTokenOf(std::int32_t kind, std::string_view text);
bool UxTokenIsDefault(const UxTtyToken& token);  // ":" or ";"
bool UxTokenIsEnd(const UxTtyToken& token);      // ".." or "<<<"

// TtyInput result codes.
enum UxTtyResult : std::int32_t {
    kTtyLoop = 1, kTtyOther = 2, kTtyRejected = 3, kTtyWait = 4, kTtyComplete = 5, kTtySearchNext = 6,
};

// ---- Items with per-type operations -------------------------------------------------

// The common base of every item made through UxMenuItemNew.
struct TypedItem : Item {
    // Attribute codes the type accepts (set) and answers (get).
    virtual bool accepts(std::int32_t code) const = 0;
    virtual bool answers(std::int32_t code) const { return accepts(code); }
    // The type's own attributes; the common ones are handled by the generic setter.
    virtual std::int32_t set_own(std::int32_t code, const UxAttrValue& value);
    virtual bool get_own(std::int32_t code, UxAttrValue& result);
    // A copy of the type-specific part (the common part is copied by the caller).
    virtual TypedItem* clone(Item* new_parent) const = 0;

    // Line-mode operations; the default answers "not available".
    virtual bool has_tty_input() const { return false; }
    virtual std::int32_t tty_input(UxTtyToken& token);
    virtual std::optional<TextList> alternatives() { return std::nullopt; }
    virtual std::optional<std::string> current_text() { return std::nullopt; }
    virtual bool help(std::optional<std::string_view> pattern) { (void)pattern; return false; }
    virtual std::optional<std::string> prompt_suffix() { return std::nullopt; }
    virtual bool expected_input(std::optional<std::string_view> pattern) { (void)pattern; return false; }
    virtual bool journal_text() { return false; }
};

// ---- Generic entry points -------------------------------------------------------------

// Creates an item of the type as the last child of parent; value_type is used by
// InputField only. Types 4, 5, 9, 21, 24, 25, 26: an error message and no item.
Item* UxMenuItemNew(Item* parent, std::int32_t type, std::int32_t value_type = 7);
// Copies one item under a new parent (DefineList and plain items cannot be copied).
Item* UxMenuItemCopy(Item* item, Item* new_parent);
// Copies the item and its whole subtree under a new parent, depth first.
Item* UxMenuItemCopyTree(Item* item, Item* new_parent);
// 1 when the type accepted and stored the attribute, else 0.
std::int32_t UxMenuItemSetAttrib(Item* item, std::int32_t code, const UxAttrValue& value);
// 1 and the value when the type knows the attribute, else 0.
std::int32_t UxMenuItemGetAttrib(Item* item, std::int32_t code, UxAttrValue& result);

// Convenience setters and getters of one code.
std::int32_t UxMenuItemSetAction(Item* item, const TextList& names);
std::int32_t UxMenuItemSetBounds(Item* item, const UxBoundsChain& bounds);
std::int32_t UxMenuItemSetDelete(Item* item, bool on);
std::int32_t UxMenuItemSetRefJump(Item* item, Item* dialog);
std::int32_t UxMenuItemSetLength(Item* item, std::int32_t length);
std::int32_t UxMenuItemSetReturn(Item* item, bool on);
std::int32_t UxMenuItemSetCurrentChild(Item* item, Item* child);
std::int32_t UxMenuItemSetValueText(Item* item, std::string_view text);
std::int32_t UxMenuItemSetWidth(Item* item, std::int32_t width);
std::int32_t UxMenuItemGetExit(Item* item);
std::int32_t UxMenuItemGetGraphics(Item* item);
Item* UxMenuItemGetRefJump(Item* item);
std::int32_t UxMenuItemGetLine(Item* item);
TextList UxMenuItemGetList(Item* item);
TextList UxMenuItemGetNotFromList(Item* item);
std::int32_t UxMenuItemGetReturn(Item* item);
Item* UxMenuItemGetCurrentChild(Item* item);
std::optional<std::string> UxMenuItemGetValueText(Item* item);
std::int32_t UxMenuItemGetTransparent(Item* item);

// ---- Line-mode operations of the item that is current in line mode -------------------------

bool UxItemHasTtyInput(Item* item);
// The result code; 3 with a message for a type without line-mode input.
std::int32_t UxItemTtyInput(Item* item, UxTtyToken& token);
std::optional<TextList> UxItemAlternatives(Item* item);
std::optional<std::string> UxItemCurrentText(Item* item);
bool UxItemHelp(Item* item, std::optional<std::string_view> pattern);
std::optional<std::string> UxItemPromptSuffix(Item* item);
bool UxItemExpectedInput(Item* item, std::optional<std::string_view> pattern);
bool UxItemJournalText(Item* item);
// Whether the item is a toggle button that is on (window layer).
bool UxItemToggleIsOn(Item* item);

// ---- Value slots of the item types (slot 2 ItemToAi, 3 AiToItem, 4 VecAiToItem) ----------
std::int32_t FieldItemtoAi(Item& item);
std::int32_t FieldAiToItem(Item& item);
std::int32_t LabelItemtoAi(Item& item);
std::int32_t LabelAiToItem(Item& item);
std::int32_t ListVecAiToItem(Item& item);
std::int32_t ListBoxItemToAi(Item& item);
std::int32_t ListBoxAiToItem(Item& item);
std::int32_t ListBoxVecAiToItem(Item& item);
std::int32_t MListBoxItemToAi(Item& item);
std::int32_t MListBoxAiToItem(Item& item);
std::int32_t MListBoxVecAiToItem(Item& item);
std::int32_t MatrixItemToAi(Item& item);
std::int32_t MatrixAiToItem(Item& item);
std::int32_t OptionMenuItemtoAi(Item& item);
std::int32_t OptionMenuAiToItem(Item& item);
std::int32_t PFListBoxItemToAi(Item& item);
std::int32_t PFListBoxAiToItem(Item& item);
std::int32_t PFListBoxVecAiToItem(Item& item);
std::int32_t RadioBoxItemtoAi(Item& item);
std::int32_t RadioBoxAiToItem(Item& item);
std::int32_t TextEditItemtoAi(Item& item);
std::int32_t TextEditAiToItem(Item& item);
std::int32_t ToggleBtnItemtoAi(Item& item);
std::int32_t ToggleBtnAiToItem(Item& item);

// ---- Named dialog boxes ------------------------------------------------------------------

// Registers a DialogBox under a name (a listed dialog gets the new name).
void UxDialogRegister(std::string_view name, Item* dialog);
Item* UxDialogFind(std::string_view name);
std::size_t UxDialogCount();

namespace toolkit {

// ---- Where the item types send their texts ---------------------------------------------
// The item types build their messages piece by piece in the toolkit's output queue;
// line mode issues or clears the queued text after each input (answer 3: as an error).
// Until the output queue binds itself, the pieces collect here and are issued through
// issue_message.
struct ItemOutput {
    std::function<void(std::string_view text)> add;
    std::function<std::int32_t(std::int32_t channel)> flush;
    std::function<void()> clear;
};
void bind_item_output(ItemOutput output);
void item_queue(std::string_view text);
// Issues the queued text on the channel (nothing when empty).
std::int32_t item_flush(std::int32_t channel);
void item_queue_clear();
// The queued text while no output queue is bound (tests).
const std::string& item_queued();
// Layout helpers of help and listings: five-blank indented lines, 70-character title
// and closing lines, sub-headings, and column lists at most 79 characters wide.
void item_indented(std::string_view text);
void item_title_line(std::optional<std::string_view> text);
void item_sub_heading(std::string_view text);
void item_columns(const TextList& texts);

// ---- Where the item types send journal elements -----------------------------------------
struct ItemJournal {
    std::function<void(std::string_view text)> element;  // one journal element
    std::function<void()> line_break;                     // a journal line break
    std::function<void()> undo_operation;                 // undo the elements of an operation
};
void bind_item_journal(ItemJournal journal);
void journal_element(std::string_view text);
void journal_line_break();
void journal_undo_operation();

// ---- Services of neighbouring toolkit modules -------------------------------------------
struct ItemServices {
    // Builds the start dialog under a BrexoJnl or BrexoDbs item.
    std::function<void(Item& item)> jnl_dbs_build;
    // Attributes of the start-dialog items; answers 1 when taken.
    std::function<std::int32_t(Item& item, std::int32_t code, const UxAttrValue& value)>
        brexo_set_attrib;
    // The command form of a label (upper case, inner blanks as "-").
    std::function<std::string(std::string_view label)> command_form;
    // Help on the values matching a pattern (help module).
    std::function<void(Item& item, std::string_view pattern, const TextList& values)> value_help;
    // The general help of a list item in line mode (help module).
    std::function<void(Item& item)> list_help;
};
void bind_item_services(ItemServices services);
ItemServices& item_services();

// The command form of a label: trimmed, upper case, inner blanks turned into "-".
std::string command_form(std::string_view label);
// Whether the value print switch is not Off (the "Error from" reports depend on it).
bool value_reports_on();
// Issues "Error from <routine>\n" as a warning when the value print switch is on.
void report_error_from(std::string_view routine);

// The item types' own state: named dialogs, the list root and list bookkeeping, the
// flag names of IfFlag. Reset for tests together with the item arena.
void reset_item_types();

}  // namespace toolkit
