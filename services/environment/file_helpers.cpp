// services/environment/file_helpers.cpp
//
// Opening, closing, renaming and record transfer of the numeric code's files on
// record-I/O units, and the texts of the I/O error numbers. The record-I/O
// statuses are passed on unchanged; the error table below explains them.
#include "services/environment/file_helpers.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/edits/fortran_edits.hpp"
#include "platform/recio/record_io.hpp"
#include "platform/sys/system.hpp"
#include "services/utility/text_routines.hpp"
#include "services/utility/text_trim.hpp"

namespace {

// Turns a prefix, a name and an extension into one file name, opens that file on a unit and hands
// the outcome back as a number. FOPENX does the sequential opens: OPENSQ, FOPENF and FOPENO check
// or translate their status word and pass on to it, while FOPENS fills its own specification for
// direct access. On both paths "NEW" first asks refusal_before_backup and then has keep_backup
// move an existing file aside through FRENAM, and that order must stay. FOPENW moves records of
// direct-access units, and services::found_extension searches a folder without using units.
constexpr std::size_t kFileNameField = 255;
constexpr std::size_t kFormField = 20;
constexpr std::size_t kMaxRenameName = 255;

// The I/O error table: the number right-justified in 6 columns, ":" and the text.
constexpr std::string_view kIoErrorRows[] = {
    "    21:DUPLICATE FILE SPECIFICATIONS",
    "    22:INPUT RECORD TOO LONG",
    "    23:BACKSPACE ERROR",
    "    24:END-OF-FILE DURING READ",
    "    25:RECORD NUMBER OUTSIDE RANGE",
    "    26:OPEN OR DEFINE FILE REQUIRED",
    "    27:TOO MANY RECORDS IN I/O STATEMEMT",
    "    28:CLOSE ERROR",
    "    29:FILE NOT FOUND",
    "    30:OPEN FAILURE",
    "    31:MIXED FILE ACCESS MODE",
    "    32:INVALID LOGICAL UNIT NUMBER",
    "    33:ENDFILE ERROR",
    "    34:UNIT ALREADY OPEN",
    "    35:SEGMENTED RECORD FORMAT ERROR",
    "    36:ATTEMPT TO ACCESS NON-EXISTENT RECORD",
    "    37:INCONSISTENT RECORD LENGTH",
    "    38:ERROR DURING WRITE",
    "    39:ERROR DURING READ",
    "    40:RECURSIVE I/O OPERATION",
    "    41:INSUFFICIENT VIRTUAL MEMORY",
    "    42:NO SUCH DEVICE",
    "    43:FILE NAME SPECIFICATION ERROR",
    "    44:INCONSISTENT RECORD TYPE",
    "    45:KEYWORD VALUE ERROR IN OPEN STATEMENT",
    "    46:INCONSISTENT OPEN/CLOSE PARAMETERS",
    "    47:WRITE TO READONLY FILE",
    "    48:INVALID ARGUMENT TO FORTRAN RUN-TIME LIBRARY",
    "    49:INVALID KEY SPECIFICATION",
    "    50:INCONSISTENT KEY CHANGE OR DUPLICATE KEY",
    "    51:INCONSISTENT FILE ORGANIZATION",
    "    52:SPECIFIED RECORD LOCKED",
    "    53:NO CURRENT RECORD",
    "    54:REWRITE ERROR",
    "    55:DELETE ERROR",
    "    56:UNLOCK ERROR",
    "    57:FIND ERROR",
    "    59:LIST-DIRECTED I/O SYNTAX ERROR",
    "    60:INFINITE FORMAT LOOP",
    "    61:FORMAT/VARIABLE-TYPE MISMATCH",
    "    62:SYNTAX ERROR IN FORMAT",
    "    63:OUTPUT CONVERSION ERROR",
    "    64:INPUT CONVERSION ERROR",
    "    66:OUTPUT STATEMENT OVERFLOWS RECORD",
    "    67:INPUT STATEMENT REQUIRES TOO MUCH DATA",
    "    68:VARIABLE FORMAT EXPRESSION VALUE ERROR",
    "   600:ACCESS NOT ALLOWED",
    "   601:FILE ALREADY EXISTS",
    "   602:FILE NOT FOUND",
    "   603:TOO MANY OPEN FILES",
    "   605:ILLEGAL STRUCTURE FOR UNFORMATTED FILE",
    "   607:FILE READ-ONLY OR LOCKED AGAINST WRITING",
    "   608:NO SPACE LEFT ON DEVICE",
    "   612:FILE NOT OPEN FOR READING OR FILE LOCKED",
    "   613:END OF FILE ENCOUNTERED",
    "   616:INVALID NUMBER IN INPUT",
};
// Adding or removing a row stops the build until this count is changed too. FIOERR compares the
// first 6 characters of a row, so a number not right-justified in them is never found.
static_assert(std::size(kIoErrorRows) == 56);

std::string_view trimmed(std::string_view text) { return services::trim_trailing(text); }

// The file name of prefix, name and extension as ENVFLD builds it.
std::string file_name(std::string_view prefix, std::string_view name, std::string_view extension) {
    std::array<char, kFileNameField> field{};
    ENVFLD(prefix, name, extension, field);
    return std::string(trimmed(services::view_of(field)));
}

// The form of an open and its record length: "FORMATTED", "UNFORMATTED",
// "IEEE-UNFORMATTED", each optionally followed by "=" and a positive record length.
struct FormSpec {
    platform::FileForm form = platform::FileForm::kFormatted;
    std::int32_t record_length = 0;
};

// Splits the form at "=": "UNFORMATTED=512" gives the unformatted form with record length 512, and
// a plain "FORMATTED" leaves the length at 0. Nothing is returned for a bad length or an unknown
// word, which FOPENX reports as kIoKeywordValue.
std::optional<FormSpec> read_form(std::string_view form) {
    std::string field(form.substr(0, std::min(form.size(), kFormField)));
    FormSpec spec;
    if (const auto equals = field.find('='); equals != std::string::npos) {
        const std::string_view number = services::trim_white(std::string_view(field).substr(equals + 1));
        // At most 9 digits keep the value within 999999999, which fits 32 bits, so std::stoi below
        // cannot throw. The digit test also refuses a sign, as in "=-80".
        if (number.empty() || number.size() > 9 ||
            !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return std::nullopt;
        }
        spec.record_length = std::stoi(std::string(number));
        if (spec.record_length <= 0) return std::nullopt;
        field.erase(equals);
    }
    std::string_view word = trimmed(field);
    if (word == "IEEE-UNFORMATTED") word = "UNFORMATTED";
    const auto parsed = platform::file_form_from_text(word);
    if (!parsed) return std::nullopt;
    spec.form = *parsed;
    return spec;
}

// Keeps an existing file as name + ".bak" (an older ".bak" is replaced); a
// missing file or a failed rename does not stop the open that follows.
void keep_backup(const std::string& name) {
    if (name.empty()) return;
    std::int32_t status = 0;
    // The status is not read: kRenameSourceMissing just means there was nothing to keep, and the
    // open that follows sets the status the caller gets.
    FRENAM(name, name + ".bak", status);
}

// The refusal that an open of name on unit is sure to meet, checked before the
// ".bak" copy is made: a unit that is open already, or a file that is open on a
// unit. Renaming first would move the file away under the unit that has it open
// (which then writes into the ".bak" copy) and would lose the file's name on an
// open that then fails. 0 when the open may go ahead.
std::int32_t refusal_before_backup(std::int32_t unit, const std::string& name) {
    platform::UnitInquiry by_unit;
    const std::int32_t status = platform::inquire_unit(unit, by_unit);
    if (status != 0) return status;
    if (by_unit.opened && !by_unit.standard_stream) return platform::kIoUnitAlreadyOpen;
    platform::UnitInquiry by_name;
    // An empty name has no file to ask about. An inquiry that fails counts as not open, which
    // leaves the decision to the open itself.
    if (!name.empty() && platform::inquire_file(name, by_name) == 0 && by_name.opened) {
        return platform::kIoDuplicateFile;
    }
    return 0;
}

}  // namespace

