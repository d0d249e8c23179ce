// fatigue/startup/tests/registration_test.cpp
//
// The program's registration routine: every routine that exists is bound under its
// name with kind 1, in the fixed order, the SET routine once although it is
// registered twice, and nothing is registered under a name that has no routine yet.
#include <gtest/gtest.h>

#include "fatigue/displays/display_command.hpp"
#include "fatigue/displays/member_pick.hpp"

#include <string>
#include <vector>

#include "environment/commands/command_dispatch.hpp"
#include "fatigue/model/initiate.hpp"
#include "fatigue/model/results_file_commands.hpp"
#include "fatigue/commands/check_point_commands.hpp"
#include "fatigue/commands/check_type_settings.hpp"
#include "fatigue/commands/data_set_selection.hpp"
#include "fatigue/commands/deletion_commands.hpp"
#include "fatigue/commands/dump_definition.hpp"
#include "fatigue/commands/long_term_definitions.hpp"
#include "fatigue/commands/long_term_distributions.hpp"
#include "fatigue/commands/shell_constants.hpp"
#include "framecheck/commands/check_result_deletion.hpp"
#include "framecheck/commands/code_check_parameters.hpp"
#include "fatigue/engine/run_command.hpp"
#include "fatigue/commands/element_selection_command.hpp"
#include "fatigue/commands/factor_assignment.hpp"
#include "fatigue/commands/list_fills.hpp"
#include "fatigue/commands/weld_lines.hpp"
#include "response/commands/define_command.hpp"
#include "response/commands/delete_command.hpp"
#include "fatigue/engine/run_command.hpp"
#include "fatigue/exports/dump_print_command.hpp"
#include "fatigue/exports/long_term_print.hpp"
#include "fatigue/exports/vtf_command.hpp"
#include "fatigue/reports/add_fatigues.hpp"
#include "fatigue/reports/print_command.hpp"
#include "fatigue/reports/response_prints.hpp"
#include "fatigue/startup/registration.hpp"
#include "response/graphs/display_commands.hpp"
#include "framecheck/frame/module_frame.hpp"
#include "response/commands/change_command.hpp"
#include "response/commands/create_command.hpp"
#include "response/commands/file_read.hpp"
#include "response/commands/run_command.hpp"
#include "response/directories/data_sets.hpp"
#include "response/stores/command_callbacks.hpp"
#include "numerics/machine_constants.hpp"
#include "numerics/matrix_routines.hpp"
#include "services/messages/message_module.hpp"
#include "services/versions/version_registry.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/setcmd/set_command.hpp"
#include "storage/sets/set_tables.hpp"
#include "storage/settings/settings_tables.hpp"
#include "toolkit/core/callbacks.hpp"
#include "toolkit/core/entry.hpp"

namespace {

// Gives each test a callback table that holds only what TVREGI registers. The set-up empties the
// toolkit and the message module and then runs the registration, so a test body reads the finished
// table and registers nothing itself. The tests can therefore run in either order, or alone.
class Registration : public ::testing::Test {
protected:
    // The resets must come before TVREGI: the first test compares the total count and the position
    // of each entry, so an entry left from earlier would shift or lengthen the table. The result
    // of TVREGI is dropped on purpose; the tests judge it by the table it leaves.
    void SetUp() override {
        toolkit::reset_toolkit();
        services::reset_message_module();
        (void)TVREGI();
    }
    // The table is global to the process, so it is emptied again here, and a later test in the
    // same program does not find these routines bound.
    void TearDown() override { toolkit::reset_toolkit(); }
};

}  // namespace

