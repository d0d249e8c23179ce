// services/print/print_destinations.cpp
//
// Destinations of the print-table module and their print files, and the state shared
// by the module's parts. See print_destinations.hpp and print_table_state.hpp.
#include "services/print/print_destinations.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/recio/record_io.hpp"
#include "services/environment/file_helpers.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/print/print_module.hpp"
#include "services/print/print_table_state.hpp"
#include "services/utility/text_trim.hpp"
#include "platform/sys/system.hpp"

namespace services::print_detail {

// The one instance is made on the first call and lives until the program ends; PTINIT assigns a
// fresh value to it, so references to the state itself stay valid.
PrintTableState& table_state() {
    static PrintTableState state;
    return state;
}

// Indices count from 1. The 0 that find_destination returns for an unknown name gives nullptr
// here, so its result can be passed straight in. The pointer leads into the list and must not be
// kept across PTINIT, which replaces the list.
Destination* destination_at(std::int32_t index) {
    auto& list = table_state().destinations;
    if (index < 1 || index > static_cast<std::int32_t>(list.size())) return nullptr;
    return &list[static_cast<std::size_t>(index - 1)];
}

// An unused slot gives nullptr just as a number out of range does, so callers need a single test.
Table* table_at(std::int32_t number) {
    if (number < 1 || number > kMaxTables) return nullptr;
    Table& table = table_state().tables[static_cast<std::size_t>(number - 1)];
    return table.state == TableState::kUnused ? nullptr : &table;
}

std::string trimmed(std::string_view text) { return std::string(trim_trailing(text)); }

bool is_blank(std::string_view text) { return trimmed_length(text) == 0; }

// Division rounded up: length 0 needs 0 pieces, kTextPiece characters need 1, and one character
// more needs 2.
std::int32_t text_pieces(std::size_t length) {
    return static_cast<std::int32_t>((length + kTextPiece - 1) / kTextPiece);
}

// The name is worked out afresh from the current prefix and file name, so it changes as soon as
// PTCSVN stores new ones.
std::string destination_file(const Destination& destination) {
    return print_file_name(destination.prefix, destination.file_name,
                           destination.kind == DestinationKind::kSemicolon);
}

}  // namespace services::print_detail

namespace {

using namespace services::print_detail;

// The full name of a destination's print file with its folder made absolute: the name
// by which a file written before is known again.
std::string absolute_file(const Destination& destination) {
    // The error code keeps a failure from throwing; the name as built then serves instead.
    // Normalising is purely textual: "a/../b/x.LIS" and "b/x.LIS" give the same path.
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::absolute(destination_file(destination), ec);
    return ec ? destination_file(destination) : path.lexically_normal().string();
}

// The print file written in this session under the full name; nullptr when none was.
WrittenFile* written_file(const std::string& path) {
    auto& written = table_state().written;
    const auto known =
        std::find_if(written.begin(), written.end(), [&](const WrittenFile& w) { return w.path == path; });
    return known == written.end() ? nullptr : &*known;
}

constexpr std::size_t kMaxNameLength = 10;

// Checks of a destination name: 92 empty, 93 over 10 characters, 94 blank.
std::int32_t check_name(std::string_view name) {
    // Only a zero-length name gives 92; one made of blanks gives 94. The length is measured after
    // trimming, so a short name padded to 40 characters passes.
    const std::string_view text = services::trim_trailing(name);
    if (name.empty()) return 92;
    if (text.size() > kMaxNameLength) return 93;
    if (text.empty()) return 94;
    return 0;
}

// Returns the position counted from 1, or 0 when there is none. Case and leading blanks matter,
// since only trailing blanks are dropped.
std::int32_t find_destination(std::string_view name) {
    const std::string_view text = services::trim_trailing(name);
    const auto& list = table_state().destinations;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].name == text) return static_cast<std::int32_t>(i + 1);
    return 0;
}

