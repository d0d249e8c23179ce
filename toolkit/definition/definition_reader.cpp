// toolkit/definition/definition_reader.cpp
//
// The constructs of the definition language and what each builds in the item tree:
// the definition label, the start declaration, menu bars, tool bars, lists, items
// with their labels and attributes, blocks, includes, layout variables, and the
// references (RefCopy sites resolved by a later reference definition, RefJump
// targets), with the legality of every child under its parent. The text is read in
// one pass by recursive descent; the first error ends the program through the error
// report.
#include "toolkit/definition/definition_reader.hpp"

#include <cfloat>
#include <map>
#include <memory>

#include "platform/stop/program_stop.hpp"
#include "toolkit/core/arguments.hpp"
#include "toolkit/core/text_format.hpp"
#include "toolkit/core/values.hpp"
#include "toolkit/definition/definition_scanner.hpp"
#include "toolkit/items/item_classes.hpp"
#include "toolkit/items/item_types.hpp"
#include "toolkit/items/lists.hpp"

namespace toolkit::definition {
namespace {

// The count covers nested blocks, expressions and terms together. Outside a block, a plain number
// costs 2 and each pair of parentheses around it 2 more, so 249 pairs reach 500 and the next one
// ends the read.
constexpr int kMaxDepth = 500;
// Limit for one RefCopy site; the twenty-first attribute ends the read.
constexpr std::size_t kMaxSiteAttributes = 20;

// The value is stored after checked() has converted it, so it can be set later on an item without
// another check.
struct StoredAttribute {
    std::int32_t code;
    UxAttrValue value;
};

// A RefCopy or RefJump site waiting for its reference definition.
struct Site {
    bool copy = true;
    std::string name;
    Item* owner = nullptr;        // the item that will own the copy (jump: the button)
    Item* placeholder = nullptr;  // copy sites only
    // Taken from the scanner after the reference's name was read; used for the "approx. line
    // number" report.
    std::int32_t line = 0;
    std::int32_t kind = 0;        // the item keyword's type
    std::int32_t value_type = 0;
    // Kept in written order and set in that order once the real item exists.
    std::vector<StoredAttribute> attributes;
};

// One state shared by all the parsing functions. The item pointers refer to the tree and are not
// owned here; the sites are owned, each in its own allocation, so a Site* stays valid while the
// vector grows.
struct Reader {
    Item* root = nullptr;
    Item* main_window = nullptr;
    // New items are built under this one. It goes back to the main window before each top-level
    // construct, and block() changes it for the length of its braces.
    Item* parent = nullptr;
    // Receives the attributes that follow, and the next block opens under it. It is null after a
    // RefCopy, so a block cannot follow one directly.
    Item* current = nullptr;
    std::int32_t kind = 0;        // declared kind of the current item
    std::int32_t value_type = 0;  // its input-field value type
    Site* site = nullptr;         // set while the declared kind is "reference"
    // Made by the first MenuBar and reused by later ones; it is also the result of the whole read.
    Item* menu_bar = nullptr;
    bool in_reference = false;
    // The first item made inside a reference definition's block; this is what the other sites
    // receive as a copy.
    Item* first_in_reference = nullptr;
    std::vector<std::unique_ptr<Site>> sites;
    // Tells a separator that stands for an unresolved RefCopy from one written in the definition:
    // both have the same type, so the address decides.
    std::map<Item*, Site*> placeholders;
    std::vector<Token> ahead;  // tokens looked at but not yet taken
    int depth = 0;
};
Reader& reader() {
    static Reader r;
    return r;
}

// ---- Tokens -------------------------------------------------------------------------------

// The token n places ahead (0: the next one).
const Token& peek(std::size_t n = 0) {
    auto& r = reader();
    while (r.ahead.size() <= n) r.ahead.push_back(next_token());
    // The reference points into the vector, so it must not be used after a take() or after a peek
    // further ahead, which may move the tokens.
    return r.ahead[n];
}
Token take() {
    // Makes sure there is a token at the front before it is moved out.
    peek();
    auto& r = reader();
    Token t = std::move(r.ahead.front());
    r.ahead.erase(r.ahead.begin());
    return t;
}
// Does not return, so the code after a failed test in a caller can rely on the test having held.
[[noreturn]] void syntax_error() { UxDefError("syntax error"); }
bool is_punct(const Token& t, char c) { return t.kind == Tok::kPunct && t.punct == c; }
// Null for a token that is not a keyword. Callers that dereference the result directly must have
// checked the token's role first.
const Keyword* keyword_of(const Token& t) {
    return t.kind == Tok::kKeyword ? &keywords()[static_cast<std::size_t>(t.index)] : nullptr;
}
bool is_role(const Token& t, Role role) {
    const Keyword* k = keyword_of(t);
    return k && k->role == role;
}
// The role is compared as well, because the code means different things by role: an item type for
// items, an attribute code for attributes.
bool is_structure(const Token& t, std::int32_t code) {
    const Keyword* k = keyword_of(t);
    return k && k->role == Role::kStructure && k->code == code;
}
void expect_punct(char c) {
    if (!is_punct(take(), c)) syntax_error();
}
std::string expect_text() {
    Token t = take();
    if (t.kind != Tok::kText) syntax_error();
    return t.text;
}

// Held by the functions that call themselves or each other, so that deeply nested text ends in a
// report and not in an exhausted program stack. The reader must not be reset while a guard is
// alive.
struct DepthGuard {
    DepthGuard() {
        if (++reader().depth > kMaxDepth) UxDefError("yacc stack overflow");
    }
    ~DepthGuard() { --reader().depth; }
};

// ---- Expressions ---------------------------------------------------------------------------

double expression();

// A sign binds to the single term after it: -2+3 reads as (-2)+3 and gives 1, and --2 gives 2.
double term() {
    DepthGuard guard;
    Token t = take();
    if (t.kind == Tok::kInteger) return static_cast<double>(t.integer);
    if (t.kind == Tok::kReal) return t.real;
    // The value is taken now; a later assignment to the variable does not change what was already
    // computed.
    if (t.kind == Tok::kVariable) return variable_get(t.index);
    if (is_punct(t, '(')) {
        const double v = expression();
        expect_punct(')');
        return v;
    }
    if (is_punct(t, '-')) return -term();
    if (is_punct(t, '+')) return term();
    syntax_error();
}

// Works from left to right, so 10-4-3 goes 10, 6, 3. The first token that is neither plus nor
// minus ends the expression and stays for the caller.
double expression() {
    DepthGuard guard;
    double v = term();
    while (is_punct(peek(), '+') || is_punct(peek(), '-')) {
        const bool plus = take().punct == '+';
        const double w = term();
        v = plus ? v + w : v - w;
    }
    return v;
}

// ---- Legality ----------------------------------------------------------------------------------

bool among(std::int32_t type, std::initializer_list<std::int32_t> types) {
    for (auto t : types)
        if (t == type) return true;
    return false;
}

// Returns when the parent may hold the child, and otherwise reports both type names and ends the
// read. Items must be checked before they are created.
void check_legal(std::int32_t child, const Item& parent) {
    const std::int32_t p = parent.type;
    bool ok = false;
    bool unknown = false;
    switch (child) {
        case kAttDialogBox: ok = among(p, {kPushButton, kOptionButton}); break;
        case kDialogBox:
            ok = among(p, {kFixedmenu, kMenuBar, kMenuButton, kOptionButton, kPullDown, kPushButton});
            break;
        case kFixedmenu: case kMenuButton: case kPullDown: ok = among(p, {kMenuBar, kFixedmenu, kPullDown}); break;
        case kMenuBar: case kToolBar: ok = p == kMainWindow; break;
        case kOptionButton: ok = p == kOptionMenu; break;
        case kPushButton:
            ok = among(p, {kAttDialogBox, kDialogBox, kLabel, kOptionButton, kPullDown, kRadioButton,
                           kSelection, kToolBar});
            break;
        case kRadioButton: ok = p == kRadioBox; break;
        case kSeparator:
            ok = among(p, {kAttDialogBox, kDialogBox, kLabel, kOptionButton, kRadioButton, kSelection,
                           kFixedmenu, kPullDown});
            break;
        case kBrexoDbs: case kBrexoJnl: ok = p == kRoot; break;
        // These are never created as written children, so they are reported as unknown whatever
        // the parent is.
        case kDefineList: case kGraphicsType: case kMainWindow: case kRoot: unknown = true; break;
        // Types from 0 to 29 without a case of their own share one set of parents; numbers outside
        // that range are unknown.
        default:
            if (child < 0 || child > 29) unknown = true;
            else ok = among(p, {kAttDialogBox, kDialogBox, kLabel, kOptionButton, kRadioButton, kSelection});
            break;
    }
    if (ok) return;
    // An unknown type gets two messages, the number first and then the parent it was refused
    // under.
    std::string text;
    if (unknown)
        text = toolkit::format_text("Unknown menuitem: %s  Number: %d\n",
                                    std::string(UxItemTypeName(child)).c_str(), child) +
               "identified in routine: LegalMenuChild\n";
    text += toolkit::format_text("%s cannot be a child of: %s\n", std::string(UxItemTypeName(child)).c_str(),
                                 std::string(UxItemTypeName(p)).c_str());
    say_box(text);
    UxDefError(std::nullopt);
}

// ---- Tree surgery ------------------------------------------------------------------------------

// Puts item in the place of placeholder among its parent's children.
void take_place(Item* item, Item* placeholder) {
    if (!item || !placeholder || !placeholder->parent || item == placeholder) return;
    // Unlinking comes before placeholder->next is read. If item directly followed the placeholder,
    // the other order would make item its own successor.
    UxItemUnlink(item);
    Item* parent = placeholder->parent;
    item->parent = parent;
    item->next = placeholder->next;
    // With children A, P, B, N, putting N in the place of P leaves A, N, B: N takes over the link
    // to B, and A is turned to N.
    if (parent->first_child == placeholder) {
        parent->first_child = item;
    } else {
        for (Item* c = parent->first_child; c; c = c->next)
            if (c->next == placeholder) {
                c->next = item;
                break;
            }
    }
    // The placeholder is cut loose but not freed, and its entry in the placeholders map is for the
    // caller to erase.
    placeholder->parent = nullptr;
    placeholder->next = nullptr;
}

// A button for a dialog under the owner: a MenuButton under a menu bar, direct under
// buttons and alternatives (and, when option_menu, an OptionButton under an option
// menu), otherwise a new PushButton.
Item* dialog_holder(Item* owner, bool option_menu, bool menu_button_direct) {
    // May return the owner itself or a new child of it. The caller has to compare, since only a
    // new child needs to be moved into a placeholder's position.
    if (owner->type == kMenuBar) return UxMenuItemNew(owner, kMenuButton);
    if (option_menu && owner->type == kOptionMenu) return UxMenuItemNew(owner, kOptionButton);
    if (among(owner->type, {kOptionButton, kPushButton, kRadioButton})) return owner;
    if (menu_button_direct && owner->type == kMenuButton) return owner;
    return UxMenuItemNew(owner, kPushButton);
}

// A separator that keeps the position among the siblings until the definition is read. It is
// created without check_legal, as it stands for another item.
Item* new_placeholder(Item* owner) {
    Item* p = UxItemCreate(kSeparator, owner);
    return p;
}

// Stores its own copy of the given site, so one site can serve as the pattern for many; the owner
// and placeholder are then set afresh.
Site* record_site(const Site& like, Item* owner) {
    auto& r = reader();
    auto site = std::make_unique<Site>(like);
    site->owner = owner;
    // A RefJump adds no child to its button, so there is no position to hold.
    site->placeholder = site->copy ? new_placeholder(owner) : nullptr;
    Site* raw = site.get();
    if (raw->placeholder) r.placeholders[raw->placeholder] = raw;
    r.sites.push_back(std::move(site));
    return raw;
}

// Copies the item and its subtree under the parent; references written inside the
// subtree are recorded again for the copy.
Item* copy_tree(Item* source, Item* parent) {
    auto& r = reader();
    Item* copy = UxMenuItemCopy(source, parent);
    if (!copy) return nullptr;
    // Collected before any is recorded, because record_site appends to r.sites and would
    // invalidate a loop running over it.
    std::vector<Site*> jumps;
    for (auto& s : r.sites)
        if (!s->copy && s->owner == source) jumps.push_back(s.get());
    for (Site* s : jumps) (void)record_site(*s, copy);
    // A placeholder child becomes a new site under the copy, to be resolved when its own
    // definition comes. Typed children are copied with their subtrees, and other children are
    // passed over.
    for (Item* c = source->first_child; c; c = c->next) {
        auto it = r.placeholders.find(c);
        if (it != r.placeholders.end()) {
            Site copy_site = *it->second;
            (void)record_site(copy_site, copy);
        } else if (dynamic_cast<TypedItem*>(c)) {
            (void)copy_tree(c, copy);
        }
    }
    return copy;
}

// ---- Attributes ----------------------------------------------------------------------------------

std::string declared_name(std::int32_t kind) { return std::string(UxItemTypeName(kind)); }

// The reason is put directly in front of the general line, so it has to end with its own newline.
[[noreturn]] void argument_error(std::int32_t code, std::int32_t kind, const std::string& reason) {
    say_box(reason + toolkit::format_text("Error in the argument for the %s attribute in %s declaration\n",
                                          std::string(UxAttrName(code)).c_str(), declared_name(kind).c_str()));
    UxDefError(std::nullopt);
}

// Checks and converts an attribute's value for the declared kind.
UxAttrValue checked(std::int32_t code, UxAttrValue value, std::int32_t kind, std::int32_t value_type) {
    // A list has to be known by the time the attribute naming it is read, so list definitions
    // belong before their use.
    if (code == kAttrList || code == kAttrNotFromList || code == kAttrUpdateList) {
        for (const auto& name : value.list)
            if (!UxDefListFind(name)) argument_error(code, kind, "There is no List with Ident: " + name + "\n");
    }
    // Type names become numbers here, except on a filename input field, where the texts are passed
    // on unchanged.
    if (code == kAttrType && !(kind == kInputField && value_type == kValueFilename)) {
        if (value.list.size() > 10)
            argument_error(code, kind,
                           std::string("Too many arguments to Type attribute") + ". Max allowed: " +
                               toolkit::format_text("%d", 10) + "\n");
        std::vector<std::int32_t> types;
        static constexpr const char* kTypes[] = {"INTEGER", "REAL", "DOUBLE", "NAME", "FILENAME", "DIRNAME", "TEXT"};
        for (const auto& name : value.list) {
            // Stays 0 when no name matches; a match gives its place in the table counted from 1,
            // ignoring case. So (integer, Text) becomes 1 and 7.
            std::int32_t t = 0;
            for (int k = 0; k < 7; ++k)
                if (toolkit::equal_no_case(name, kTypes[k])) t = k + 1;
            if (t == 0) argument_error(code, kind, "Illegal type given: " + name + "\n");
            types.push_back(t);
        }
        return UxAttrValue::Types(types);
    }
    return value;
}

void refuse_attribute(std::int32_t code, std::int32_t kind) {
    say_box(toolkit::format_text("The %s attribute cannot be used with %s\n", std::string(UxAttrName(code)).c_str(),
                                 declared_name(kind).c_str()));
    UxDefError(std::nullopt);
}

void apply_attribute(std::int32_t code, UxAttrValue value) {
    auto& r = reader();
    // Behind a RefCopy there is no item yet, so the value is checked against the declared kind and
    // stored with the site.
    if (r.site) {
        value = checked(code, std::move(value), r.site->kind, r.site->value_type);
        if (r.site->attributes.size() >= kMaxSiteAttributes) {
            say_err("Too many attributes on Ref: " + r.site->name + "\n");
            say_err(toolkit::format_text("Only %d attributes allowed.\n", static_cast<int>(kMaxSiteAttributes)));
            UxDefError(std::nullopt);
        }
        r.site->attributes.push_back({code, std::move(value)});
        return;
    }
    if (!r.current) syntax_error();
    value = checked(code, std::move(value), r.kind, r.value_type);
    // Whether an attribute suits an item is decided by the setting routine; any answer other than
    // 1 ends the read with a report.
    if (UxMenuItemSetAttrib(r.current, code, value) != 1) refuse_attribute(code, r.kind);
}

// Reads one text, or several in parentheses with commas between them. The result holds at least
// one text, because empty parentheses are a syntax error.
TextList label_list() {
    TextList list;
    if (is_punct(peek(), '(')) {
        take();
        list.push_back(expect_text());
        while (is_punct(peek(), ',')) {
            take();
            list.push_back(expect_text());
        }
        expect_punct(')');
    } else {
        list.push_back(expect_text());
    }
    return list;
}

// A square bracket includes the limit and an angle bracket excludes it: [0:10> gives lower kind 2
// with 0 and upper kind 3 with 10, so 0 is valid and 10 is not.
UxBounds one_range() {
    UxBounds b;
    Token t = take();
    if (is_punct(t, '[')) {
        b.lower_kind = 2;
        b.lower = expression();
    } else if (is_punct(t, '<')) {
        b.lower_kind = 1;
        b.lower = expression();
    } else if (is_punct(t, '*')) {
        // Kind 0 does not bound, so the number stored beside it is not a limit.
        b.lower_kind = 0;
        b.lower = DBL_MIN;
    } else {
        syntax_error();
    }
    expect_punct(':');
    // An open upper end has no closing bracket, so the range is complete here: <0:* is the whole
    // text for "greater than 0".
    if (is_punct(peek(), '*')) {
        take();
        b.upper_kind = 0;
        b.upper = DBL_MAX;
        return b;
    }
    b.upper = expression();
    Token end = take();
    if (is_punct(end, ']')) b.upper_kind = 4;
    else if (is_punct(end, '>')) b.upper_kind = 3;
    else syntax_error();
    return b;
}

// In a list, the closing parenthesis belongs to the list and not to the last range: ([0:5],[10:*)
// is a chain of two ranges, the second open upwards.
UxBoundsChain bounds_value() {
    UxBoundsChain chain;
    if (is_punct(peek(), '(')) {
        take();
        chain.push_back(one_range());
        while (is_punct(peek(), ',')) {
            take();
            chain.push_back(one_range());
        }
        expect_punct(')');
    } else {
        chain.push_back(one_range());
    }
    return chain;
}

// The caller must have seen an attribute keyword as the next token. The keyword's argument kind
// decides which syntax is read after it.
void attribute() {
    const Keyword kw = *keyword_of(take());
    UxAttrValue value;
    switch (kw.arg) {
        case ArgKind::kText: value = UxAttrValue::Text(expect_text()); break;
        case ArgKind::kList: value = UxAttrValue::List(label_list()); break;
        case ArgKind::kInteger: {
            Token t = take();
            // A single integer token is needed here; signs, variables and sums are accepted in
            // positions and bounds but not in this argument.
            if (t.kind != Tok::kInteger) syntax_error();
            value = UxAttrValue::Integer(static_cast<std::int32_t>(t.integer));
            break;
        }
        case ArgKind::kPosition: {
            expect_punct('(');
            const double x = expression();
            expect_punct(',');
            const double y = expression();
            expect_punct(')');
            value = UxAttrValue::Position(static_cast<float>(x), static_cast<float>(y));
            break;
        }
        case ArgKind::kBounds: value = UxAttrValue::Bounds(bounds_value()); break;
        case ArgKind::kRoutine: {
            Token t = take();
            // A routine is written as a bare name, not as a quoted text.
            if (t.kind != Tok::kName) syntax_error();
            value = UxAttrValue::Routine(t.text);
            break;
        }
        // A switch takes no argument; being written turns it on.
        case ArgKind::kSwitch: value = UxAttrValue::Switch(true); break;
    }
    apply_attribute(kw.code, std::move(value));
}

void attributes_optional() {
    while (is_role(peek(), Role::kAttribute)) attribute();
}

// ---- Constructs ------------------------------------------------------------------------------------

void element();

void block(Item* parent_override = nullptr) {
    DepthGuard guard;
    auto& r = reader();
    expect_punct('{');
    Item* saved = r.parent;
    // A reference definition names the item to build under; every other block opens under the
    // current item.
    Item* inner = parent_override ? parent_override : r.current;
    if (!inner) syntax_error();
    r.parent = inner;
    r.site = nullptr;
    // An empty block is an error, not a construct without children.
    if (is_punct(peek(), '}')) syntax_error();
    while (!is_punct(peek(), '}')) {
        if (peek().kind == Tok::kEnd) syntax_error();
        element();
    }
    take();
    // Only the parent is put back. r.current stays where the last construct inside left it, so a
    // caller that needs its own must save it.
    r.parent = saved;
}

void include() {
    take();
    const std::string name = expect_text();
    // The include opens after exactly the name has been taken. A token looked at beyond it would
    // be delivered ahead of the included text.
    UxDefIncludeOpen(name);
}

void assignment() {
    Token name = take();
    expect_punct('=');
    // The value is computed before the variable is set or created, so X = X + 1 on an existing X
    // uses the old value.
    const double v = expression();
    if (name.kind == Tok::kVariable) {
        variable_set(name.index, v);
    } else if (variable_create(name.text, v) < 0) {
        UxDefError("Too many variables. Cannot create " + name.text + "\n");
    }
}

void item() {
    auto& r = reader();
    const Keyword kw = *keyword_of(take());
    const std::int32_t type = kw.code;
    if (type == kFixedmenu || type == kSlider)
        UxDefError("The menu item " + std::string(kw.name) + " is not yet implemented");
    TextList label;
    if (peek().kind == Tok::kText || is_punct(peek(), '(')) label = label_list();
    const std::string type_name =
        type == kInputField ? std::string(UxValueTypeLabel(kw.value_type)) : declared_name(type);
    // These three must be written without a label and all other items need one; the code below
    // relies on that when it compares first labels.
    const bool takes_none = type == kAttDialogBox || type == kFinalButtons || type == kSeparator;
    if (takes_none && !label.empty()) {
        say_box(toolkit::format_text("%s cannot have a label.\n", type_name.c_str()));
        UxDefError(std::nullopt);
    }
    if (!takes_none && label.empty()) {
        say_box(toolkit::format_text("%s must have a label.\n", type_name.c_str()));
        UxDefError(std::nullopt);
    }
    r.site = nullptr;
    if (!r.parent) syntax_error();
    Item* made = nullptr;
    // A pull-down with the same first label under the same parent is opened again, not made twice,
    // so its entries can be spread over several places. The comparison ignores case.
    if (type == kPullDown) {
        for (Item* c = r.parent->first_child; c; c = c->next)
            if (c->type == kPullDown && !c->label.empty() && toolkit::equal_no_case(c->label.front(), label.front())) {
                made = c;
                break;
            }
    }
    if (!made) {
        // Legality is judged against the written parent, not against the button that dialog_holder
        // may put between.
        check_legal(type, *r.parent);
        Item* holder = r.parent;
        if (type == kDialogBox) holder = dialog_holder(r.parent, false, true);
        // A keyword without a value type gives a text item.
        made = UxMenuItemNew(holder, type, kw.value_type ? kw.value_type : kValueText);
        if (!made) UxDefError(std::nullopt);
        made->label = label;
        // A pull-down that was found again does not count, since it was not made by this
        // definition.
        if (r.in_reference && !r.first_in_reference) r.first_in_reference = made;
    }
    r.current = made;
    r.kind = type;
    r.value_type = kw.value_type;
    attributes_optional();
}

void reference() {
    auto& r = reader();
    const bool copy = is_structure(take(), kRefCopyKw);
    const Keyword* kind = keyword_of(take());
    if (!kind || kind->role != Role::kItem) syntax_error();
    Token name = take();
    if (name.kind != Tok::kName) syntax_error();
    if (!r.parent) syntax_error();
    Site site;
    site.copy = copy;
    site.name = name.text;
    site.line = scanner().line_number;
    site.kind = kind->code;
    site.value_type = kind->value_type;
    if (copy) {
        Item* owner = r.parent;
        // The button for a dialog is made now, so the placeholder sits inside it: under a menu
        // bar, a new MenuButton owns the placeholder.
        if (kind->code == kDialogBox) owner = dialog_holder(r.parent, false, false);
        r.site = record_site(site, owner);
        // The attributes go to the site, not to an item. The null also makes a block right after
        // the RefCopy a syntax error, as the content belongs in the definition.
        r.current = nullptr;
        attributes_optional();
        r.site = nullptr;
        return;
    }
    // A jump is set on the button whose block it stands in, so it needs a button as the parent. No
    // attributes are read after it.
    if (!among(r.parent->type, {kOptionButton, kPushButton, kRadioButton})) {
        say_out(toolkit::format_text("Cannot set a RefJump on a menuitem of type: %s\n",
                                     declared_name(r.parent->type).c_str()));
        UxDefError(std::nullopt);
    }
    (void)record_site(site, r.parent);
    r.site = nullptr;
}

void apply_site_attributes(const Site& site, Item* item, bool from_copy) {
    for (const auto& a : site.attributes) {
        if (UxMenuItemSetAttrib(item, a.code, a.value) == 1) continue;
        // A failure on a further copy is reported with the line of its RefCopy; on the first site
        // it gets the usual refusal message.
        if (from_copy) {
            say_err("Cannot set attribute from Ref: " + std::string(UxAttrName(a.code)));
            say_err(toolkit::format_text(" at approx. line number %d\n", site.line));
            UxDefError(std::nullopt);
        }
        refuse_attribute(a.code, item->type);
    }
}

// Gives the button above a dialog the dialog's three conditions, replacing its own. Option and
// radio buttons keep theirs.
void take_condition_lists(Item* dialog) {
    Item* owner = dialog->parent;
    if (!owner) return;
    if (owner->type == kMenuButton || (owner->type == kPushButton && !UxItemDialog(owner))) {
        owner->if_state = dialog->if_state;
        owner->if_app_state = dialog->if_app_state;
        owner->if_flag = dialog->if_flag;
    }
}

void reference_definition() {
    auto& r = reader();
    Token name = take();
    expect_punct(':');
    std::vector<Site*> copies, jumps;
    // Sites are matched by exact name, upper and lower case being different. The pointers stay
    // valid when copying adds more sites below.
    for (auto& s : r.sites) {
        if (s->name != name.text) continue;
        (s->copy ? copies : jumps).push_back(s.get());
    }
    // A name used by jumps alone is an error too, because the first RefCopy provides the place
    // where the content is built.
    if (copies.empty()) UxDefError("There is no RefCopy to: " + name.text + "\n");
    Item* saved_current = r.current;
    r.in_reference = true;
    r.first_in_reference = nullptr;
    // The content is built once, under the first site's owner, so its legality is checked against
    // that parent.
    block(copies.front()->owner);
    r.in_reference = false;
    Item* defined = r.first_in_reference;
    r.current = saved_current;
    if (defined) {
        const bool dialog = defined->type == kDialogBox;
        // Climbs from the defined item to the direct child of the owner. When a button was put
        // around a dialog, it is the button that has to take the placeholder's position.
        Item* defined_top = defined;
        while (defined_top->parent && defined_top->parent != copies.front()->owner) defined_top = defined_top->parent;
        // The further copies are made before the first site's attributes are set on the original,
        // otherwise those would appear in every copy.
        for (std::size_t k = 1; k < copies.size(); ++k) {
            Site* site = copies[k];
            Item* holder = dialog ? dialog_holder(site->owner, true, true) : site->owner;
            Item* copy = copy_tree(defined, holder);
            if (!copy) continue;
            apply_site_attributes(*site, copy, true);
            // Either the new button or the copy itself is the owner's direct child, and that one
            // moves into place.
            take_place(holder != site->owner ? holder : copy, site->placeholder);
            r.placeholders.erase(site->placeholder);
            if (dialog) {
                // Runs after the site's attributes were set, so conditions written at the RefCopy
                // reach the button too.
                take_condition_lists(copy);
                UxDialogRegister(name.text, copy);
            }
        }
        Site* first_site = copies.front();
        take_place(defined_top, first_site->placeholder);
        r.placeholders.erase(first_site->placeholder);
        if (dialog) UxDialogRegister(name.text, defined);
        apply_site_attributes(*first_site, defined, false);
        if (!jumps.empty()) {
            if (!dialog) UxDefError("RefJump can only refer to a DialogBox");
            // Every jump leads to the dialog built at the first site, not to one of the copies.
            for (Site* j : jumps) (void)UxMenuItemSetRefJump(j->owner, defined);
        }
    }
    // Resolved sites go, and those recorded for other names while copying stay for their own
    // definitions. A second definition of this name needs a new RefCopy before it.
    std::vector<std::unique_ptr<Site>> kept;
    for (auto& s : r.sites)
        if (s->name != name.text) kept.push_back(std::move(s));
    r.sites = std::move(kept);
}

void element() {
    const Token& t = peek();
    if (is_punct(t, '{')) {
        block();
        return;
    }
    if (t.kind == Tok::kInclude) {
        include();
        return;
    }
    if (is_role(t, Role::kItem)) {
        item();
        return;
    }
    if (is_structure(t, kRefCopyKw) || is_structure(t, kRefJumpKw)) {
        reference();
        return;
    }
    // Inside a block a name can only start an assignment; reference definitions are recognised at
    // top level.
    if (t.kind == Tok::kName || t.kind == Tok::kVariable) {
        assignment();
        return;
    }
    syntax_error();
}

void menu_head() {
    auto& r = reader();
    const bool popup = is_structure(take(), kPopUpKw);
    if (popup) UxDefError("The menu item PopUp is not yet implemented");
    check_legal(kMenuBar, *r.parent);
    // Several MenuBar constructs add to one bar; a later label replaces the earlier one.
    if (!r.menu_bar) r.menu_bar = UxMenuItemNew(r.parent, kMenuBar);
    if (peek().kind == Tok::kText) r.menu_bar->label = {take().text};
    if (r.menu_bar->prompt.empty()) r.menu_bar->prompt = {"# "};
    r.current = r.menu_bar;
    r.kind = kMenuBar;
    r.site = nullptr;
    attributes_optional();
    block();
}

void tool_bar() {
    auto& r = reader();
    take();
    const std::string label = expect_text();
    Item* bar = nullptr;
    for (Item* c = r.main_window->first_child; c; c = c->next)
        if (c->type == kToolBar && !c->label.empty() && toolkit::equal_no_case(c->label.front(), label)) bar = c;
    if (!bar) {
        bar = UxMenuItemNew(r.main_window, kToolBar);
        bar->label = {label};
    }
    r.current = bar;
    r.kind = kToolBar;
    r.site = nullptr;
    attributes_optional();
    block();
}

void list_definition() {
    auto& r = reader();
    take();
    const std::string label = expect_text();
    // Lists hang under the root, not under the main window, and are made without check_legal,
    // which accepts them under no parent.
    Item* list = UxMenuItemNew(r.root, kDefineList);
    list->label = {label};
    r.current = list;
    r.kind = kDefineList;
    r.site = nullptr;
    // A list without any attribute is a syntax error.
    if (!is_role(peek(), Role::kAttribute)) syntax_error();
    attributes_optional();
}

void start_declaration() {
    auto& r = reader();
    const bool database = is_structure(take(), kBrexoDbsKw);
    const std::int32_t type = database ? kBrexoDbs : kBrexoJnl;
    check_legal(type, *r.root);
    Item* item = UxItemCreate(type, r.root);
    // The build hook is optional; without it the item stays as created.
    if (auto& build = toolkit::item_services().jnl_dbs_build) build(*item);
    r.current = item;
    r.kind = type;
    r.site = nullptr;
    attributes_optional();
}

void top_element() {
    const Token& t = peek();
    if (is_structure(t, kMenuBarKw) || is_structure(t, kPopUpKw)) return menu_head();
    if (t.kind == Tok::kInclude) return include();
    if (is_structure(t, kDefineListKw)) return list_definition();
    if (is_structure(t, kToolBarKw)) return tool_bar();
    if (t.kind == Tok::kVariable) return assignment();
    if (t.kind == Tok::kName) {
        // NAME ":" is a reference definition, NAME "=" an assignment.
        if (is_punct(peek(1), ':')) return reference_definition();
        return assignment();
    }
    syntax_error();
}

void definition() {
    auto& r = reader();
    Token label = take();
    if (label.kind != Tok::kName) syntax_error();
    expect_punct(':');
    r.root->definition_label = label.text;
    // The start declaration is accepted only here, directly after the definition label.
    if (is_structure(peek(), kBrexoDbsKw) || is_structure(peek(), kBrexoJnlKw)) start_declaration();
    if (peek().kind == Tok::kEnd) syntax_error();
    while (peek().kind != Tok::kEnd) {
        // Each top-level construct starts from the main window with no current item, so nothing
        // carries over from the one before.
        r.parent = r.main_window;
        r.current = nullptr;
        r.site = nullptr;
        top_element();
    }
}

}  // namespace
}  // namespace toolkit::definition

