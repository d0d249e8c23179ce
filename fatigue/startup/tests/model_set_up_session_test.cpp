// fatigue/startup/tests/model_set_up_session_test.cpp
//
// The set-up of a new model by its first start. It is said to be complete only once it
// has reached its commit point; a set-up that did not get there (a kill at any of its
// syncs, a full disk) leaves a file that the next start says plainly holds no model,
// never a journal "written for another model file", also when the folder was copied
// (the file then has another number than its journal names); a new start makes the
// model anew.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model_session_support.hpp"
#include "plate_session_fixture.hpp"
#include "storage/kernel/commit_points.hpp"
#include "platform/sys/file_lock.hpp"
#include "storage/kernel/fault_injection.hpp"
#include "storage/kernel/kernel_services.hpp"

namespace {

using model_session::has;

// The model file put in place again under its name as a copy does it: the same bytes
// in a file of another number.
void copy_in_place(const std::filesystem::path& file) {
    const auto copy = std::filesystem::path(file.string() + ".copy");
    std::filesystem::copy_file(file, copy);
    std::filesystem::rename(copy, file);
}

// The next start of a model whose set-up did not complete: refused, saying so, with the
// file emptied and its journal gone; a second start says the file is empty; a new start
// makes the model.
void expect_no_model_then_made_anew(const std::filesystem::path& folder) {
    const auto old = model_session::run(folder, "SETUP", "OLD", "FILE EXIT\n");
    EXPECT_EQ(old.exit_status, 1) << old.output;
    EXPECT_TRUE(has(old.output, "holds no model:")) << old.output;
    // What the set-up wrote is undone, or it had written nothing yet.
    EXPECT_TRUE(has(old.output, "the program ended while the model was being set up") ||
                has(old.output, "it is empty, as a set-up that did not complete leaves it."))
        << old.output;
    EXPECT_TRUE(has(old.output, "/STATUS=New makes a new model of that name.")) << old.output;
    for (const char* wrong : {"another model file", "move the journal away", "empty or incomplete", "contact your"})
        EXPECT_FALSE(has(old.output, wrong)) << wrong << "\n" << old.output;
    EXPECT_EQ(std::filesystem::file_size(folder / "SETUP.MOD"), 0u);
    EXPECT_FALSE(std::filesystem::exists(folder / "SETUP.MOD-journal"));
    const auto again = model_session::run(folder, "SETUP", "OLD", "FILE EXIT\n");
    EXPECT_EQ(again.exit_status, 1) << again.output;
    EXPECT_TRUE(has(again.output, "it is empty, as a set-up that did not complete leaves it.")) << again.output;
    const auto fresh = model_session::run(folder, "SETUP", "NEW", "FILE EXIT\n");
    EXPECT_EQ(fresh.exit_status, 0) << fresh.output;
    EXPECT_TRUE(has(fresh.output, "Initialization completed correctly")) << fresh.output;
}

}  // namespace

// A set-up killed at each of its syncs up to the one that completes its commit point:
// the model file and its journal as the kill left them, copied in place. Before the
// commit point is complete, the next start finds no model; a kill at its last sync
// comes after the journal was emptied, so the model, complete, opens.
TEST(ModelSetUpSession, ASetUpKilledAtAnyOfItsSyncsIsSaidToHoldNoModel) {
    std::int64_t syncs = 0;
    {
        const auto folder = model_session::folder("model_set_up_uncut");
        storage::reset_fault_counts();
        const auto s = model_session::run(folder, "SETUP", "NEW", "FILE EXIT\n", [&] {
            storage::set_commit_observer([&](std::int32_t) {
                if (syncs == 0) syncs = storage::fault_counts().syncs;
            });
        });
        storage::set_commit_observer({});
        ASSERT_EQ(s.exit_status, 0) << s.output;
        ASSERT_GE(syncs, 2);
    }
    for (std::int64_t n = 1; n <= syncs; ++n) {
        SCOPED_TRACE("killed at sync " + std::to_string(n) + " of " + std::to_string(syncs));
        const auto folder = model_session::folder("model_set_up_cut_" + std::to_string(n));
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            storage::reset_fault_counts();
            storage::arm_fault_cut(storage::FaultPoint::kSync, n);
            const auto s = model_session::run(folder, "SETUP", "NEW", "FILE EXIT\n");
            ::_exit(s.exit_status == 0 ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == storage::kCutExitStatus) << status;
        copy_in_place(folder / "SETUP.MOD");
        if (n < syncs) {
            expect_no_model_then_made_anew(folder);
            continue;
        }
        const auto s = model_session::run(folder, "SETUP", "OLD", "FILE EXIT\n");
        EXPECT_EQ(s.exit_status, 0) << s.output;
        EXPECT_TRUE(has(s.output, "This database contains no superelements")) << s.output;
    }
}

