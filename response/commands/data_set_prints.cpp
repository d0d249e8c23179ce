// response/commands/data_set_prints.cpp
//
// RSPSUP, RSPOVW and RSPSPP.
#include "response/commands/data_set_prints.hpp"

#include <array>
#include <string>
#include <vector>

#include "response/commands/print_table.hpp"
#include "response/directories/data_sets.hpp"
#include "response/directories/directory_bracket.hpp"
#include "response/stores/result_stores.hpp"
#include "response/stores/store_support.hpp"
#include "services/print/print_headings.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"
#include "storage/settings/settings_access.hpp"

namespace {

using services::trim_trailing;

// The records of the table of the key field in key order.
std::vector<std::int32_t> key_order(std::string_view key_field) {
    // Resolves the name of the key field to a table and field number, then asks the index for its
    // first, second and later entries up to the table's record count. An unknown field name gives
    // an empty list, so the callers print no rows for it and report no error.
    std::int32_t table = 0, field = 0, kind = 0, status = 0;
    RQFNAM(key_field, table, field, kind, status);
    std::vector<std::int32_t> out;
    if (status != 0) return out;
    std::int32_t count = 0;
    RQNREC(table, count);
    for (std::int32_t i = 1; i <= count; ++i) {
        // The address is reset before every lookup, so an index position that yields no record
        // cannot repeat the one found just before it.
        std::int32_t record = JNOADR;
        RQADIX(table, field, JNONE, i, record);
        if (record > 0) out.push_back(record);
    }
    return out;
}

// A text field of a record of the field's table (blank-padded to length).
std::string text_of(std::string_view field_name, std::int32_t record, std::int32_t length) {
    // The buffer is filled with blanks before the name is resolved, so an unknown field still
    // gives a string of the full length. Callers rely on that length: RSPOVW takes characters 4 to
    // 8 of an 8-character name without testing its size.
    std::int32_t table = 0, field = 0, kind = 0, status = 0;
    RQFNAM(field_name, table, field, kind, status);
    std::string v(static_cast<std::size_t>(length), ' ');
    if (status != 0) return v;
    // The length goes in through a variable of its own, because the call takes it by reference;
    // the caller's length stays as it was.
    std::int32_t n = length;
    RQXC1(JGET, table, record, field, v, n);
    return v;
}

// The first line of a text-lines field (JCAFF, lines of 72 characters).
std::string first_line(std::string_view field_name, std::int32_t record, std::int32_t lines) {
    std::int32_t table = 0, field = 0, kind = 0, status = 0;
    RQFNAM(field_name, table, field, kind, status);
    // Room is made for every line asked for although only the first is returned, since the read is
    // told to transfer that many: with 3 lines the buffer holds 216 characters and the first 72 go
    // back. The result is 72 characters in every case, blank when the field name is unknown.
    std::string v(static_cast<std::size_t>(lines) * 72, ' ');
    if (status != 0) return std::string(72, ' ');
    std::int32_t nval = lines, ncent = 72;
    RQXCA1(JGET, table, record, field, storage::TextArray{v, 72}, lines, nval, ncent);
    return v.substr(0, 72);
}

// The lines of a text-lines field up to its first empty line.
std::vector<std::string> lines_up_to_empty(std::string_view field_name, std::int32_t record, std::int32_t lines) {
    // Reads the whole field in one transfer and then cuts it into pieces of 72 characters, so line
    // k starts at character 72 * k. The lines come back with their trailing blanks; the callers
    // trim them.
    std::int32_t table = 0, field = 0, kind = 0, status = 0;
    RQFNAM(field_name, table, field, kind, status);
    std::vector<std::string> out;
    if (status != 0) return out;
    std::string v(static_cast<std::size_t>(lines) * 72, ' ');
    std::int32_t nval = lines, ncent = 72;
    RQXCA1(JGET, table, record, field, storage::TextArray{v, 72}, lines, nval, ncent);
    for (std::int32_t k = 0; k < std::min(nval, lines); ++k) {
        const std::string l = v.substr(static_cast<std::size_t>(k) * 72, 72);
        if (trim_trailing(l).empty()) break;
        out.push_back(l);
    }
    return out;
}

// Number of records of the key field's table whose type begins with the type (all
// when blank).
std::int32_t count_of(std::string_view key_field, std::string_view type) {
    // The count covers the current directory only, so RSPOVW must switch directory before it asks
    // for kinds kept in the root.
    std::int32_t count = 0;
    RSNTYP(key_field, type, count);
    return count;
}

// The type field of a key field: its first four characters followed by "TYP".
bool type_matches(std::string_view key_field, std::int32_t record, std::string_view type) {
    // Does for one record what count_of does for a table: "TRC.NAM" leads to the field "TRC.TYP",
    // and its first characters are compared with the wanted type. "RES-VAR" thus compares 7
    // characters, while "DRIFT-FORCE" does not match a stored "MEAN-DRIFT-FORCE", because the
    // comparison starts at the first character.
    const std::string_view wanted = trim_trailing(type);
    // A blank type accepts every record before a type field is looked up, which lets tables listed
    // without a type pass through here.
    if (wanted.empty()) return true;
    const std::string stored = text_of(std::string(key_field.substr(0, 4)) + "TYP", record, 16);
    return std::string_view(stored).substr(0, wanted.size()) == wanted;
}

// Module state of the phased print of specific points.
struct SpecificPointPrint {
    // The number of the table opened by phase 1 of RSPSPP, needed by each phase 2 call to attach
    // to it again; 0 when no table is open.
    std::int32_t table = 0;
};
// One instance serves the whole program, so only one print of specific points can be under way at
// a time.
SpecificPointPrint& point_print() {
    static SpecificPointPrint p;
    return p;
}

}  // namespace