using namespace toolkit::definition;

Item* UxDefRead(Item& main_window) {
    // A read builds a new tree: the named dialogs and lists of an earlier one go.
    toolkit::reset_item_types();
    reset_scanner();
    reader() = Reader{};
    auto& r = reader();
    r.main_window = &main_window;
    r.root = UxItemTopmost(&main_window);
    r.parent = &main_window;
    std::optional<std::string> menu_file;
    if (UxArgGiven("MENUFILE")) {
        std::int32_t status = 0;
        menu_file = UxArgText("MENUFILE", status);
        // A failed status or an empty text counts as no file given, and open_main is then called
        // without a name.
        if (status != 0 || (menu_file && menu_file->empty())) menu_file.reset();
    }
    open_main(menu_file);
    definition();
    // Kept in a local because the reader is cleared before the return; the item itself belongs to
    // the tree and outlives that.
    Item* bar = r.menu_bar;
    // A definition without a menu bar offers no command at all: named with its file
    // and where its reading ended.
    if (!bar) UxDefError("The menu definition ends without a menu bar (MenuBar): it offers no command");
    reader() = Reader{};
    reset_scanner();
    return bar;
}

namespace toolkit {

void install_definition_hooks(ToolkitHooks& hooks) {
    hooks.read_definition = [](Item& main_window) { return UxDefRead(main_window); };
    hooks.refill_lists = [](Item& item) { UxListsUpdate(1, item); };
    // Answers whether the item took the picked value; items other than input fields and list boxes
    // refuse it.
    hooks.pick_value_to_item = [](Item& item, std::string_view value) {
        if (auto* field = dynamic_cast<items::InputFieldItem*>(&item)) return field->pick(value);
        if (auto* box = dynamic_cast<items::ListBoxItem*>(&item)) {
            box->value = std::string(value);
            // Only an item with app_def set also takes the picked value as its default.
            if (item.app_def) item.default_values = {std::string(value)};
            if (ItemSlot s = item.slots[kSlotShowValue]) (void)s(item);
            return true;
        }
        return false;
    };
}

// Also clears what a read leaves in place, the last error report among it.
void reset_definition() {
    reset_scanner();
    definition::clear_last_report();
    reader() = Reader{};
    reset_item_types();
    // The lists the application fills when read outlive a definition read, not a reset.
    items::state().filled_when_read.clear();
}

}  // namespace toolkit
