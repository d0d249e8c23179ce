// storage/tests/setcmd_command_test.cpp
//
// The SET command fired with its action texts on dialog values put into the
// toolkit's data buffer, as the toolkit does for a shown dialog: dispatch, pull-down
// validation, title, company name and print; display, drawing and plot; the graph
// dialogs; and the transfer routines between fields and settings.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "services/messages/message_module.hpp"
#include "services/print/print_destinations.hpp"
#include "services/tests/message_capture.hpp"
#include "services/print/print_table_state.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/setcmd/set_command.hpp"
#include "storage/settings/dialog_fields.hpp"
#include "storage/settings/graphics_devices.hpp"
#include "storage/tests/settings_db_fixture.hpp"
#include "toolkit/buffers/data_buffer.hpp"
#include "toolkit/buffers/dialog_values.hpp"
#include "toolkit/core/callbacks.hpp"
#include "toolkit/core/entry.hpp"

using namespace storage;

namespace {

// Device tables that the fixture's devices() answers from, as pairs of name and device number. The
// current_ numbers start at 0 and change only through a "-DEFAULT" request, so a test can see
// whether SET passed its chosen device on as well as storing it.
struct FakeDevices {
    std::vector<std::pair<std::string, std::int32_t>> screens = {{"X-WINDOW", 72}, {"POSTSCRIPT SCREEN", 31}};
    std::vector<std::pair<std::string, std::int32_t>> plots = {{"POSTSCRIPT", 12}, {"HPGL", 14}};
    std::int32_t current_screen = 0, current_plot = 0;
};

// Fixture that plays the part of a shown dialog: put(), put_double() and toggle() write fields
// into the toolkit's buffer, fire() runs HXCSET with an action text, and the result is read back
// either from the settings (get_int, HXGETC and the like) or from the fields (text, integer).
// Actions ending in "+Acc" carry fields to settings, those ending in "+Upd" carry settings to
// fields that already exist.
class SetCommand : public storage_test::SettingsTest {
protected:
    // The toolkit and the SET command keep state outside the fixture, such as the last chosen line
    // numbers, so both are reset first; otherwise one test's choices would show up in the next.
    void SetUp() override {
        toolkit::reset_toolkit();
        reset_set_command();
        bind_graphics_devices([this](std::string_view request, std::span<std::string> names,
                                     std::span<std::int32_t> numbers, std::int32_t max, std::int32_t& count,
                                     std::int32_t& status) { devices(request, names, numbers, max, count, status); });
        SettingsTest::SetUp();
        std::int32_t st = 0;
        PTINIT(6, st);
    }
    void TearDown() override {
        // The bound lambda captures this, so it has to be replaced before the fixture is
        // destroyed; a later device request would otherwise call into a dead object.
        bind_graphics_devices({});
        toolkit::reset_toolkit();
        SettingsTest::TearDown();
    }
    // Answers three kinds of request: a list of devices, the choice of a current device, and the
    // name that belongs to a number. A request starting with "DISPLAY" works on the screens; other
    // list and default requests work on the plot devices.
    void devices(std::string_view request, std::span<std::string> names, std::span<std::int32_t> numbers,
                 std::int32_t max, std::int32_t& count, std::int32_t& status) {
        const bool screen = request.starts_with("DISPLAY");
        const auto& list = screen ? fake_.screens : fake_.plots;
        if (request.ends_with("-LIST")) {
            count = 0;
            for (const auto& [name, number] : list) {
                // The limit is tested only when another entry is waiting, so a list of exactly max
                // entries succeeds with status 1, and one entry more gives -1 with count left at
                // max.
                if (count == max) {
                    status = -1;
                    return;
                }
                names[static_cast<std::size_t>(count)] = name;
                numbers[static_cast<std::size_t>(count)] = number;
                ++count;
            }
            status = 1;
        } else if (request.ends_with("-DEFAULT")) {
            (screen ? fake_.current_screen : fake_.current_plot) = numbers[0];
            status = 0;
        } else if (request == "DEVICE-NAME") {
            // The answer for a number found in neither table; a match below overwrites both
            // values, with status 1 for a screen and 2 for a plot device.
            status = -3;
            names[0] = "UNKNOWN";
            for (const auto* l : {&fake_.screens, &fake_.plots})
                for (const auto& [name, number] : *l)
                    if (number == numbers[0]) {
                        names[0] = name;
                        status = l == &fake_.screens ? 1 : 2;
                    }
        }
    }
    std::int32_t fire(std::string_view action) {
        // Starts at a value that no test expects, so an HXCSET that leaves the status unset can't
        // pass for success (0) or refusal (1).
        std::int32_t status = -7;
        HXCSET(action, status);
        return status;
    }
    static void put(std::string_view ident, std::string_view text) {
        std::int32_t st = 0;
        XSPTXT(ident, text, st);
    }
    static void put(std::string_view ident, std::int32_t value) {
        std::int32_t st = 0;
        XSPINT(ident, value, st);
    }
    // Has a name of its own because put(ident, 3.5) would compile against the integer overload and
    // silently drop the fraction.
    static void put_double(std::string_view ident, double value) {
        std::int32_t st = 0;
        XSPDBL(ident, value, st);
    }
    // The toolkit's logical is -1 for on and 0 for off, whereas the settings hold 1 and 0; the
    // transfer routines convert between the two.
    static void toggle(std::string_view ident, bool on) {
        std::int32_t st = 0;
        XSPLOG(ident, on ? -1 : 0, st);
    }
    // Reads into an 80-character blank buffer and cuts the trailing blanks, so a blank field
    // compares equal to "".
    static std::string text(std::string_view ident) {
        std::string v(80, ' ');
        std::int32_t st = 0;
        XSGTXT(ident, v, st);
        while (!v.empty() && v.back() == ' ') v.pop_back();
        return v;
    }
    static std::int32_t integer(std::string_view ident) {
        // A start value unlike any expected result keeps a failed read from looking like a field
        // that holds 0.
        std::int32_t v = -999, st = 0;
        XSGINT(ident, v, st);
        return v;
    }
    std::vector<std::int32_t> int_array(std::string_view key) {
        std::vector<std::int32_t> out(20, 0);
        std::int32_t n = 0, imore = 0;
        HXGEIA(key, 20, 1, n, out, imore);
        return out;
    }
    // Drops the dialog fields while the stored settings survive, so what a following "+Upd" shows
    // must come from the settings and not from leftovers of the accept.
    static void clear_dialog() { toolkit::reset_toolkit(); }
    FakeDevices fake_;
};

TEST_F(SetCommand, RegistersItselfUnderItsName) {
    HXBIND();
    const CallbackEntry* e = UxCbkFindEntry("HXCSET");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, 1);
}