void RSPSUP(std::string_view KIND, std::int32_t& STATUS) {
    STATUS = 0;
    // Only the first three characters count, and whatever is not "Dat" is printed as super
    // elements.
    const bool data_sets = KIND.substr(0, std::min<std::size_t>(KIND.size(), 3)) == "Dat";
    response::DirectoryBracket bracket;
    // The SUP records are read in directory 1, the root. The bracket remembers the caller's
    // directory, which the second half of this function needs again.
    if (bracket.switch_to(1) != 0) {
        STATUS = 1;
        return;
    }
    std::vector<response::PrintColumn> columns = {
        {"Name", data_sets ? "Name of the data set / body" : "Name of the super element", "A", 16, 0}};
    // The two extra columns move the text: it is column 2 for data sets and column 4 for super
    // elements. The row loop below counts its columns in the same way, so a column added here must
    // be added there too.
    if (!data_sets) {
        columns.push_back({"Type", "Super element type", "I", 8, 0});
        columns.push_back({"Index", "Super element index", "I", 8, 0});
    }
    columns.push_back({"Text", data_sets ? "Text for the data set / body" : "Text for the super element", "A", 50, 0});
    response::PrintTable table("POINTS", data_sets ? "Data sets" : "Super elements", columns);
    if (!table.open()) {
        STATUS = 1;
        return;
    }
    // A false answer from the table means that the output has stopped. The function then ends
    // quietly with STATUS still 0; only a table, directory or field that cannot be opened gives 1.
    if (!table.line(" ") || !table.headings()) return;
    const std::vector<std::int32_t> records = key_order("SUP.NAM");
    const std::string_view blank[1] = {" "};
    MAIHDG(blank, 1, false);
    SUBHDG(blank, 1, false);
    TABHDG(blank, 1);
    // The position in this list is the number used with field(): 1 is the type and 2 the index. A
    // new name belongs at the end, or the reads below take the wrong field.
    storage::FieldHandles sup{"SUP.NAM", "SUP.TYP", "SUP.IDX", "SUP.TXT"};
    if (!sup.ensure()) {
        STATUS = 1;
        return;
    }
    for (const std::int32_t record : records) {
        // A record address that is not valid in the table is passed over without printing a row.
        if (!RQVADR(record, sup.table())) continue;
        table.text(1, text_of("SUP.NAM", record, 16));
        // Column 1 is the name; the counter moves past type and index when they are printed, so
        // the text lands in column 2 or 4.
        std::int32_t column = 2;
        if (!data_sets) {
            std::int32_t typ = 0, idx = 0;
            RQXI1(JGET, sup.table(), record, sup.field(1), typ);
            RQXI1(JGET, sup.table(), record, sup.field(2), idx);
            table.integer(column++, typ);
            table.integer(column++, idx);
        }
        table.cut(column, trim_trailing(text_of("SUP.TXT", record, 72)));
        if (!table.row()) return;
    }
    // The caller's directory must be back before the part below. With the root still current,
    // RSGDIR would answer 1 and the description of the body would never be printed.
    if (bracket.restore() != 0) {
        STATUS = 1;
        return;
    }
    std::array<char, 80> body{};
    body.fill(' ');
    // The name view points into this buffer and is used again for the search in the body table, so
    // the buffer has to live to the end of the function.
    HXGETC("BODY NAME", body);
    const std::string_view name = trim_trailing(std::string_view(body.data(), body.size()));
    if (!table.line(" ")) return;
    if (!table.line(std::string(data_sets ? "Current data set is : " : "Current super element is : ") +
                    std::string(name)))
        return;
    std::int32_t current = 0;
    RSGDIR(current);
    // The description and dates follow only for data sets, and only when the caller stands in a
    // directory other than the root.
    if (!data_sets || current == 1) return;
    storage::FieldHandles bod{"BOD.NAM"};
    if (!bod.ensure()) return;
    // A body that is not found ends the print normally, with the name line as its last output.
    const std::int32_t record = response::find_by_name(bod.table(), bod.field(0), name, 16);
    if (record == 0) return;
    if (!table.line(" ")) return;
    for (const std::string& l : lines_up_to_empty("BOD.TEX", record, 10))
        if (!table.line(trim_trailing(l))) return;
    if (!table.line(" ") || !table.line(" ")) return;
    for (const std::string& l : lines_up_to_empty("BOD.DAT", record, 10))
        if (!table.line(trim_trailing(l))) return;
}

