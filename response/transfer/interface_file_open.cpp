// response/transfer/interface_file_open.cpp
//
// RSOPIF.
#include "response/transfer/interface_file_open.hpp"

#include <array>
#include <string>
#include <vector>

#include "femdb/card_files.hpp"
#include "femdb/md_access.hpp"
#include "femdb/record_writing.hpp"
#include "femdb/result_files.hpp"
#include "femdb/superelements.hpp"
#include "platform/recio/record_io.hpp"
#include "response/transfer/hydro_records.hpp"
#include "services/environment/file_helpers.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/settings/settings_access.hpp"

namespace {

// The message and the full file name; status -1.
void report(std::string_view text, std::string_view prefix, std::string_view name, std::string_view extension,
            std::int32_t& status) {
    std::array<char, 90> full{};
    ENVFLD(prefix, name, extension, full);
    MSGPUT(text);
    MSGPUT(services::trim_trailing(std::string_view(full.data(), full.size())));
    MSGUSE(2);
    status = -1;
}

// Closes the sequential unit when it is open.
void close_unit(std::int32_t unit) {
    if (!platform::unit_is_open(unit)) return;
    std::int32_t status = 0;
    FCLOSE(unit, status);
}

// Releases the library's slot of the sequential file (its reading state goes with
// it, so that the next open of the unit starts afresh) and closes the unit.
void release_sequential(std::int32_t unit, bool formatted) {
    close_unit(unit);
    std::int32_t in = -unit, out = 0, status = 0;
    SRES73(in, formatted ? kKindFormatted : kKindUnformatted, out, kSelectCurrent, 0, status);
}

}  // namespace

namespace response {

std::int32_t free_file_number() {
    femdb::MdAccess* md = femdb::md_access();
    if (md == nullptr) return 1;
    for (std::int64_t n = 1; n <= md->max_files(); ++n)
        if (!md->is_open(n)) return static_cast<std::int32_t>(n);
    return 1;
}

void close_result_file(std::int32_t file) {
    std::int32_t in = file, out = file, status = 0;
    SRES73(in, kKindVeblan, out, kKindVeblan, 0, status);
    CLOS73(0, status);
}

ResultFileSelection::ResultFileSelection() {
    if (const ResultFileSlot* in = current_input_slot(); in != nullptr && !in->free()) {
        input_ = static_cast<std::int32_t>(in->file);
        input_kind_ = in->kind;
    }
    if (const ResultFileSlot* out = current_output_slot(); out != nullptr && !out->free()) {
        output_ = static_cast<std::int32_t>(out->file);
        output_kind_ = out->kind;
    }
}

ResultFileSelection::~ResultFileSelection() {
    if (input_ == 0 && output_ == 0) return;
    std::int32_t in = input_, out = output_, status = 0;
    SRES73(in, input_ == 0 ? kSelectDefault : std::string_view(input_kind_), out,
           output_ == 0 ? kSelectDefault : std::string_view(output_kind_), result_file_state().trace, status);
}

}  // namespace response

void RSOPIF(std::string_view PREFIX, std::string_view NAME, std::string_view FORM, std::int32_t& FILE,
            std::int32_t& STATUS) {
    STATUS = 0;
    std::int32_t unit = 0;
    HXGEIC("SCRATCH RIF", unit);
    const std::string form(FORM.substr(0, std::min<std::size_t>(FORM.size(), 3)));
    std::string extension = "." + form;
    const std::string prefix(services::trim_trailing(PREFIX)), name(services::trim_trailing(NAME));

    if (form == "BXN") {
        FILE = response::free_file_number();
        std::string state = "OLD";
        state.resize(20, ' ');
        OPEN73(FILE, prefix, name, extension, state);
        const std::string_view answer = services::trim_trailing(state);
        if (answer == "EMPTY" || answer == "ERROR") {
            if (answer == "EMPTY") response::close_result_file(FILE);
            report("Cannot open Results Interface File", prefix, name, extension, STATUS);
            return;
        }
        std::int32_t superelement = 0, status = 0;
        CSEL73(superelement, status);
        std::int32_t in = FILE, out = FILE;
        if (status == 0) SRES73(in, kKindVeblan, out, kKindVeblan, 0, status);
        if (status != 0 && status != 7301 && status != 7302) {
            response::close_result_file(FILE);
            report("Cannot set current Result Interface File", prefix, name, extension, STATUS);
        }
        return;
    }
    if (form != "BXF" && form != "BXU") {
        MSGPUT("Result file $$$ type does not exist");
        MSITXT(form);
        MSGUSE(2);
        STATUS = -1;
        return;
    }
    const bool formatted = form == "BXF";
    std::int32_t status = 0;
    // Found whatever the case of the extension's letters, as a direct-access file is.
    extension = services::found_extension(prefix, name, extension);
    FOPENO(unit, prefix, name, extension, "OLD", formatted ? "FORMATTED" : "UNFORMATTED", status);
    if (status != 0) {
        close_unit(unit);
        report("Cannot open Result Interface File", prefix, name, extension, STATUS);
        return;
    }
    FILE = response::free_file_number();
    std::string state = "SCRATCH";
    state.resize(20, ' ');
    OPEN73(FILE, "", "", "BXN", state);
    if (services::trim_trailing(state) == "ERROR") {
        MSGPUT("Cannot open scratch bxn file");
        MSGUSE(2);
        release_sequential(unit, formatted);
        STATUS = -1;
        return;
    }
    std::int32_t in = unit, out = FILE;
    SRES73(in, formatted ? kKindFormatted : kKindUnformatted, out, kKindVeblan, 0, status);
    if (status < 0) {
        release_sequential(unit, formatted);
        response::close_result_file(FILE);
        report("Cannot open Result Interface File", prefix, name, extension, STATUS);
        return;
    }
    RSWTAB(status);
    if (status != 0) {
        release_sequential(unit, formatted);
        response::close_result_file(FILE);
        STATUS = -1;
        return;
    }
    std::vector<femdb::Word32> buffer(response::kRecordBufferWords, 0);
    std::string card(8, ' ');
    for (;;) {
        std::int32_t nw = 0, read = 0;
        card.assign(8, ' ');
        GREC73(card, nw, buffer, response::kRecordBufferWords, read);
        if (services::trim_trailing(card) == "IEND") break;
        if (read > 0) continue;
        if (read < 0) {
            release_sequential(unit, formatted);
            response::close_result_file(FILE);
            report("Cannot copy Result Interface File", prefix, name, extension, STATUS);
            return;
        }
        std::int32_t written = 0;
        PRES73(card, nw, buffer, response::kRecordBufferWords, written);
        if (written < 0) {
            release_sequential(unit, formatted);
            response::close_result_file(FILE);
            report("Cannot copy Result Interface File", prefix, name, extension, STATUS);
            return;
        }
    }
    release_sequential(unit, formatted);
    in = FILE;
    out = FILE;
    SRES73(in, kKindVeblan, out, kKindVeblan, 0, status);
    if (status < 0) {
        response::close_result_file(FILE);
        report("Cannot set current Result Interface File", prefix, name, extension, STATUS);
    }
}