// An unknown group is refused by HXCSET itself with status 1. An unknown action inside a known
// group is reported by that group's routine, and the status still comes back as 0.
TEST_F(SetCommand, UnknownActionTextsAreReported) {
    EXPECT_EQ(fire("Set+Xyz+Upd"), 1);
    EXPECT_TRUE(shown("Callback to S/R HXCSET is illegal. Action code:"));
    EXPECT_TRUE(shown("Set+Xyz+Upd"));
    EXPECT_EQ(fire("Set+Pri+Fil"), 0);
    EXPECT_TRUE(shown("Callback to S/R HXCSPR is illegal. Action code:"));
    EXPECT_EQ(fire("Set+Gra+Zax+Pck"), 0);
    EXPECT_TRUE(shown("Callback to S/R HXCSGZ is illegal. Action code:"));
}

TEST_F(SetCommand, PullDownItemsTakeTheirValidationSettings) {
    // The items have to exist as fields before the update, which then adds a "UxValidate_" field
    // for each one holding its setting.
    for (std::string_view id : {"CmpNam", "Disp", "Draw", "Graph", "Plot", "Print", "Title"}) put(id, 0);
    HXCHIC("VLD SET PRINT", -1);
    EXPECT_EQ(fire("Set+Upd"), 0);
    for (std::string_view id : {"CmpNam", "Disp", "Draw", "Graph", "Plot", "Title"})
        EXPECT_EQ(integer("UxValidate_" + std::string(id)), 0) << id;
    EXPECT_EQ(integer("UxValidate_Print"), -1);
    // The built-in Graph pull-down has no identifiers for Histogram and Pie Chart.
    for (std::string_view id : {"Line", "XAxis", "YAxis", "ZAxis"}) put(id, 0);
    HXCHIC("VLD SET GRA HIS", -1);
    HXCHIC("VLD SET GRA X", -1);
    EXPECT_EQ(fire("Set+Gra+Upd"), 0);
    EXPECT_EQ(integer("UxValidate_XAxis"), -1);
    EXPECT_EQ(integer("UxValidate_Line"), 0);
    // The histogram setting was -1 as well, yet no validation field may appear for an item that
    // the pull-down doesn't have.
    EXPECT_EQ(XSTSTF("IDENT", "UxValidate_Hist"), 0);
}