void RSPOVW(std::string_view KIND, std::int32_t& STATUS) {
    STATUS = 0;
    // The code is compared with upper and lower case as given: "WSt" is wave statistics and "WSF"
    // wave spreading, while "WST" matches nothing.
    const std::string_view kind = KIND.substr(0, std::min<std::size_t>(KIND.size(), 3));
    response::DirectoryBracket bracket;
    if (kind == "All") {
        struct Row {
            std::string_view text, field, type;
        };
        // The order of the rows matters as well as their text, because the loop below changes
        // directory at fixed row numbers. FUN.NAM is counted on both sides: wave spectra in the
        // root, response spectra in the caller's directory. The row without text leaves an empty
        // line in the table.
        static constexpr Row kRows[] = {
            {"Wave Exciting Forces Read From File     =", "TRC.NAM", "EXCITATION-FORCE"},
            {"Rigid Body Motions Read From File       =", "TRC.NAM", "RIGID-MOTION"},
            {"Horisontal Drift Forces Read From File  =", "TRC.NAM", "DRIFT-FORCE"},
            {"Drift Forces Read From File  =", "TRC.NAM", "MEAN-DRIFT-FORCE"},
            {"Sectional Forces Read From File         =", "TRC.NAM", "SECTIONAL-FORCE"},
            {"General Responses Read From File        =", "TRC.NAM", "GENERAL-RESPONSE"},
            {"Sea Surface Elevations Read From File   =", "TRC.NAM", "SEA-SURFACE-ELEV"},
            {"Second Order Responses Read From File   =", "2TC.NAM", ""},
            {"", "", ""},
            {"First Order Response Variables Created  =", "TRC.NAM", "RES-VAR"},
            {"Wave Spreading Functions Created        =", "FUN.NAM", "WAV-SPR"},
            {"Wave Spectra Created                    =", "FUN.NAM", "WAV-SPC"},
            {"Specific Points Created                 =", "SPP.NAM", ""},
            {"Wave Statistics Created                 =", "WST.NAM", ""},
            {"Response Spectra Created                =", "FUN.NAM", "RES-SPC-AUTO"},
            {"Response Cross Spectra Created          =", "FUN.NAM", "RES-SPC-CROSS"},
            {"Short Term Responses Calculated         =", "FUN.NAM", "SHO-TRM-RES"},
            {"Long Term Responses Calculated          =", "LTC.NAM", ""},
            {"Workability Analysis Calculated         =", "WAC.NAM", ""},
            {"Panel Pressures Read From File          =", "TRC.NAM", "PANEL-PRESSURE"},
            {"Relative Motions Read From File          =", "TRC.NAM", "RELATIVE-MOTION"},
        };
        response::PrintTable table("GLOBOV", "Global overview",
                                   {{"Description", "Type of variable or results", "A", 41, 0},
                                    {"Number", "Number of variables", "I", 6, 0}});
        if (!table.open()) {
            STATUS = 1;
            return;
        }
        if (!table.line(" ") || !table.line(" ")) return;
        for (std::size_t r = 0; r < std::size(kRows); ++r) {
            // Rows 10 to 13, from the spreading functions to the wave statistics, are counted in
            // the root. Row numbers start at 0 and include the empty row 8, so a row put in or
            // taken out before row 14 means changing these two numbers.
            if (r == 10 && bracket.switch_to(1) != 0) {
                STATUS = 1;
                return;
            }
            // From row 14 on the counts belong to the caller's directory again; without this
            // switch the response spectra would be counted in the root.
            if (r == 14 && bracket.switch_to(bracket.saved()) != 0) {
                STATUS = 1;
                return;
            }
            const Row& row = kRows[r];
            if (!row.text.empty()) {
                table.text(1, row.text);
                table.integer(2, count_of(row.field, row.type));
            }
            if (!table.row()) return;
        }
        return;
    }
    struct Group {
        std::string_view field, type;
    };
    // The root flag tells that the records of this kind are read in directory 1; the others are
    // read where the caller stands.
    struct Kind {
        std::string_view code, title;
        std::vector<Group> groups;
        bool root;
    };
    // For response variables the order of the groups is the order of the print: all records of one
    // type in key order, then the next type. The same key list is walked once for each type.
    static const Kind kKinds[] = {
        {"LTR", "Overview of Long Term Responses", {{"LTC.NAM", ""}}, false},
        {"Mat", "Overview of Matrices", {{"MAC.NAM", ""}}, false},
        {"RCS", "Overview of Response Co Spectra", {{"FUN.NAM", "RES-SPC-CROSS"}}, false},
        {"RSp", "Overview of Response Spectra", {{"FUN.NAM", "RES-SPC-AUTO"}}, false},
        {"STR", "Overview of Short Term Responses", {{"FUN.NAM", "SHO-TRM-RES"}}, false},
        {"RVa",
         "Overview of Response Variables",
         {{"TRC.NAM", "EXCITATION-FORCE"},
          {"TRC.NAM", "RIGID-MOTION"},
          {"TRC.NAM", "DRIFT-FORCE"},
          {"TRC.NAM", "MEAN-DRIFT-FORCE"},
          {"TRC.NAM", "SECTIONAL-FORCE"},
          {"TRC.NAM", "GENERAL-RESPONSE"},
          {"TRC.NAM", "SEA-SURFACE-ELEV"},
          {"TRC.NAM", "RES-VAR"},
          {"2TC.NAM", ""},
          {"TRC.NAM", "PANEL-PRESSURE"},
          {"TRC.NAM", "RELATIVE-MOTION"}},
         false},
        {"SPP", "Overview of Specific Points", {{"SPP.NAM", ""}}, true},
        {"WSP", "Overview of Wave Spectra", {{"FUN.NAM", "WAV-SPC"}}, true},
        {"WSF", "Overview of Wave Spreading Functions", {{"FUN.NAM", "WAV-SPR"}}, true},
        {"WSt", "Overview of Wave Statistics Models", {{"WST.NAM", ""}}, true},
        {"Wor", "Overview of Workability Analysis", {{"WAC.NAM", ""}}, false},
    };
    const Kind* chosen = nullptr;
    for (const Kind& k : kKinds)
        if (k.code == kind) chosen = &k;
    // An unknown kind leaves before a table is opened, so nothing is printed and STATUS stays 0.
    if (chosen == nullptr) return;
    if (chosen->root && bracket.switch_to(1) != 0) {
        STATUS = 1;
        return;
    }
    response::PrintTable table("NAMEOV", chosen->title,
                               {{"Name", "Variable name", "A", 8, 0}, {"Description", "Variable description", "A", 50, 0}});
    if (!table.open()) {
        STATUS = 1;
        return;
    }
    if (!table.line(" ") || !table.line(" ")) return;
    // For these three kinds the first three characters of the stored name are left out and the
    // next five printed: a name "ABC12345" appears as "12345".
    const bool numbered = kind == "RCS" || kind == "RSp" || kind == "STR";
    for (const Group& g : chosen->groups) {
        const std::string_view t = g.field.substr(0, 3);
        // These tables keep their description as a single text of 72 characters, the others as
        // text lines. The two forms need different read calls, so a new kind must be placed on the
        // right side here.
        const bool one_line = t == "SPP" || t == "WAC" || t == "WST";
        const std::string text_field = std::string(g.field.substr(0, 4)) + "TXT";
        bool printed = false;
        for (const std::int32_t record : key_order(g.field)) {
            if (!type_matches(g.field, record, g.type)) continue;
            const std::string name = text_of(g.field, record, 8);
            table.text(1, numbered ? name.substr(3, 5) : name);
            const std::string description = one_line ? text_of(text_field, record, 72) : first_line(text_field, record, 3);
            // A blank description leaves column 2 unset; a longer one is limited to its first 50
            // characters, the width of the column.
            if (!trim_trailing(description).empty()) table.cut(2, trim_trailing(description.substr(0, 50)));
            if (!table.row()) return;
            printed = true;
        }
        // The blank line separates groups, and a group without rows gets none, so empty types
        // leave no gap.
        if (printed && !table.line(" ")) return;
    }
}