// Checks the table in two ways: by position, which fixes the order, and by name, which is how a
// routine is looked up.
TEST_F(Registration, EveryExistingRoutineIsBoundByNameWithKindOneInOrder) {
    // The position in this list is part of the check, so a newly registered routine needs its row
    // at the place where TVREGI registers it, not just anywhere. UxRoutineOf brings routines to
    // the one type CallbackRoutine, which lets them be stored and compared here.
    const std::vector<std::pair<std::string, CallbackRoutine>> expected = {
        {"VERSION_0", UxRoutineOf(VERSION_0)},   {"VERSION_1", UxRoutineOf(VERSION_1)},
        {"VERSION_2", UxRoutineOf(VERSION_2)},   {"VERSION_3", UxRoutineOf(VERSION_3)},
        {"VERSION_4", UxRoutineOf(VERSION_4)},   {"VERSION_5", UxRoutineOf(VERSION_5)},
        {"VERSION_6", UxRoutineOf(VERSION_6)},   {"VERSION_7", UxRoutineOf(VERSION_7)},
        {"VERSION_8", UxRoutineOf(VERSION_8)},   {"VERSION_9", UxRoutineOf(VERSION_9)},
        {"VERSION_10", UxRoutineOf(VERSION_10)}, {"VERSION_11", UxRoutineOf(VERSION_11)},
        {"VERSION_12", UxRoutineOf(VERSION_12)}, {"VERSION_13", UxRoutineOf(VERSION_13)},
        {"VERSION_14", UxRoutineOf(VERSION_14)}, {"VERSION_15", UxRoutineOf(VERSION_15)},
        {"VERSION_16", UxRoutineOf(VERSION_16)}, {"VERSION_17", UxRoutineOf(VERSION_17)},
        {"VERSION_18", UxRoutineOf(VERSION_18)},
        // The response-statistics commands of the program so far.
        {"PCCHAF", UxRoutineOf(PCCHAF)},         {"PCCREF", UxRoutineOf(PCCREF)},
        {"PCDEFF", UxRoutineOf(PCDEFF)},         {"PCDELF", UxRoutineOf(PCDELF)},
        {"PCDISF", UxRoutineOf(PCDISF)},
        {"PCLSTF", UxRoutineOf(PCLSTF)},         {"PCPLOT", UxRoutineOf(PCPLOT)},
        {"PCREAD", UxRoutineOf(PCREAD)},
        {"PCRUNF", UxRoutineOf(PCRUNF)},         {"TVSELF", UxRoutineOf(TVSELF)},
        // The code-check commands.
        {"FCXMEM", UxRoutineOf(FCXMEM)},
        {"FCDELU", UxRoutineOf(FCDELU)},         {"FCSDEF", UxRoutineOf(FCSDEF)},
        {"TVCLST", UxRoutineOf(TVCLST)},
        {"TVDELU", UxRoutineOf(TVDELU)},         {"TVDFPA", UxRoutineOf(TVDFPA)},
        {"TVDISP", UxRoutineOf(TVDISP)},
        {"TVDLTR", UxRoutineOf(TVDLTR)},         {"TVDUMP", UxRoutineOf(TVDUMP)},
        {"TVDUMR", UxRoutineOf(TVDUMR)},         {"TVDVTF", UxRoutineOf(TVDVTF)},
        {"TVEXIT", UxRoutineOf(TVEXIT)},         {"TVHOTS", UxRoutineOf(TVHOTS)},
        {"TVINIT", UxRoutineOf(TVINIT)},         {"TVMSCF", UxRoutineOf(TVMSCF)},
        {"TVMSNC", UxRoutineOf(TVMSNC)},         {"TVPRIF", UxRoutineOf(TVPRIF)},
        {"TVPRIU", UxRoutineOf(TVPRIU)},
        {"TVPRAD", UxRoutineOf(TVPRAD)},
        {"TVRESF", UxRoutineOf(TVRESF)},         {"TVRUNC", UxRoutineOf(TVRUNC)},
        {"TVSDEF", UxRoutineOf(TVSDEF)},
        {"TVSELE", UxRoutineOf(TVSELE)},         {"TVVIEW", UxRoutineOf(TVVIEW)},
        {"TVWLDA", UxRoutineOf(TVWLDA)},
        {"TVWLDC", UxRoutineOf(TVWLDC)},         {"TVDTRF", UxRoutineOf(TVDTRF)},
        {"TVCLCOM", UxRoutineOf(TVCLCOM)},       {"TVLTDCreate", UxRoutineOf(TVLTDCreate)},
        {"TVLTDAssign", UxRoutineOf(TVLTDAssign)}, {"TVSBMDefPar", UxRoutineOf(TVSBMDefPar)},
        {"HXCSET", UxRoutineOf(HXCSET)},
        // The environment commands come last, in their own order.
        {"QVCASS", UxRoutineOf(QVCASS)},         {"QVCCRE", UxRoutineOf(QVCCRE)},
        {"QVCDEL", UxRoutineOf(QVCDEL)},         {"QVCDIS", UxRoutineOf(QVCDIS)},
        {"QVCPRI", UxRoutineOf(QVCPRI)},         {"QVCLST", UxRoutineOf(QVCLST)},
    };
    // HXCSET is registered by HXBIND and once more in its place: one entry.
    ASSERT_EQ(toolkit::callback_count(), expected.size());
    // The count check above ends the test when the sizes differ, so k stays inside both tables.
    // With the 67 rows listed, k runs from 0 (VERSION_0) through 60 (HXCSET) to 66 (QVCLST).
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const CallbackEntry& e = toolkit::callback_at(k);
        // The checks in this loop are EXPECTs, so one run reports each entry that is out of place.
        // If FCDELU and FCSDEF changed places, for example, the name and the routine would both
        // differ at k = 30 and k = 31.
        EXPECT_EQ(e.name, expected[k].first);
        EXPECT_EQ(e.kind, 1) << e.name;
        EXPECT_EQ(e.routine, expected[k].second) << e.name;
        // Looks the routine up by name instead of by index, so it also shows that the name leads
        // to this routine and not to another entry.
        EXPECT_EQ(UxCbkFind(expected[k].first), expected[k].second) << e.name;
    }
}

// The fixture has already filled the table, so a null result here means that this name is not
// bound, not that the table is empty. Once RSTROP is registered this test fails, and so does the
// count in the test above; the name then has to move from this list to the expected rows.
TEST_F(Registration, NamesWithoutARoutineYetAreNotFound) {
    // Routines of modules that are not part of the program yet have no fallback.
    for (const char* name : {"RSTROP"})
        EXPECT_EQ(UxCbkFind(name), nullptr) << name;
}