TEST_F(SetCommand, TitleAndCompanyNameRoundTrip) {
    for (std::string_view id : {"Line1", "Line2", "Line3", "Line4"}) put(id, "");
    put("Line1", "Jacket");
    put("Line4", "Load case 4");
    EXPECT_EQ(fire("Set+Tit+Acc"), 0);
    std::string v(80, ' ');
    HXGETC("TITLE USER 4", v);
    EXPECT_EQ(v.substr(0, 11), "Load case 4");
    clear_dialog();
    // The update fills only fields that are present, so the four lines are created again; their
    // "x" also proves that the stored text, blank lines included, replaces what was there.
    for (std::string_view id : {"Line1", "Line2", "Line3", "Line4"}) put(id, "x");
    EXPECT_EQ(fire("Set+Tit+Upd"), 0);
    EXPECT_EQ(text("Line1"), "Jacket");
    EXPECT_EQ(text("Line4"), "Load case 4");
    put("Name", "Acme");
    EXPECT_EQ(fire("Set+Cmp+Acc"), 0);
    put("Name", "");
    EXPECT_EQ(fire("Set+Cmp+Upd"), 0);
    EXPECT_EQ(text("Name"), "Acme");
}

// A title line or company name with characters outside 7-bit ASCII, which the
// packing of the database would change, is refused with the characters and what
// they would become; nothing is stored, not even the title lines that are kept.
TEST_F(SetCommand, TextsThatTheModelCannotKeepAreRefused) {
    for (std::string_view id : {"Line1", "Line2", "Line3", "Line4"}) put(id, "");
    put("Line1", "Jacket");
    ASSERT_EQ(fire("Set+Tit+Acc"), 0);
    put("Name", "Acme");
    ASSERT_EQ(fire("Set+Cmp+Acc"), 0);
    put("Line1", "Platform");
    // The two bytes are one UTF-8 character. A hex escape runs on for as long as hex digits
    // follow, so a letter a to f or a digit placed directly after it would be swallowed into the
    // escape.
    put("Line3", "Br\xC3\xB8nn");
    EXPECT_EQ(fire("Set+Tit+Acc"), 1);
    EXPECT_TRUE(shown("Title line 3 \"Br\xC3\xB8nn\" cannot be stored:"));
    std::string v(80, ' ');
    HXGETC("TITLE USER 1", v);
    EXPECT_EQ(v.substr(0, 7), "Jacket ");
    put("Name", "St\xC3\xA5lverk \xC3\x86r\xC3\xB8 M\xC3\xBCller");
    EXPECT_EQ(fire("Set+Cmp+Acc"), 1);
    EXPECT_TRUE(shown("The company name \"St\xC3\xA5lverk \xC3\x86r\xC3\xB8 M\xC3\xBCller\" cannot be stored:"));
    v.assign(80, ' ');
    HXGETC("COMPANY NAME", v);
    EXPECT_EQ(v.substr(0, 5), "Acme ");
}