void RSPSPP(std::int32_t PHASE, std::string_view NAME, std::int32_t& STATUS) {
    STATUS = 0;
    SpecificPointPrint& p = point_print();
    if (PHASE == 1) {
        // The width of the description follows the print orientation: 30 characters when the
        // setting is 2, otherwise 70. The value 1 set here stands until the setting is read.
        std::int32_t orient = 1;
        HXGEIC("PRINT ORIENT", orient);
        response::PrintTable table("POINTS", "Specific Points",
                                   {{"Name", "Name of the specific point", "A", 8, 0},
                                    {"X-coord", "X-coordinate of the point", "E", 10, 3},
                                    {"Y-coord", "Y-coordinate of the point", "E", 10, 3},
                                    {"Z-coord", "Z-coordinate of the point", "E", 10, 3},
                                    {"Description", "Description of the specific point", "A", orient == 2 ? 30 : 70, 0}});
        if (!table.open()) {
            STATUS = -1;
            return;
        }
        // The table has to outlast this call, since its object is local to phase 1 while the rows
        // come from later calls. Its number is stored for them.
        table.keep();
        p.table = table.number();
        if (!table.line(" ") || !table.line(" ")) STATUS = -1;
        return;
    }
    if (PHASE == 2) {
        // Attaches to the table kept by phase 1 instead of opening a new one, so phase 1 must have
        // run. Each call prints one row.
        response::PrintTable table("POINTS", p.table);
        response::DirectoryBracket bracket;
        if (bracket.switch_to(1) != 0) {
            STATUS = -1;
            return;
        }
        std::array<char, 72> text{};
        std::array<float, 3> xyz{};
        RSSPPF(NAME, text, xyz, STATUS);
        // The status of the fetch goes back unchanged, which lets the caller tell an unknown point
        // from a stopped print, which gives -1. No row is written.
        if (STATUS != 0) return;
        table.text(1, NAME.substr(0, std::min<std::size_t>(NAME.size(), 8)));
        // The coordinates X, Y and Z, k = 0 to 2, go to columns 2 to 4.
        for (std::int32_t k = 0; k < 3; ++k) table.real(2 + k, xyz[static_cast<std::size_t>(k)]);
        table.cut(5, trim_trailing(std::string_view(text.data(), text.size())));
        if (!table.row()) STATUS = -1;
        return;
    }
    if (PHASE == 3) {
        // Ends what keep() began: the table is deleted by its name and the stored number is
        // cleared, ready for the next phase 1.
        response::delete_print_table("POINTS");
        p.table = 0;
        return;
    }
    STATUS = -1;
}
