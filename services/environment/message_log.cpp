// services/environment/message_log.cpp
//
// The message log file and the input file of a run, the banner with its block
// letters, and the close of the standard units at the end of a run.
#include "services/environment/message_log.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/recio/record_io.hpp"
#include "services/environment/block_letters.hpp"
#include "services/environment/environment_store.hpp"
#include "services/environment/file_helpers.hpp"
#include "services/environment/system_services.hpp"
#include "services/messages/fatal_stops.hpp"
#include "services/messages/message_bridge.hpp"
#include "services/utility/text_trim.hpp"
#include "services/utility/utility_module.hpp"

namespace {

// Opens and closes a run's log and input files and writes its banner. The file names come from the
// environment store, so OUTNAME and INPNAME count only when put there before OUTOPN and INPOPN
// run. A failed open ends the run in open_failed and is not returned to the caller. BANNER
// collects user, account and system texts, lays them out in a BannerPage in memory, with BLKLTR
// drawing the program name on the wide page, and then sends the filled lines to the unit or the
// message queue. ENDINP closes the standard units.
constexpr std::int32_t kErrorBox = 102;
constexpr std::size_t kBannerLines = 70;
constexpr std::size_t kBannerColumns = 131;
constexpr std::size_t kWideWidth = 131;
constexpr std::size_t kNarrowWidth = 79;

std::string_view trimmed(std::string_view text) { return services::trim_trailing(text); }

// Reports a failed open of the log or input file and ends the run with exit
// status 1: the file name in an error box, then (interactive runs) the I/O
// error text in a second one.
[[noreturn]] void open_failed(std::string_view file, std::int32_t status) {
    std::string text = "Error opening ";
    text += trimmed(file);
    UxMessageBox(kErrorBox, text, static_cast<std::int32_t>(text.size()));
    std::array<char, 72> reason{};
    FIOERR(status, reason);
    const std::string_view why = trimmed(services::view_of(reason));
    if (!RUNMOD()) UxMessageBox(kErrorBox, why, static_cast<std::int32_t>(why.size()));
    STOPRG(1);
}

// The banner page: up to 70 lines of 131 columns, filled from the top.
class BannerPage {
public:
    // Each line is 131 blanks from the start and put replaces characters without changing that
    // length, so text can go to a column before anything stands to its left.
    BannerPage() : lines_(kBannerLines, std::string(kBannerColumns, ' ')) {}

    // Writes text at the 0-based column of the 0-based line (cut at the page's edge).
    void put(std::size_t line, std::size_t column, std::string_view text) {
        // Text for a line after the 70th is dropped, which lets BANNER count its row upward
        // without checking it against the page.
        if (line >= lines_.size() || column >= kBannerColumns) return;
        const std::size_t n = std::min(text.size(), kBannerColumns - column);
        lines_[line].replace(column, n, text.substr(0, n));
        // filled_ is one more than the highest line used, so blank lines skipped between two
        // blocks are counted and written too.
        filled_ = std::max(filled_, line + 1);
    }
    // Marks the line as used (a blank line inside the page).
    void touch(std::size_t line) {
        if (line < lines_.size()) filled_ = std::max(filled_, line + 1);
    }
    std::size_t filled() const { return filled_; }
    const std::string& line(std::size_t i) const { return lines_[i]; }

private:
    std::vector<std::string> lines_;
    std::size_t filled_ = 0;
};

// The text centred in width columns (cut when longer).
std::string centred(std::string_view text, std::size_t width) {
    // Adds blanks on the left only: "ABC" in 10 columns gets (10 - 3) / 2 = 3 blanks and is 6
    // characters long. The result is never longer than width, on which the frame in BANNER
    // depends.
    if (text.size() >= width) return std::string(text.substr(0, width));
    const std::size_t left = (width - text.size()) / 2;
    return std::string(left, ' ') + std::string(text);
}

// The family name "brexo" in its 10-row letters, the letters spacing apart.
std::vector<std::string> family_rows(std::size_t spacing) {
    // Builds the 10 rows side by side, letter after letter; the spacing goes in front of every
    // letter but the first, so no row begins with it.
    std::vector<std::string> rows(10);
    bool first = true;
    for (const auto& glyph : environment::family_glyphs()) {
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (!first) rows[r] += std::string(spacing, ' ');
            rows[r] += glyph.rows[r];
        }
        first = false;
    }
    return rows;
}