TEST_F(SetCommand, PrintToScreenAndFile) {
    std::int32_t idx = 0, st = 0;
    PRDDST("FILE", 4, 0, idx, st);
    // Searches the live print table on each call, so a check sees the destination as the latest
    // accept left it. The result is null for an unknown name, hence the ASSERT_NE before the first
    // use of SCREEN and CSVFILE.
    auto dest = [](std::string_view name) -> services::print_detail::Destination* {
        for (auto& d : services::print_detail::table_state().destinations)
            if (d.name == name) return &d;
        return nullptr;
    };
    // Pline and Nline get different values on purpose: the screen must take its page length from
    // Nline (30) and the file from Pline (50), so a mix-up of the two fields shows.
    auto dialog = [&](std::string_view destination, std::string_view prefix, std::string_view name) {
        put("Dest", destination);
        put("Page", "Portrait");
        put("Pline", 50);
        put("Nline", 30);
        put("Prfx", prefix);
        put("Name", name);
    };
    dialog("Screen", "abc", "model");
    EXPECT_EQ(fire("Set+Pri+Acc"), 0);
    EXPECT_EQ(get_int("PRINT DESTIN"), 1);
    EXPECT_EQ(get_int("FIL PRT STAT"), 0);
    ASSERT_NE(dest("SCREEN"), nullptr);
    EXPECT_EQ(dest("SCREEN")->page_length, 30);
    EXPECT_EQ(dest("SCREEN")->width, 79);

    dialog("File", "out", "run1");
    EXPECT_EQ(fire("Set+Pri+Acc"), 0);
    EXPECT_EQ(get_int("PRINT DESTIN"), 2);
    const std::int32_t file_index = get_int("FIL PRT STAT");
    EXPECT_GT(file_index, 0);
    EXPECT_EQ(dest("FILE")->file_name, "run1");
    EXPECT_EQ(dest("FILE")->prefix, "out");
    EXPECT_EQ(dest("FILE")->page_length, 50);
    EXPECT_EQ(get_text("FIL PRT NAME"), "run1");

    // Screen, then File again with the same file in another case: same destination.
    dialog("Screen", "out", "run1");
    EXPECT_EQ(fire("Set+Pri+Acc"), 0);
    // Choosing the screen leaves the file destination's index in place, which is what lets the
    // next choice of File find it again.
    EXPECT_EQ(get_int("FIL PRT STAT"), file_index);
    dialog("File", "OUT", "RUN1");
    EXPECT_EQ(fire("Set+Pri+Acc"), 0);
    EXPECT_EQ(get_int("FIL PRT STAT"), file_index);
    EXPECT_EQ(dest("FILE")->file_name, "run1");

    // The comma-separated file gets 100000 lines a page whatever the field holds.
    dialog("Csv File", "out", "table");
    put("Page", "WideAndLong");
    EXPECT_EQ(fire("Set+Pri+Acc"), 0);
    EXPECT_EQ(get_int("PRINT DESTIN"), 3);
    ASSERT_NE(dest("CSVFILE"), nullptr);
    EXPECT_EQ(dest("CSVFILE")->page_length, 100000);
    EXPECT_EQ(dest("CSVFILE")->width, 1310);
    EXPECT_EQ(dest("CSVFILE")->file_name, "table");

    // The update shows what was accepted.
    clear_dialog();
    dialog("Screen", "", "");
    EXPECT_EQ(fire("Set+Pri+Upd"), 0);
    EXPECT_EQ(text("Dest"), "Csv File");
    EXPECT_EQ(text("Page"), "WideAndLong");
    // The 100000 lines belong to the CSV destination only; the page length setting still holds the
    // 50 from the dialog.
    EXPECT_EQ(integer("Pline"), 50);
    EXPECT_EQ(text("Name"), "table");
}