// The set-up is said to be complete only after its commit point: at the commit the
// screen holds no such word, at the end of the start it does.
TEST(ModelSetUpSession, ASetUpIsSaidCompleteOnlyAfterItsCommitPoint) {
    const auto folder = model_session::folder("model_set_up_said");
    std::string at_commit;
    bool first = true;
    const auto s = model_session::run(folder, "SETUP", "NEW", "FILE EXIT\n", [&] {
        storage::set_commit_observer([&](std::int32_t) {
            if (!first) return;
            first = false;
            std::fflush(stdout);
            at_commit = lmtest::read_file(folder / "output.txt");
        });
    });
    storage::set_commit_observer({});
    ASSERT_EQ(s.exit_status, 0) << s.output;
    EXPECT_TRUE(has(at_commit, "Initializing the TARVIK model file")) << at_commit;
    EXPECT_FALSE(has(at_commit, "Initialization completed correctly")) << at_commit;
    EXPECT_TRUE(has(s.output, "Initialization completed correctly")) << s.output;
}

// A set-up on a disk that fills once the new file has its header: the start says that
// the set-up could not be completed, and why, never that it was; exit status 1.
TEST(ModelSetUpSession, ASetUpOnAFullDiskSaysItDidNotComplete) {
    const auto folder = model_session::folder("model_set_up_full_disk");
    struct Unlimited {
        ~Unlimited() { storage::limit_disk_space(-1); }
    } unlimited;
    storage::limit_disk_space(16384);
    const auto s = model_session::run(folder, "SETUP", "NEW", "FILE EXIT\n");
    storage::limit_disk_space(-1);
    EXPECT_EQ(s.exit_status, 1) << s.output;
    EXPECT_TRUE(has(s.output, "The set-up of the model could not be completed:")) << s.output;
    EXPECT_TRUE(has(s.output, "NO SPACE LEFT ON DEVICE")) << s.output;
    for (const char* wrong : {"Initialization completed correctly", "Please proceed as follows", "contact your"})
        EXPECT_FALSE(has(s.output, wrong)) << wrong << "\n" << s.output;
    expect_no_model_then_made_anew(folder);
}