// Appends each part behind the one before, used being the next free column. In a field of 12
// characters "DATA/", "MODEL" and ".INP" give "DATA/MODEL.I", as 2 columns are left for the last
// part.
void ENVFLD(std::string_view prefix, std::string_view name, std::string_view extension,
            std::span<char> field) {
    services::blank(field);
    std::size_t used = 0;
    for (const std::string_view part : {prefix, name, extension}) {
        const std::string_view text = trimmed(part);
        if (text.empty() || used >= field.size()) continue;
        const std::size_t n = std::min(text.size(), field.size() - used);
        std::copy_n(text.begin(), n, field.begin() + static_cast<std::ptrdiff_t>(used));
        used += n;
    }
}

// Works in a fixed order: mode word, form, refusal check, ".bak" copy, open. The form is read
// before the rename, so that a bad one leaves the old file in its place. Mode words compare
// exactly, in upper case, with trailing blanks ignored.
void FOPENX(std::int32_t unit, std::string_view prefix, std::string_view name,
            std::string_view extension, std::string_view mode, std::string_view form,
            std::int32_t& status) {
    const std::string_view word = trimmed(mode);
    platform::OpenSpec spec;
    spec.name = file_name(prefix, name, extension);
    bool backup = false;
    if (word == "OLD") {
        spec.status = platform::FileStatus::kOld;
    } else if (word == "READ") {
        spec.status = platform::FileStatus::kOld;
        spec.action = platform::FileAction::kRead;
    } else if (word == "APPEND") {
        spec.status = platform::FileStatus::kOld;
        spec.position = platform::FilePosition::kAppend;
    } else if (word == "NEW" || word == "PRINT") {
        spec.status = platform::FileStatus::kNew;
        backup = true;
    } else if (word == "SCRATCH") {
        spec.status = platform::FileStatus::kScratch;
        spec.name.clear();
    } else if (word == "UNKNOWN") {
        spec.status = platform::FileStatus::kUnknown;
    } else {
        return;  // not a mode: nothing is opened, unit and status stay
    }
    const auto form_spec = read_form(form);
    if (!form_spec) {
        status = platform::kIoKeywordValue;
        return;
    }
    spec.form = form_spec->form;
    spec.record_length = form_spec->record_length;
    spec.access = platform::FileAccess::kSequential;
    if (backup) {
        if (const std::int32_t refused = refusal_before_backup(unit, spec.name); refused != 0) {
            status = refused;
            return;
        }
        keep_backup(spec.name);
    }
    status = platform::open_unit(unit, spec);
    // The file is put at its first record, except for "APPEND", where a rewind would undo the
    // position after the last line.
    if (status == 0 && spec.position != platform::FilePosition::kAppend) {
        platform::rewind_unit(unit);
    }
}