// Fields are stored one by one with no roll-back. Destination, orientation and screen height (40)
// come before the page height and stay changed, while the page height keeps its earlier 60 because
// its field holds text.
TEST_F(SetCommand, PrintAcceptStopsAtTheFirstFailingFieldKeepingEarlierChanges) {
    put("Dest", "File");
    put("Page", "Landscape");
    put("Nline", 40);
    put("Pline", "not a number");
    EXPECT_EQ(fire("Set+Pri+Acc"), 1);
    EXPECT_EQ(get_int("PRINT DESTIN"), 2);
    EXPECT_EQ(get_int("PRINT ORIENT"), 1);
    EXPECT_EQ(get_int("PRINT SCR-HE"), 40);
    EXPECT_EQ(get_int("PRINT PAG-HE"), 60);
    // Repairs the page height first, so that the unknown destination is the only reason left for
    // the refusal.
    put("Pline", 50);
    put("Dest", "Printer");
    EXPECT_EQ(fire("Set+Pri+Acc"), 1);  // not among the alternatives
}

TEST_F(SetCommand, DisplayDevicesListedShownAndChosen) {
    for (std::string_view id : {"Left", "Right", "Bottom", "Top"}) put(id, 0);
    put("Devic", "");
    toggle("Colour", false);
    put("Dest", "");
    HXCHIC("DISP DEVICE", 31);
    EXPECT_EQ(fire("Set+Dis+Upd"), 0);
    EXPECT_EQ(text("Devic"), "POSTSCRIPT SCREEN");
    EXPECT_EQ(integer("Left"), 60);
    EXPECT_EQ(text("Dest"), "Screen");
    // No device has number 999, so the lookup answers "UNKNOWN" with status -3. The update shows
    // that name and still succeeds; only accepting it fails.
    HXCHIC("DISP DEVICE", 999);
    EXPECT_EQ(fire("Set+Dis+Upd"), 0);
    EXPECT_EQ(text("Devic"), "UNKNOWN");
    EXPECT_EQ(fire("Set+Dis+Acc"), 1);  // no device has that name
    // Device names match without regard to case and may be shortened: "x-win" finds "X-WINDOW",
    // number 72, which is both stored and sent on as the current screen.
    put("Devic", "x-win");
    put("Left", 10);
    EXPECT_EQ(fire("Set+Dis+Acc"), 0);
    EXPECT_EQ(get_int("DISP DEVICE"), 72);
    EXPECT_EQ(fake_.current_screen, 72);
    EXPECT_EQ(get_int("DISP WI LEFT"), 10);
    clear_dialog();
    // Unlike the updates, this action works on a dialog without the field: it fills "Devic" itself
    // with one value for each screen.
    EXPECT_EQ(fire("Set+Dis+Dev+Fil"), 0);
    std::int32_t n = 0, len = 0, st = 0;
    XSGNVL("Devic", n, len, st);
    EXPECT_EQ(n, 2);
    fake_.screens.clear();
    // One device too many makes the whole request fail with 1; after pop_back the remaining 50 fit
    // exactly and are all listed.
    for (int i = 0; i < 51; ++i) fake_.screens.emplace_back("DEV" + std::to_string(i), i + 1);
    EXPECT_EQ(fire("Set+Dis+Dev+Fil"), 1);
    fake_.screens.pop_back();
    EXPECT_EQ(fire("Set+Dis+Dev+Fil"), 0);
    XSGNVL("Devic", n, len, st);
    EXPECT_EQ(n, 50);
}