// A start whose arguments are refused (a text of the model file's name or prefix that
// the model cannot keep) ends before anything is made: exit status 1, the start said
// not completed, and nothing written in the folder, neither the model nor its journal.
TEST(ModelSetUpSession, AStartRefusedForItsArgumentsWritesNothing) {
    struct Case {
        const char* what;
        std::string name;
        std::vector<std::string> extra;
    };
    const std::string ae_ro = "\xC3\x86r\xC3\xB8";
    const Case cases[] = {
        {"a new model's name", ae_ro, {}},
        {"an old model's name", ae_ro, {"/STATUS=Old"}},
        {"a prefix", "SETUP", {"/PREFIX='./" + ae_ro + "/'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto folder = model_session::folder("model_set_up_refused_" + std::to_string(&c - cases));
        const auto s = model_session::run(folder, c.name, "NEW", "FILE EXIT\n", {}, c.extra);
        EXPECT_EQ(s.exit_status, 1) << s.output;
        EXPECT_TRUE(has(s.output, "cannot be stored: the model keeps characters of 7-bit")) << s.output;
        EXPECT_TRUE(has(s.output, "dialog was refused:")) << s.output;
        EXPECT_FALSE(has(s.output, "Initializing the TARVIK model file")) << s.output;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string file = entry.path().filename().string();
            EXPECT_TRUE(file == "input.txt" || file == "output.txt") << file;
        }
    }
}

// On a file system that gives no locks (ENOLCK, as a network file system without its
// lock service), a start is refused saying why: exit status 1, nothing made for a new
// model, and an old model and its command journal left as they were.
TEST(ModelSetUpSession, AStartOnAFileSystemWithoutLocksIsRefusedSayingWhy) {
    const auto folder = model_session::folder("model_set_up_no_locks");
    ASSERT_EQ(model_session::run(folder, "SETUP", "NEW", "FILE EXIT\n").exit_status, 0);
    const std::string model = lmtest::read_file(folder / "SETUP.MOD"), commands = lmtest::read_file(folder / "SETUP.JNL");
    struct Restore {
        ~Restore() { platform::set_lock_failure({}); }
    } restore;
    platform::set_lock_failure([](std::string_view) { return ENOLCK; });
    for (const char* name : {"SETUP", "OTHER"}) {
        for (const char* status : {"OLD", "NEW"}) {
            SCOPED_TRACE(std::string(name) + " " + status);
            const auto s = model_session::run(folder, name, status, "FILE EXIT\n");
            EXPECT_EQ(s.exit_status, 1) << s.output;
            if (std::string(name) == "OTHER" && std::string(status) == "OLD") continue;  // no such model
            EXPECT_TRUE(has(s.output, "cannot be locked for this session:")) << s.output;
            EXPECT_TRUE(has(s.output, "its file system gives no locks (ENOLCK)")) << s.output;
            EXPECT_FALSE(has(s.output, "OPEN FAILURE")) << s.output;
        }
    }
    platform::set_lock_failure({});
    EXPECT_EQ(lmtest::read_file(folder / "SETUP.MOD"), model);
    EXPECT_EQ(lmtest::read_file(folder / "SETUP.JNL"), commands);
    for (const char* left : {"SETUP.MOD.bak", "SETUP.MOD-journal", "OTHER.MOD", "OTHER.JNL"})
        EXPECT_FALSE(std::filesystem::exists(folder / left)) << left;
}

// FILE TRANSFER on a disk that fills: the full disk is said once, in the words of a
// full disk (the model file, "NO SPACE LEFT ON DEVICE"), with no raw status line of
// the routine that met it; exit status 1, and the next start finds the model as after
// FILE OPEN.
TEST(ModelSetUpSession, ATransferOnAFullDiskIsSaidOnce) {
    const auto folder = model_session::folder("model_set_up_transfer_full_disk");
    model_session::write_results_file(folder, "plate", model_session::plate_options(2, 1, 2, 3));
    struct Unlimited {
        ~Unlimited() {
            storage::limit_disk_space(-1);
            storage::set_commit_observer({});
        }
    } unlimited;
    const auto s = model_session::run(folder, "SETUP", "NEW", std::string(model_session::kOpenAndTransfer) + "FILE EXIT\n",
                                      [] {
                                          storage::set_commit_observer([](std::int32_t) {
                                              const auto& command = storage::kernel_hooks().command_in_progress;
                                              if (command && has(command(), "FILE OPEN")) storage::limit_disk_space(0);
                                          });
                                      });
    storage::limit_disk_space(-1);
    storage::set_commit_observer({});
    EXPECT_EQ(s.exit_status, 1) << s.output;
    int full = 0;
    for (std::size_t at = s.output.find("NO SPACE LEFT ON DEVICE"); at != std::string::npos;
         at = s.output.find("NO SPACE LEFT ON DEVICE", at + 1))
        ++full;
    EXPECT_EQ(full, 1) << s.output;
    EXPECT_TRUE(has(s.output, "The disk is full")) << s.output;
    for (const char* wrong : {"Status = ", "Status =   608", "contact your"})
        EXPECT_FALSE(has(s.output, wrong)) << wrong << "\n" << s.output;
    const auto next = model_session::run(folder, "SETUP", "OLD", "FILE EXIT\n");
    EXPECT_EQ(next.exit_status, 0) << next.output;
    EXPECT_TRUE(has(next.output, "This database contains no superelements")) << next.output;
}