// The identification value texts of the banner, 25 characters each as SYSIDS gives them.
struct Identity {
    std::string installation, processor, os_text;
    std::int32_t identifier = 0;
    bool upper_case = false;
};

Identity system_identity() {
    std::array<char, 25> installation{}, processor{}, os_text{};
    Identity id;
    SYSIDS(installation, processor, os_text, id.identifier, id.upper_case);
    id.installation = trimmed(services::view_of(installation));
    id.processor = trimmed(services::view_of(processor));
    id.os_text = trimmed(services::view_of(os_text));
    return id;
}

std::string cpu_id_text(std::int32_t identifier) {
    // Ten places with leading zeros: 1234 gives "0000001234". The longest result, -2147483648, has
    // 11 characters and fits with its closing NUL.
    char text[16];
    std::snprintf(text, sizeof text, "%010d", static_cast<int>(identifier));
    return text;
}

// Part of the title: characters first..last (1-based, inclusive), trailing blanks dropped.
std::string title_part(std::string_view title, std::size_t first, std::size_t last) {
    // A title that ends before first has no such part, and the test keeps substr from throwing on
    // a start beyond the end. For the part 81 to 160, a title of 100 characters gives its
    // characters 81 to 100.
    if (title.size() < first) return {};
    return std::string(trimmed(title.substr(first - 1, last - first + 1)));
}

}  // namespace

// OUTNAME decides: blank opens name + ".MLG", "NOOPEN" leaves the unit alone, and another text is
// the file name itself. Both opens use "NEW", which keeps an earlier log of that name as ".bak".
void OUTOPN(std::string_view name, std::int32_t unit) {
    std::array<char, EnvironmentStore::kTextLength> outname{};
    ENVKEY("GET", "OUTNAME", outname);
    const std::string target(trimmed(services::view_of(outname)));
    std::int32_t status = 0;
    std::string file;
    if (target.empty()) {
        file = std::string(trimmed(name)) + ".MLG";
        FOPENF(unit, "", name, ".MLG", "NEW", status);
    } else if (target == "NOOPEN") {
        return;
    } else {
        platform::UnitInquiry inquiry;
        platform::inquire_file(target, inquiry);
        // A log already open under this name is left as it is; a second "NEW" open would be
        // refused as a duplicate and end the run.
        if (inquiry.opened) return;
        file = target;
        FOPENF(unit, "", target, "", "NEW", status);
    }
    if (status != 0) open_failed(file, status);
}

void INPOPN(std::string_view spare, std::int32_t unit) {
    (void)spare;
    std::array<char, 256> inpname{};
    ENVKEY("GET", "INPNAME", inpname);
    const std::string_view file = trimmed(services::view_of(inpname));
    // Without INPNAME nothing is opened and the unit stays as it was; this is not an error.
    if (file.empty()) return;
    std::int32_t status = 0;
    FOPENX(unit, "", file, "", "READ", "FORMATTED", status);
    if (status != 0) open_failed(file, status);
}

// The output unit is closed in every case, the input unit only when INPFILE holds a text. That key
// is separate from INPNAME, which INPOPN reads.
void ENDINP(std::string_view program_name) {
    (void)program_name;
    std::int32_t input = 0, output = 0;
    STDUNT(2, input, output);
    std::int32_t status = 0;
    FCLOSE(output, status);
    std::array<char, EnvironmentStore::kTextLength> inpfile{};
    ENVKEY("GET", "INPFILE", inpfile);
    if (services::trimmed_length(services::view_of(inpfile)) > 0) FCLOSE(input, status);
}

void UPCHR1(char& result, char character) {
    result = (character >= 'a' && character <= 'z') ? static_cast<char>(character - 'a' + 'A') : character;
}

// Asks UxAccountF once and keeps the answer, even an empty one, so later calls only copy it. Each
// word carries one character in its low byte, and the clamp keeps the returned length within the
// 80 words.
void ACCNAM(std::span<char> account) {
    static std::optional<std::string> kept;
    if (!kept) {
        std::array<std::int32_t, 80> words{};
        std::int32_t length = static_cast<std::int32_t>(words.size());
        UxAccountF(words, length);
        std::string text;
        for (std::int32_t i = 0; i < std::clamp<std::int32_t>(length, 0, 80); ++i) {
            text += static_cast<char>(words[static_cast<std::size_t>(i)] & 0xFF);
        }
        kept = text;
    }
    services::copy_padded(account, *kept);
}

void USRACC(std::span<char> user, std::span<char> account, bool& batch) {
    USRNAM(user);
    ACCNAM(account);
    batch = RUNMOD();
}