TEST_F(SetCommand, DrawingAndPlotCodes) {
    put("Char", "Hardware");
    put("Font", "Roman Bold");
    toggle("Frame", true);
    toggle("Grid", false);
    EXPECT_EQ(fire("Set+Dra+Acc"), 0);
    // Choices are stored as codes rather than texts: "Hardware" is 0 and "Roman Bold" is 4. The
    // font size stays at 2.0 because this dialog has no size fields.
    EXPECT_EQ(get_int("DRAW CHARACT"), 0);
    EXPECT_EQ(get_int("DRAW FONT"), 4);
    EXPECT_EQ(get_int("DRAW FRAME"), 1);
    EXPECT_EQ(get_int("DRAW GRID"), 0);
    float mm = 0;
    HXGERC("DRAW FONT MM", mm);
    EXPECT_EQ(mm, 2.0F);
    // A dialog with the size fields: Relative takes only the relative size.
    put("Size", "Relative");
    std::int32_t rst = 0;
    // 9.0 must be ignored and 1.5 taken. Both floats are exact in binary, so the equality checks
    // below need no tolerance.
    XSPREA("Smm", 9.0F, rst);
    XSPREA("Sfa", 1.5F, rst);
    EXPECT_EQ(fire("Set+Dra+Acc"), 0);
    float fa = 0;
    HXGERC("DRAW FONT MM", mm);
    HXGERC("DRAW FONT FA", fa);
    EXPECT_EQ(mm, 2.0F);
    EXPECT_EQ(fa, 1.5F);

    clear_dialog();
    toggle("Colour", true);
    put("Page", "A4");
    put("Form", "hpgl");
    put("Prfx", "plots");
    put("Name", "p1");
    EXPECT_EQ(fire("Set+Plo+Acc"), 0);
    EXPECT_EQ(get_int("PLOT PAGE-SI"), 4);
    EXPECT_EQ(get_int("PLOT COLOUR"), 1);
    // "hpgl" is looked up without regard to case and becomes device number 14; the update further
    // down turns the number back into the listed spelling "HPGL".
    EXPECT_EQ(get_int("PLOT DEVICE"), 14);
    EXPECT_EQ(fake_.current_plot, 14);
    EXPECT_EQ(get_text("FIL PLO NAME"), "p1");
    put("Form", "");
    EXPECT_EQ(fire("Set+Plo+Upd"), 0);
    EXPECT_EQ(text("Form"), "HPGL");
}

// Line and marker types are arrays with one entry for each graph line, while the dialog shows one
// line at a time. The accept writes only the entry of the line number in the dialog and remembers
// that number for the next update.
TEST_F(SetCommand, LineOptionsStorePerLineAndRememberTheLastChoice) {
    put("LLiNo", 20);
    put("LType", "Dash Dot");
    put("MLiNo", 3);
    put("MType", "Star");
    toggle("Marker", true);
    put_double("MSiz", 3.5);
    EXPECT_EQ(fire("Set+Gra+LOp+Acc"), 0);
    EXPECT_EQ(int_array("GRA LIN L-TY")[19], 5);
    EXPECT_EQ(int_array("GRA LIN L-TY")[0], -1);
    EXPECT_EQ(int_array("GRA LIN M-TY")[2], 8);
    float r = 0;
    HXGERC("GRA LIN M-SI", r);
    EXPECT_EQ(r, 3.5F);
    put("MType", "Cross");
    EXPECT_EQ(fire("Set+Gra+LOp+Acc"), 0);
    EXPECT_EQ(int_array("GRA LIN M-TY")[2], 4);
    put("MType", "Default");
    EXPECT_EQ(fire("Set+Gra+LOp+Acc"), 0);
    EXPECT_EQ(int_array("GRA LIN M-TY")[2], -1);
    clear_dialog();
    for (std::string_view id : {"LLiNo", "MLiNo"}) put(id, 0);
    for (std::string_view id : {"LType", "MType"}) put(id, "");
    EXPECT_EQ(fire("Set+Gra+LOp+Upd"), 0);
    // The line numbers come from the SET command's own state, which clear_dialog leaves alone; the
    // types are then read from the array entries of those lines, 20 and 3.
    EXPECT_EQ(integer("LLiNo"), 20);
    EXPECT_EQ(text("LType"), "Dash Dot");
    EXPECT_EQ(integer("MLiNo"), 3);
    EXPECT_EQ(text("MType"), "Default");
    // Line numbers outside 1..20 are refused and leave the arrays alone.
    clear_dialog();
    put("LLiNo", 21);
    put("LType", "Solid");
    EXPECT_EQ(fire("Set+Gra+LOp+Acc"), 1);
    EXPECT_TRUE(shown("Graph line number must be from 1 to 20"));
    // The refused 21 must not be remembered either, or the next update would look up an entry
    // beyond the arrays' 20.
    EXPECT_EQ(set_command_state().line_type_line, 20);
    // Without a marker size field both size settings stay.
    clear_dialog();
    toggle("Marker", false);
    EXPECT_EQ(fire("Set+Gra+LOp+Acc"), 0);
    HXGERC("GRA LIN M-SI", r);
    EXPECT_EQ(r, 3.5F);
    EXPECT_EQ(get_int("GRA LIN MARK"), 0);
}