// Closes the print file of a started destination; 119 when the close fails. The file
// is remembered with its last page number: chosen again in this session, it is
// appended to.
std::int32_t close_file(Destination& destination) {
    // A destination that is not started has no file to close, so a repeated call does nothing and
    // returns 0.
    if (!destination.started) return 0;
    PrintTableState& state = table_state();
    // The page number reached: the print state's own when the last table opened printed
    // here, else the number the file had when another destination took over.
    const std::int32_t index = static_cast<std::int32_t>(&destination - state.destinations.data()) + 1;
    // The index comes from the element's distance to the start of the list (third element: 2 + 1 =
    // 3), so the argument must be the list's own element, never a copy.
    const std::int32_t page = state.page_destination == index ? services::print_state().page_number
                                                               : destination.last_page;
    // The path is built from the names still stored, which is why PTCSVN closes the file before it
    // changes them.
    const WrittenFile file{absolute_file(destination), page};
    std::int32_t io = 0;
    FCLOSE(destination.unit, io);
    // Cleared even when the close failed, so the close is not tried again.
    destination.started = false;
    // A path keeps a single entry; closing the same file later replaces its page number.
    if (WrittenFile* known = written_file(file.path)) *known = file;
    else state.written.push_back(file);
    return io == 0 ? 0 : 119;
}

// Drops the leading blanks of a text.
std::string without_leading_blanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string{} : std::string(text.substr(first));
}

}  // namespace

void PTINIT(std::int32_t unit, std::int32_t& status) {
    PrintTableState& state = table_state();
    // Print files left open by an earlier set-up are closed before the state is cleared.
    for (Destination& destination : state.destinations) close_file(destination);
    // Comes after the closing, which needs the old units and page numbers, and before the dump
    // unit is stored, which it would otherwise wipe out.
    state = PrintTableState{};
    state.dump_unit = unit;
    status = 0;
}

void PRDDST(std::string_view name, std::int32_t unit, std::int32_t kind, std::int32_t& index,
            std::int32_t& status) {
    status = check_name(name);
    if (status != 0) return;
    // Keeps the cast to DestinationKind below within the values 0 to 2.
    if (kind < 0 || kind > 2) {
        status = 62;
        return;
    }
    // A duplicate name changes nothing but still hands back the existing index along with 95; the
    // other failures leave index untouched.
    if (const std::int32_t existing = find_destination(name); existing != 0) {
        index = existing;
        status = 95;
        return;
    }
    auto& list = table_state().destinations;
    if (static_cast<std::int32_t>(list.size()) >= kMaxDestinations) {
        status = 1;
        return;
    }
    Destination destination;
    destination.name = trimmed(name);
    destination.unit = unit;
    destination.kind = static_cast<DestinationKind>(kind);
    if (destination.kind == DestinationKind::kScreen) {
        destination.width = 79;
        destination.page_length = 24;
    } else {
        destination.width = 131;
        // Read once, here; afterwards PTTXTL is the way to change this destination's page length.
        destination.page_length = PAGLEN();
    }
    if (destination.kind == DestinationKind::kSemicolon) destination.extension = ".csv";
    list.push_back(destination);
    index = static_cast<std::int32_t>(list.size());
}

void PRSDST(std::string_view name, std::int32_t& index, std::int32_t& status) {
    status = check_name(name);
    if (status != 0) return;
    const std::int32_t found = find_destination(name);
    if (found == 0) {
        status = 89;
        return;
    }
    // Reached only for a known name, so a failed call leaves the earlier selection in force.
    table_state().selected = found;
    index = found;
}

void PTRSET() {
    PrintTableState& state = table_state();
    const Destination* destination = destination_at(state.selected);
    if (destination == nullptr) return;
    PrintState& page = services::print_state();
    if (destination->kind == DestinationKind::kScreen) page.line_counter = 0;
    // Width classes by example: 79 and 80 give 2, 131 and 132 give 1, 133 gives 3.
    page.width_class = destination->width <= 80 ? 2 : destination->width <= 132 ? 1 : 3;
    state.sub_page_reset = true;
}

void PTFIND(std::string_view name, std::int32_t& unit, std::int32_t& status) {
    status = check_name(name);
    if (status != 0) return;
    if (table_state().destinations.empty()) {
        status = 126;
        return;
    }
    const std::int32_t found = find_destination(name);
    if (found == 0) {
        status = 125;
        return;
    }
    // No null test is needed, as a nonzero result of find_destination is a valid index.
    unit = destination_at(found)->unit;
}

void PTTXTL(std::int32_t index, std::int32_t lines, std::int32_t width, std::int32_t& status) {
    Destination* destination = destination_at(index);
    if (destination == nullptr) {
        status = 2;
        return;
    }
    status = 0;
    if (width > 0) destination->width = std::min(width, kMaxTextLength);
    if (lines > 0) destination->page_length = lines;
}