// Draws text as capitals with two blank columns between letters. used starts at -2 so that the
// first letter lands in column 0: two letters 7 wide take columns 0 to 6 and 9 to 15, and used
// ends at 16. When nothing is drawn, the last line turns -2 into 0.
void BLKLTR(std::string_view text, char mark, std::array<std::span<char>, 7> lines,
            std::int32_t& used, std::int32_t width) {
    std::size_t room = static_cast<std::size_t>(std::max(width, 0));
    for (auto& line : lines) {
        services::blank(line);
        // The shortest of the 7 lines limits the width, since a letter is written at the same
        // columns in each of them.
        room = std::min(room, line.size());
    }
    used = -2;
    for (const char c : trimmed(text)) {
        char upper = c;
        UPCHR1(upper, c);
        const auto* glyph = environment::find_glyph(upper);
        // A character without a glyph is left out and takes no room. One that does not fit ends
        // the text below, so no letter is drawn in part.
        if (glyph == nullptr) continue;
        const std::int32_t start = used + 2;  // 0-based column of the glyph
        const std::int32_t end = start + glyph->width;
        if (end > static_cast<std::int32_t>(room)) break;
        for (std::size_t r = 0; r < 7; ++r) {
            for (std::int32_t k = 0; k < glyph->width; ++k) {
                if (glyph->rows[r][static_cast<std::size_t>(k)] != ' ') {
                    lines[r][static_cast<std::size_t>(start + k)] = mark;
                }
            }
        }
        used = end;
    }
    used = std::max(used, 0);
}