// A dependent field counts only when the choice that governs it asks for it: limits need "Fixed",
// a title needs "Specified", and a segment name needs "Segment Name". Otherwise the field's value
// is passed over without an error.
TEST_F(SetCommand, AxisPieAndHistogramTakeDependentFieldsOnlyWhenChosen) {
    put("Limit", "Free");
    put_double("Ymin", -5.0);
    put_double("Ymax", 5.0);
    put("TitTyp", "Default");
    put("Title", "Stress");
    put("Spac", "Logarithmic");
    put("Format", "Exponential");
    EXPECT_EQ(fire("Set+Gra+Yax+Acc"), 0);
    double d = 0;
    HXGEDC("GRA Y MIN", d);
    EXPECT_EQ(d, 0.0);
    EXPECT_EQ(get_text("GRA Y TITLE"), "");
    EXPECT_EQ(get_int("GRA Y LOGLIN"), 2);
    EXPECT_EQ(get_int("GRA Y DEC-FO"), 3);
    EXPECT_EQ(get_int("GRA Y FIX/FR"), 0);
    // The other fields are still in the buffer from the first accept, so changing these two
    // choices alone brings in the limits -5 and 5 and the title.
    put("Limit", "Fixed");
    put("TitTyp", "Specified");
    EXPECT_EQ(fire("Set+Gra+Yax+Acc"), 0);
    HXGEDC("GRA Y MAX", d);
    float r = 0;
    HXGERC("GRA Y MIN", r);
    EXPECT_EQ(d, 5.0);
    EXPECT_EQ(r, -5.0F);
    EXPECT_EQ(get_text("GRA Y TITLE"), "Stress");
    EXPECT_EQ(get_int("GRA Y TITLE"), 2);
    // The X axis keeps its own settings.
    HXGEDC("GRA X MAX", d);
    EXPECT_EQ(d, 1.0);
    clear_dialog();
    put("Limit", "");
    put_double("Ymin", 0);
    put("Format", "");
    // Only three of the axis fields exist now; the update skips the missing ones and still returns
    // 0.
    EXPECT_EQ(fire("Set+Gra+Yax+Upd"), 0);
    EXPECT_EQ(text("Limit"), "Fixed");
    EXPECT_EQ(text("Format"), "Exponential");

    clear_dialog();
    put("Expl", "Off");
    put("SegNam", "Wave");
    put("Fill", "Hatched");
    EXPECT_EQ(fire("Set+Gra+Pie+Acc"), 0);
    EXPECT_EQ(get_text("GRA PIE SEGM"), "");
    EXPECT_EQ(get_int("GRA PIE FILL"), 1);
    put("Expl", "Segment Name");
    EXPECT_EQ(fire("Set+Gra+Pie+Acc"), 0);
    EXPECT_EQ(get_text("GRA PIE SEGM"), "Wave");
    EXPECT_EQ(get_int("GRA PIE EXPL"), 2);

    clear_dialog();
    put("Col", 12);
    put("Fill", "Hollow");
    EXPECT_EQ(fire("Set+Gra+His+Acc"), 0);
    EXPECT_EQ(get_int("GRA HIS FILL"), -1);
    EXPECT_EQ(get_int("GRA HIS COLU"), 12);
}