void OPENSQ(std::int32_t unit, std::string_view prefix, std::string_view name, std::string_view extension,
            std::string_view file_status, std::string_view form, std::int32_t& iostat) {
    const std::string_view word = trimmed(file_status);
    iostat = 0;
    if (word != "NEW" && word != "APPEND" && word != "UNKNOWN" && word != "SCRATCH") {
        iostat = platform::kIoKeywordValue;
        return;
    }
    FOPENX(unit, prefix, name, extension, word, form, iostat);
}

void FOPENF(std::int32_t unit, std::string_view prefix, std::string_view name,
            std::string_view extension, std::string_view file_status, std::int32_t& status) {
    const std::string_view mode = trimmed(file_status) == "NEW" ? std::string_view("PRINT") : file_status;
    FOPENX(unit, prefix, name, extension, mode, "FORMATTED", status);
}

void FOPENO(std::int32_t unit, std::string_view prefix, std::string_view name,
            std::string_view extension, std::string_view file_status, std::string_view form,
            std::int32_t& status) {
    // "READ" sets the read action, which "OLD" in FOPENX leaves at its default, so an existing
    // file is opened for reading here.
    const std::string_view mode = trimmed(file_status) == "OLD" ? std::string_view("READ") : file_status;
    FOPENX(unit, prefix, name, extension, mode, form, status);
}

// Form and status words go straight to the platform's parsers, without read_form's handling of "="
// and "IEEE-UNFORMATTED"; the length comes from words instead. No rewind follows the open, since
// FOPENW addresses records by number.
void FOPENS(std::int32_t unit, std::string_view prefix, std::string_view name,
            std::string_view extension, std::string_view file_status, std::int32_t words,
            std::string_view form, std::int32_t& status) {
    platform::OpenSpec spec;
    spec.name = file_name(prefix, name, extension);
    spec.access = platform::FileAccess::kDirect;
    const auto parsed_form = platform::file_form_from_text(trimmed(form));
    const auto parsed_status = platform::file_status_from_text(trimmed(file_status));
    if (!parsed_form || !parsed_status) {
        status = platform::kIoKeywordValue;
        return;
    }
    spec.form = *parsed_form;
    spec.status = *parsed_status;
    // The product is formed in 64 bits: 128 words give 512 for an unformatted file, while
    // 600000000 words give 2400000000, which the clamp brings down to 2147483647. A negative count
    // becomes 0.
    const std::int64_t length =
        spec.form == platform::FileForm::kUnformatted ? std::int64_t{words} * 4 : std::int64_t{words};
    spec.record_length = static_cast<std::int32_t>(std::clamp<std::int64_t>(length, 0, INT32_MAX));
    if (spec.status == platform::FileStatus::kScratch) {
        spec.name.clear();
    } else if (spec.status == platform::FileStatus::kNew) {
        if (const std::int32_t refused = refusal_before_backup(unit, spec.name); refused != 0) {
            status = refused;
            return;
        }
        keep_backup(spec.name);
    }
    status = platform::open_unit(unit, spec);
}