void PTPAGE(std::int32_t mode, std::int32_t index, std::int32_t& status) {
    status = 0;
    if (mode == 0) {
        Destination* destination = destination_at(index);
        if (destination == nullptr) {
            status = 2;
            return;
        }
        status = close_file(*destination);
        return;
    }
    // Any other mode ignores index and closes every destination except screens. A failure does not
    // stop the loop, so the remaining files are still closed.
    for (Destination& destination : table_state().destinations) {
        if (destination.kind == DestinationKind::kScreen) continue;
        if (const std::int32_t result = close_file(destination); result != 0) status = result;
    }
}

void PTCSVN(std::string_view name, std::string_view prefix, std::string_view file_name,
            std::int32_t& status) {
    // An empty, blank or unknown name needs no check of its own: it finds no destination and ends
    // in 89.
    const std::int32_t index = find_destination(name);
    Destination* destination = destination_at(index);
    if (destination == nullptr) {
        status = 89;
        return;
    }
    if (destination->kind == DestinationKind::kScreen) {
        status = 118;
        return;
    }
    if (services::trimmed_length(file_name) == 0) {
        status = 117;
        return;
    }
    status = close_file(*destination);
    if (status != 0) return;
    // The cut to 80 characters comes before the leading blanks are dropped, so these count: 5
    // blanks and 80 letters leave 75 letters.
    destination->prefix = trimmed(without_leading_blanks(prefix.substr(0, std::min<std::size_t>(prefix.size(), 80))));
    destination->file_name = trimmed(without_leading_blanks(file_name.substr(0, std::min<std::size_t>(file_name.size(), 80))));
    destination->extension = destination->kind == DestinationKind::kSemicolon ? ".csv" : ".LIS";
    destination->started = false;
    destination->page_reset = true;
    // A file this session wrote before (and that is still there) is appended to.
    const std::string path = absolute_file(*destination);
    const WrittenFile* known = written_file(path);
    // Both conditions are needed: a file deleted since it was written starts anew at resume page
    // 0. When append is true, known is not null, which the next line relies on.
    destination->append = known != nullptr && platform::file_exists(path);
    destination->resume_page = destination->append ? known->last_page : 0;
}

namespace services {

std::string print_file_name(std::string_view prefix, std::string_view name, bool semicolon) {
    const std::string_view p = trim_trailing(prefix);
    std::array<char, 256> field{};
    field.fill(' ');
    // A prefix of "[]", with or without trailing blanks, is passed on as no prefix at all.
    ENVFLD(p == "[]" ? std::string_view{} : prefix, name, semicolon ? ".csv" : ".LIS", field);
    return std::string(trim_trailing(std::string_view(field.data(), field.size())));
}

std::int32_t print_file_failures() { return print_detail::table_state().failed_files; }

std::int32_t write_out_print_files() {
    std::int32_t first = 0;
    for (print_detail::Destination& destination : print_detail::table_state().destinations) {
        // A unit that its owner has closed (the end of the model) has nothing to write.
        if (!destination.started || destination.kind == print_detail::DestinationKind::kScreen ||
            !platform::unit_is_open(destination.unit))
            continue;
        const std::int32_t io = platform::flush_unit(destination.unit);
        if (io == 0) continue;
        // The first error is the one returned, yet the loop goes on so that the other files are
        // flushed too.
        if (first == 0) first = io;
        // The message appears once per destination until new_print_command clears the mark; the
        // error code is returned each time regardless.
        if (destination.write_failure_said) continue;
        destination.write_failure_said = true;
        MSGPUT("The print file " + print_detail::destination_file(destination) + " could not be written:");
        MSGOPR(io);
        MSGUSE(2);
    }
    return first;
}

void new_print_command() {
    for (print_detail::Destination& destination : print_detail::table_state().destinations)
        destination.write_failure_said = false;
}

std::string print_file_problem(const std::string& file) {
    // For an existing file only its own access counts; the folder is looked at just for a file
    // still to be created.
    if (platform::file_exists(file)) return platform::file_writable(file) ? std::string{} : "the file cannot be written";
    std::filesystem::path folder = std::filesystem::path(file).parent_path();
    const std::string shown = folder.string();
    // A bare name such as "OUT.LIS" has an empty parent path, which would fail the directory test,
    // so the current folder is tested instead.
    if (folder.empty()) folder = ".";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return "the folder " + shown + " does not exist";
    if (!platform::file_writable(folder.string())) return "the folder " + shown + " cannot be written";
    return {};
}

}  // namespace services