// The transfer routines on their own.
TEST_F(SetCommand, TransfersBetweenFieldsAndSettings) {
    std::int32_t st = 0, v = 0;
    toggle("T", true);
    HXFRLC("T", "DRAW FRAME", v, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(get_int("DRAW FRAME"), 1);
    toggle("T", false);
    HXFRLC("T", "DRAW FRAME", v, st);
    EXPECT_EQ(get_int("DRAW FRAME"), 0);
    // A logical setting counts as on only when it is 1, so 2 must turn the field off. The field is
    // set to on first, so the 0 read back has to come from HXTOLC.
    HXCHIC("DRAW FRAME", 2);
    toggle("T", true);
    HXTOLC("T", "DRAW FRAME", st);
    std::int32_t on = 0;
    XSGLOG("T", on, st);
    EXPECT_EQ(on, 0);
    // Three alternatives with shift 1.
    const std::array<std::string_view, 3> abc = {"A", "B", "C"};
    // The position in the list is the setting plus the shift: 0 + 1 picks "A", and choosing "C" at
    // position 3 stores 3 - 1 = 2.
    HXCHIC("DRAW FONT", 0);
    put("O", "");
    HXPALT("O", "DRAW FONT", 1, 3, abc, st);
    EXPECT_EQ(text("O"), "A");
    put("O", "C");
    std::int32_t pos = 0;
    HXFRAL("O", "DRAW FONT", 1, 3, abc, pos, st);
    EXPECT_EQ(pos, 3);
    EXPECT_EQ(get_int("DRAW FONT"), 2);
    // 3 + 1 = 4 lies past the three alternatives, so the routine returns 3 and reports the index
    // together with the list.
    HXCHIC("DRAW FONT", 3);
    HXPALT("O", "DRAW FONT", 1, 3, abc, st);
    EXPECT_EQ(st, 3);
    EXPECT_TRUE(shown("Alternative index out of range in HXPALT"));
    EXPECT_TRUE(shown("IALT: 4"));
    EXPECT_TRUE(shown("     C"));
    // A field the dialog lacks changes nothing.
    HXCHIC("DRAW GRID", 1);
    HXFRIC("Missing", "DRAW GRID", v, st);
    EXPECT_EQ(st, -1);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(get_int("DRAW GRID"), 1);
    // Writing to a missing field returns -1 and doesn't create it, which is why the tests above
    // put their fields before an update.
    HXTOIC("Missing", "DRAW GRID", st);
    EXPECT_EQ(st, -1);
    EXPECT_EQ(XSTSTF("IDENT", "Missing"), 0);
    // A field of another type is a toolkit failure.
    put("Wrong", "text");
    HXFRIC("Wrong", "DRAW GRID", v, st);
    // A wrong type gives 2 where a missing field gives -1, so a caller can skip the missing field
    // and stop at the wrong one, as the print accept does.
    EXPECT_EQ(st, 2);
}

}  // namespace

namespace {

// A plain TEST, because the fixture would open a database. The kernel's common state is cleared by
// hand, so nothing an earlier test left open in the same process counts as an open database.
TEST(SetCommandWithoutDatabase, IsRefusedWithAMessage) {
    // Before the initiate step has opened a model database (or after it was closed)
    // SET is refused with a message, not a fatal kernel error.
    storage::rq_common() = storage::RqCommon{};
    toolkit::reset_toolkit();
    std::vector<services_test::Shown> shown;
    std::vector<std::string> pending;
    services::reset_message_module();
    TALVUN(0, 5, 2);
    services_test::bind_message_capture(shown, pending);
    // An update and two accepts from different groups are tried, showing that the refusal doesn't
    // depend on which action is fired.
    for (const char* action : {"Set+Upd", "Set+Tit+Acc", "Set+Pri+Acc"}) {
        std::int32_t status = 0;
        HXCSET(action, status);
        EXPECT_EQ(status, 1) << action;
    }
    const auto lines = services_test::captured_lines(shown, pending);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("No model database is open"), std::string::npos) << lines.front();
    // The capture writes into the local vectors above, so it is unbound before they go out of
    // scope.
    services::unbind_message_bridge();
}

}  // namespace