void FOPENW(std::string_view operation, std::int32_t unit, std::int32_t record,
            std::span<std::int32_t> buffer, std::int32_t words, std::int32_t& status) {
    const std::string_view op = trimmed(operation);
    // A negative count becomes 0 and the buffer's size is the upper limit: 10 words asked of a
    // buffer of 8 pass on 8 words, 32 bytes.
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(words, 0)), buffer.size());
    const auto bytes = std::as_writable_bytes(buffer.first(count));
    if (op == "W") {
        status = platform::write_direct(unit, record, bytes);
    } else if (op == "R") {
        status = platform::read_direct(unit, record, bytes);
        if (status == platform::kIoEnd) status = kRecordEndOfFile;
    } else {
        status = kUnknownOperation;
    }
}

void FCLOSE(std::int32_t unit, std::int32_t& status) { status = platform::close_unit(unit); }
void FCLOS2(std::int32_t unit, std::int32_t& status) { FCLOSE(unit, status); }
void FCLOS3(std::int32_t unit, std::int32_t& status) { FCLOSE(unit, status); }

// Lengths are tested before the old file is looked for, so a name of 300 characters gives
// kFileNameTooLong even when no such file exists. A failure of the rename itself becomes -1,
// without the platform's own number.
void FRENAM(std::string_view old_name, std::string_view new_name, std::int32_t& status) {
    const std::string_view from = trimmed(old_name);
    const std::string_view to = trimmed(new_name);
    if (from.size() > kMaxRenameName || to.size() > kMaxRenameName) {
        status = kFileNameTooLong;
        return;
    }
    if (from.empty() || !platform::file_exists(from)) {
        status = kRenameSourceMissing;
        return;
    }
    // The rename replaces a file of the new name in one step.
    status = platform::rename_file(from, to) == 0 ? 0 : -1;
}

// Compares text, not numbers: 29 is edited to four blanks and "29", which equals the start of its
// row, and the whole row is returned, number and colon included. A number without a row, such as
// 58, gets the general message.
void FIOERR(std::int32_t error_number, std::span<char> text) {
    services::blank(text);
    // The number as the rows give it: I6, right-justified.
    const std::string number = platform::edit_i(error_number, 6);
    for (const std::string_view row : kIoErrorRows) {
        if (row.substr(0, 6) == number) {
            services::copy_padded(text, row);
            return;
        }
    }
    services::copy_padded(text, "OPERATING SYSTEM MESSAGE NO.:");
    // The message has 29 characters, so column 30 stays blank before the number. A text shorter
    // than 36 gets no number, which keeps the copy inside the span.
    if (text.size() >= 36) std::copy(number.begin(), number.end(), text.begin() + 30);
}

namespace services {

namespace {

std::string lower(std::string text) {
    TXTADJ(text, "Lower");
    return text;
}
std::string upper(std::string text) {
    TXTADJ(text, "Upper");
    return text;
}

}  // namespace

// Tries the exact name first and reads the folder only when that file is missing. For "data/model"
// and ".inp" the folder "data" is searched for "model" followed by 4 characters that are ".inp" in
// lower case, so "model.INP" gives ".INP". The name before the extension must match in its exact
// case.
std::string found_extension(std::string_view prefix, std::string_view name, std::string_view extension) {
    const std::string given(services::trim_trailing(extension));
    std::array<char, 1024> field{};
    ENVFLD(prefix, name, "", field);
    const std::string stem(services::trim_trailing(std::string_view(field.data(), field.size())));
    // The calls that take this code report trouble in it instead of throwing; a folder that cannot
    // be opened ends the loop at once and the given extension comes back.
    std::error_code error;
    if (std::filesystem::exists(stem + given, error)) return given;
    const std::filesystem::path stem_path(stem);
    const std::string base = stem_path.filename().string();
    // An empty stem has an empty base, so the function returns before back() is called on it. A
    // stem ending in "/" names no file.
    if (base.empty() || stem.back() == '/') return given;
    const std::filesystem::path folder = stem_path.has_parent_path() ? stem_path.parent_path() : ".";
    std::vector<std::string> found;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string file = it->path().filename().string();
        if (file.size() != base.size() + given.size() || file.compare(0, base.size(), base) != 0) continue;
        const std::string tail = file.substr(base.size());
        if (lower(tail) == lower(given)) found.push_back(tail);
    }
    if (found.empty()) return given;
    // With ".Inp" given and both ".INP" and ".inp" present, ".inp" is returned. When neither form
    // is there, the smallest in character order is taken, ".InP" before ".iNP", so the result does
    // not depend on the order in which the folder is read.
    for (const std::string& preferred : {lower(given), upper(given)})
        if (std::find(found.begin(), found.end(), preferred) != found.end()) return preferred;
    return *std::min_element(found.begin(), found.end());
}

}  // namespace services