void BANNER(std::int32_t unit, std::string_view program_name, std::string_view title,
            std::string_view program_id, std::string_view impl_update,
            std::string_view notes, std::string_view release_date, std::string_view style) {
    std::string form(trimmed(style));
    UPCASE(form);
    if (form == "NONE") return;

    std::array<char, 20> user_text{};
    std::array<char, 80> account_text{};
    bool batch = false;
    USRACC(user_text, account_text, batch);
    const std::string user(trimmed(services::view_of(user_text)));
    const std::string account(trimmed(services::view_of(account_text)));

    bool wide = false, page_start = false, small = false;
    // The empty branch matters: it keeps "SHORT" from reaching the batch test in the last one. A
    // style not listed here, a blank one included, becomes wide in a batch run and comes out like
    // "SHORT" in an interactive one.
    if (form == "SHORT") {
    } else if (form == "SHORT/SMALL") {
        small = true;
    } else if (form == "NARROW") {
        page_start = true;
    } else if (form == "NARROW/SMALL") {
        page_start = small = true;
    } else if (form == "LONG" || form == "WIDE" || batch) {
        wide = page_start = true;
    }
    const std::size_t width = wide ? kWideWidth : kNarrowWidth;
    const std::size_t gap = page_start ? 2 : 1;       // blank lines between blocks
    const std::size_t margin = page_start ? 1 : 0;    // column 1 carries the page change

    BannerPage page;
    std::size_t row = 0;
    if (page_start) {
        page.put(0, 0, "1");
        row = 1;
    }
    if (wide) row = 2;

    // Head block: family name, program name, first title part, framed by "*".
    std::vector<std::string> head;
    const std::string program(trimmed(program_name));
    if (wide) {
        head = family_rows(3);
        if (!program.empty()) {
            std::array<std::array<char, kBannerColumns>, 7> rows{};
            std::array<std::span<char>, 7> spans;
            for (std::size_t i = 0; i < 7; ++i) spans[i] = rows[i];
            std::int32_t used = 0;
            // 8 columns less than the page leave room for the frame: 123 columns of letters plus 6
            // give a box of 129, within the 130 beside the margin.
            BLKLTR(program, '*', spans, used, static_cast<std::int32_t>(width - 8));
            head.emplace_back();
            // All rows keep the block's width, so that centring keeps the letters aligned.
            for (const auto& r : rows) {
                head.emplace_back(services::view_of(r).substr(0, static_cast<std::size_t>(used)));
            }
        }
    } else if (small) {
        head.emplace_back("B  R  E  X  O");
    } else {
        head = family_rows(1);
    }
    if (!wide && !program.empty()) {
        std::string spaced;
        for (const char c : program) {
            spaced += c;
            spaced += ' ';
        }
        head.emplace_back();
        head.emplace_back(trimmed(spaced));
    }
    const std::string title1 = title_part(title, 1, 80);
    if (!title1.empty()) {
        head.emplace_back();
        head.push_back(title1);
    }
    std::size_t longest = 0;
    for (const auto& line : head) longest = std::max(longest, line.size());
    // The box is the longest line plus a star and 2 blanks on each side, limited to the page. On a
    // "NARROW" page a title of 80 characters asks for 86 and gets 78; inner is then 76, and
    // centred cuts the title to that.
    const std::size_t box = std::min(longest + 6, width - margin);
    const std::size_t inner = box - 2;
    const std::size_t left = margin + (width - margin - box) / 2;
    const std::string border(box, '*');
    const std::string empty_row = "*" + std::string(inner, ' ') + "*";
    page.put(row++, left, border);
    page.put(row++, left, empty_row);
    for (const auto& line : head) {
        std::string framed = empty_row;
        const std::string text = centred(line, inner);
        // centred returns at most inner characters, so the replacement leaves the closing star of
        // empty_row in place.
        framed.replace(1, text.size(), text);
        page.put(row++, left, framed);
    }
    page.put(row++, left, empty_row);
    page.put(row++, left, border);

    const std::string title2 = title_part(title, 81, 160);
    if (!title2.empty()) page.put(row++, margin, centred(title2, width - margin));
    row += gap;

    // Identification block, two columns side by side.
    const Identity id = system_identity();
    std::array<char, 11> date{};
    std::array<char, 8> time{};
    DATSTR(date);
    TIMSTR(time);
    std::vector<std::string> left_column = {
        "Program id   : " + std::string(trimmed(program_id)),
        "Release date : " + std::string(trimmed(release_date)),
        "Access time  : " + std::string(services::view_of(date)) + " " + std::string(services::view_of(time)),
    };
    if (!user.empty()) left_column.push_back("User id      : " + user);
    if (!account.empty()) left_column.push_back("Account      : " + account);
    const std::vector<std::string> right_column = {
        "Computer         : " + id.processor,
        "Impl. update     : " + std::string(trimmed(impl_update)),
        "Operating system : " + id.os_text,
        "CPU id           : " + cpu_id_text(id.identifier),
        "Installation     : " + id.installation,
    };
    // The right column starts 66 columns after the margin on a wide page and 36 on others. Left
    // texts are cut to 65 or 35 characters, which leaves at least one blank between the two.
    const std::size_t right = margin + (wide ? 66 : 36);
    const std::size_t block = std::max(left_column.size(), right_column.size());
    for (std::size_t i = 0; i < block; ++i, ++row) {
        page.touch(row);
        if (i < left_column.size()) page.put(row, margin, std::string_view(left_column[i]).substr(0, right - margin - 1));
        if (i < right_column.size()) page.put(row, right, right_column[i]);
    }

    const std::string_view note_text = trimmed(notes);
    if (!note_text.empty()) {
        row += gap;
        page.put(row++, margin, "Special notes for this program version :");
        // Notes are split every 50 characters without regard to words: 120 characters give lines
        // of 50, 50 and 20.
        for (std::size_t i = 0; i < note_text.size(); i += 50) {
            page.put(row++, margin, trimmed(note_text.substr(i, 50)));
        }
    }

    const std::string title3 = title_part(title, 161, 255);
    if (!title3.empty()) {
        row += gap;
        page.put(row++, margin, centred(title3, width - margin));
    }

    const auto addresses = services::installation_values("LOCAL-ADDRESSES");
    if (!addresses.empty()) row += gap;
    for (const auto& address : addresses) {
        page.put(row++, margin, trimmed(std::string_view(address).substr(0, std::min<std::size_t>(address.size(), 50))));
    }

    // Written line by line: trailing blanks dropped (one character at least), cut
    // to the width; queued as information when the unit is the standard output.
    std::int32_t input_unit = 0, output_unit = 0;
    STDUNT(2, input_unit, output_unit);
    const bool to_queue = unit == output_unit;
    for (std::size_t i = 0; i < page.filled(); ++i) {
        std::string line(trimmed(std::string_view(page.line(i)).substr(0, width)));
        if (line.empty()) line = " ";
        // Raises the finished line as a whole, so titles, notes and user texts are changed along
        // with the fixed labels.
        if (id.upper_case) UPCASE(line);
        if (to_queue) {
            UxMsgQueueF(0, line);
        } else {
            platform::write_line(unit, line);
        }
    }
    if (to_queue) UxMsgQueueF(1, " ");
}
