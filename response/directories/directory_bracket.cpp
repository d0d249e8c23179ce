// response/directories/directory_bracket.cpp
//
// RSGDIR, RSCDIR, RSBDIR and the scope guard of the directory bracket.
#include "response/directories/directory_bracket.hpp"

#include <string>

#include "storage/kernel/database_epoch.hpp"
#include "storage/kernel/directories.hpp"
#include "storage/kernel/directory_switch.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"
#include "storage/schema/table_definitions.hpp"

namespace response {

// The fallback asks for the current directory only to learn its unit; the directory number is
// dropped.
std::int32_t database_unit() {
    const std::int32_t unit = storage::model_database_unit();
    if (unit != 0) return unit;
    std::int32_t current = 0, dir = 0;
    RQDIRG(current, dir);
    return current;
}

// Looks through the 40 slots of the work area first and asks the file only when none of them holds
// this unit and number together.
bool directory_in_use(std::int32_t unit, std::int32_t d) {
    std::string title(80, ' ');
    for (std::int32_t slot = 1; slot <= 40; ++slot) {
        std::int32_t u = 0, id = 0;
        RQTABI(slot, u, id, title);
        if (u == unit && id == d) return true;
    }
    std::int32_t dbdir = 0, szddt = 0, msdir = 0, ierr = 0;
    RQIDTE(1, unit, d, title, dbdir, szddt, msdir, ierr);
    return ierr == 0 && dbdir > 0;
}

DirectoryBracket::DirectoryBracket() { RSGDIR(saved_); }

// The status is dropped because a destructor cannot return it; a caller that needs it calls
// restore() itself.
DirectoryBracket::~DirectoryBracket() {
    if (!done_) (void)restore();
}

std::int32_t DirectoryBracket::switch_to(std::int32_t directory) {
    std::int32_t status = 0;
    RSCDIR(directory, status);
    return status;
}

std::int32_t DirectoryBracket::switch_to_data_set(std::string_view name) {
    std::int32_t status = 0;
    RSBDIR(name, status);
    return status;
}

std::int32_t DirectoryBracket::restore() {
    // Set before the switch, so that a failed restore is not tried a second time by the
    // destructor.
    done_ = true;
    if (saved_ < 1) return 0;  // nothing was current: nothing to go back to
    std::int32_t status = 0;
    RSCDIR(saved_, status);
    return status;
}

}  // namespace response

void RSGDIR(std::int32_t& IDDIR) {
    std::int32_t unit = 0;
    RQDIRG(unit, IDDIR);
}

void RSCDIR(std::int32_t IDDIR, std::int32_t& STATUS) {
    STATUS = storage::switch_directory(response::database_unit(), IDDIR);
}

// SUP is in the root directory, so the search passes through directory 1. Called from directory 3
// for a data set in directory 2, the path is 3, 1, 2. Every early return leaves the bracket armed,
// which leads back to 3.
void RSBDIR(std::string_view NAME, std::int32_t& STATUS) {
    enum : std::size_t { kNam, kDds };
    static storage::FieldHandles sup{"SUP.NAM", "SUP.DDS"};
    response::DirectoryBracket bracket;
    STATUS = bracket.switch_to(1);
    if (STATUS != 0) return;
    if (!sup.ensure()) {
        STATUS = 1;
        return;
    }
    // The key is padded to the 16 characters of the name field.
    const std::string key = storage::padded_text(NAME, 16);
    std::int32_t pos = 0, record = storage::JNOADR;
    RQFNDC(sup.table(), sup.field(kNam), key, pos, record);
    if (record <= 0) {
        STATUS = 1;
        return;
    }
    std::int32_t directory = 0;
    // The number must be read before the next switch, while the root and its record are still
    // current.
    RQXI1(storage::JGET, sup.table(), record, sup.field(kDds), directory);
    STATUS = bracket.switch_to(directory);
    // Only a successful switch disarms the bracket; otherwise its destructor would undo the change
    // the caller asked for.
    if (STATUS == 0) bracket.dismiss();
}
