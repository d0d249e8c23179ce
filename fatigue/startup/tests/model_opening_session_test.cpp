// fatigue/startup/tests/model_opening_session_test.cpp
//
// The start of a session on an existing model, as a user meets it: a model file whose
// directory table is damaged, a model that another session has open, the starts after
// a session was killed, the refusals that end a start, and a saved run on a disk that
// fills. A small generated plate is transferred into a model once; each test works on
// a copy of that model in a folder of its own.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model_session_support.hpp"
#include "plate_session_fixture.hpp"
#include "storage/kernel/commit_points.hpp"
#include "storage/kernel/fault_injection.hpp"
#include "storage/kernel/kernel_services.hpp"
#include "storage/kernel/rollback_journal.hpp"

namespace {

using model_session::has;

const char kRun[] =
    "SELECT ELEMENTS INCLUDE ALL\n"
    "RUN FATIGUE-CHECK FIRST 'first run' ELEMENT-FATIGUE-CHECK YES ALL\n"
    "FILE EXIT\n";

const char kPrintFirst[] =
    "SET PRINT FILE 60 24 './' 'first' LANDSCAPE\n"
    "PRINT FATIGUE-CHECK-RESULTS FIRST ELEMENT WORST-USAGE-FACTOR FULL ABOVE 0 : : :\n"
    "FILE EXIT\n";

std::vector<char> bytes_of(const std::filesystem::path& p) {
    if (!std::filesystem::exists(p)) return {};
    std::vector<char> bytes(static_cast<std::size_t>(std::filesystem::file_size(p)));
    std::ifstream(p, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

void poke(const std::filesystem::path& file, std::int64_t offset, std::int32_t value) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(offset);
    const auto u = static_cast<std::uint32_t>(value);
    const char b[4] = {static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16),
                       static_cast<char>(u >> 24)};
    f.write(b, 4);
}

int count_of(const std::string& text, std::string_view part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A session on the model "CUT" of the folder, the processor time fixed (the run record
// keeps it) so that every session writes the same words.
model_session::Session session(const std::filesystem::path& folder, const std::string& status, const std::string& input,
                               const std::function<void()>& bind = {}) {
    return model_session::run(folder, "CUT", status, input, [&] {
        platform::SystemFacts facts = platform::system_facts_override();
        facts.processor_seconds = 1.0;
        platform::set_system_facts(facts);
        if (bind) bind();
    });
}

// The model of the transferred plate with its wave data, made once.
const std::filesystem::path& reference_folder() {
    static const std::filesystem::path folder = [] {
        const auto f = model_session::folder("model_opening_reference");
        model_session::write_results_file(f, "plate", model_session::plate_options(2, 1, 2, 3));
        const auto s = session(f, "NEW",
                               std::string(model_session::kOpenAndTransfer) + model_session::kTwoDirectionWaves +
                                   "FILE EXIT\n");
        EXPECT_EQ(s.exit_status, 0) << s.output;
        return f;
    }();
    return folder;
}

// A folder of the test's own holding the reference model and its results file.
std::filesystem::path copy_of_reference(const std::string& name) {
    const auto folder = model_session::folder("model_opening_" + name);
    for (const char* file : {"CUT.MOD", "plate.BXN"})
        std::filesystem::copy_file(reference_folder() / file, folder / file);
    return folder;
}

// The model of the folder killed at the page write of its run (half-way through the
// run's writes): the model file and its hot journal as the kill left them.
void kill_in_run(const std::filesystem::path& folder, std::int64_t page_write) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        storage::reset_fault_counts();
        storage::arm_fault_cut(storage::FaultPoint::kPageWrite, page_write);
        (void)session(folder, "OLD", kRun);
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == storage::kCutExitStatus) << status;
}

// The page writes of the run of a session that is not cut.
std::int64_t page_writes_of_the_run() {
    static const std::int64_t writes = [] {
        const auto folder = model_session::folder("model_opening_page_writes");
        for (const char* file : {"CUT.MOD", "plate.BXN"})
            std::filesystem::copy_file(reference_folder() / file, folder / file);
        storage::reset_fault_counts();
        EXPECT_EQ(session(folder, "OLD", kRun).exit_status, 0);
        return storage::fault_counts().page_writes;
    }();
    return writes;
}

// The print of run FIRST from the model of the folder (in a folder of its own).
std::vector<std::string> first_run_print(const std::filesystem::path& from, const std::string& name) {
    const auto folder = model_session::folder("model_opening_print_" + name);
    for (const char* file : {"CUT.MOD", "plate.BXN"}) std::filesystem::copy_file(from / file, folder / file);
    const auto s = session(folder, "OLD", kPrintFirst);
    EXPECT_EQ(s.exit_status, 0) << s.output;
    return model_session::print_pages(folder / "first.LIS");
}

}  // namespace

// A word of the directory table that names no directory, or a record word past the
// end of the file, is a damaged model file: the start is refused with that message
// (the word and its value) and exit status 1, before anything is written: the model
// file is as it was, byte for byte, with no journal and no dump left. The words: the
// first record of the entries of the common data and of the superelement (0, negative,
// the header's record, a record inside another directory's area, the last record of
// the file and one past it, far past), their control part lengths and largest sizes
// (0, too large for the file), a page-map word of an area (past the end of the file).
// A neighbour word that the opening can live with (the count of records in use, which
// it takes from the file, a title word) opens the model.
TEST(ModelOpeningSession, DamagedDirectoryWordsAreRefusedAndTheModelIsLeftAsItWas) {
    const std::vector<char> sound = bytes_of(reference_folder() / "CUT.MOD");
    const auto word_at = [&](std::int64_t offset) {
        std::int32_t v = 0;
        std::memcpy(&v, sound.data() + offset, 4);
        return v;
    };
    const std::int32_t records = static_cast<std::int32_t>(sound.size() / 16384);
    const std::int32_t first1 = word_at(112), first2 = word_at(204), length1 = word_at(116);
    // The first page-map word of directory 1's area (its control part follows its first record).
    const std::int64_t map1 = 16384LL * (first1 - 1) + 4LL * length1;
    ASSERT_GE(first1, 2);
    ASSERT_GT(first2, first1 + 1);
    struct Case {
        std::int64_t offset;  // of the words written
        std::int32_t value;   // written there
        int words;            // words written from there
        bool refused;
        std::string word;     // what the message says of the word
    };
    const auto at = [](std::int32_t value, std::int64_t word) {
        char b[80];
        std::snprintf(b, sizeof b, "Impossible value %12d at word %8lld of the file", value, static_cast<long long>(word));
        return std::string(b);
    };
    const std::vector<Case> cases = {
        {112, 0, 1, true, at(0, 29)},                  // the first record of entry 1
        {112, -1, 1, true, at(-1, 29)},
        {112, 1, 1, true, at(1, 29)},                  // the header's record
        {112, first2 + 1, 1, true, at(first2 + 1, 29)},  // inside directory 2's area
        {112, records, 1, true, at(records, 29)},
        {112, records + 1, 1, true, at(records + 1, 29)},
        {112, 99999999, 1, true, at(99999999, 29)},
        {204, 0, 1, true, at(0, 52)},                  // the first record of entry 2
        {204, records + 1, 1, true, at(records + 1, 52)},
        {204, 999999, 1, true, at(999999, 52)},
        {116, 0, 1, true, at(0, 30)},                  // entry 1's control part length
        {116, 99999999, 1, true, at(99999999, 30)},
        {120, 0, 1, true, at(0, 31)},                  // entry 1's largest size
        {208, 0, 1, true, at(0, 53)},                  // entry 2's control part length
        {map1, records + 1, 1, true, at(records + 1, map1 / 4 + 1)},  // a page-map word
        {map1, 999999, 1, true, at(999999, map1 / 4 + 1)},
        // A whole entry gone: the file is sound, the model lacks a directory it must
        // have (the common data, the superelement's).
        {112, 0, 3, true, "its directory table holds no directory 1."},
        {204, 0, 3, true, "its directory table holds no directory 2."},
        {108, 0, 1, false, ""},  // records in use
        {200, 0, 1, false, ""},  // the last title word of entry 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("offset " + std::to_string(c.offset) + ", value " + std::to_string(c.value) + ", words " +
                     std::to_string(c.words));
        const auto folder = copy_of_reference("damaged_" + std::to_string(&c - cases.data()));
        for (int w = 0; w < c.words; ++w) poke(folder / "CUT.MOD", c.offset + 4 * w, c.value);
        const std::vector<char> damaged = bytes_of(folder / "CUT.MOD");
        const auto s = session(folder, "OLD", "FILE EXIT\n");
        if (!c.refused) {
            EXPECT_EQ(s.exit_status, 0) << s.output;
            continue;
        }
        EXPECT_EQ(s.exit_status, 1);
        EXPECT_TRUE(has(s.output, "DATABASE file is DAMAGED")) << s.output;
        EXPECT_TRUE(has(s.output, c.word)) << s.output;
        for (const char* wrong : {"PROGRAMMING ERROR", "FATAL", "contact your", "An error occured", "empty or incomplete"})
            EXPECT_FALSE(has(s.output, wrong)) << wrong << "\n" << s.output;
        EXPECT_TRUE(bytes_of(folder / "CUT.MOD") == damaged);
        EXPECT_FALSE(std::filesystem::exists(folder / "CUT.MOD-journal"));
        EXPECT_FALSE(std::filesystem::exists(folder / "rqdump.dmp"));
        // The word mended, the model opens again.
        std::ofstream(folder / "CUT.MOD", std::ios::binary).write(sound.data(), static_cast<std::streamsize>(sound.size()));
        EXPECT_EQ(session(folder, "OLD", "FILE EXIT\n").exit_status, 0);
    }
}

// A second session on a model whose first session is under way (held at the opening of
// its model, before its run) is refused,
// naming the first session's process, and changes neither the model, its journal nor
// the command journal, whether it asks for the old model or a new one of the name. The
// first session then runs, and its run prints as that of a session never met.
TEST(ModelOpeningSession, ASecondSessionIsRefusedWhileTheFirstRuns) {
    const auto alone = copy_of_reference("alone");
    ASSERT_EQ(session(alone, "OLD", kRun).exit_status, 0);
    const std::vector<std::string> expected = first_run_print(alone, "alone");
    ASSERT_FALSE(expected.empty());

    const auto folder = copy_of_reference("two_sessions");
    int held[2], go[2];
    ASSERT_EQ(::pipe(held), 0);
    ASSERT_EQ(::pipe(go), 0);
    std::fflush(nullptr);
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        const auto s = session(folder, "OLD", kRun, [&] {
            auto count_nodes = fatigue::model_hooks().node_check;
            fatigue::model_hooks().node_check = [&, count_nodes](std::span<float> window, std::int32_t& status) {
                const char mark = 'h';
                (void)!::write(held[1], &mark, 1);
                char answer = 0;
                (void)!::read(go[0], &answer, 1);
                if (count_nodes) count_nodes(window, status);
            };
        });
        ::_exit(s.exit_status == 0 && has(s.output, "Run FIRST completed.") ? 0 : 3);
    }
    char mark = 0;
    ASSERT_EQ(::read(held[0], &mark, 1), 1);
    const std::vector<char> model = bytes_of(folder / "CUT.MOD"), journal = bytes_of(folder / "CUT.MOD-journal"),
                            commands = bytes_of(folder / "CUT.JNL");
    // The second session runs in a folder of its own (its input and output files are
    // there), on the first one's model.
    const auto elsewhere = model_session::folder("model_opening_second_session");
    for (const char* status : {"OLD", "NEW"}) {
        SCOPED_TRACE(status);
        const auto second = model_session::run(elsewhere, "CUT", status, "FILE EXIT\n", {},
                                               {"/PREFIX='" + folder.string() + "/'"});
        EXPECT_EQ(second.exit_status, 1);
        EXPECT_TRUE(has(second.output, "is in use by process " + std::to_string(first))) << second.output;
        EXPECT_FALSE(has(second.output, "contact your")) << second.output;
        EXPECT_TRUE(bytes_of(folder / "CUT.MOD") == model);
        EXPECT_TRUE(bytes_of(folder / "CUT.MOD-journal") == journal);
        EXPECT_TRUE(bytes_of(folder / "CUT.JNL") == commands);
        EXPECT_FALSE(std::filesystem::exists(folder / "CUT.MOD.bak"));
    }
    const char answer = 'g';
    ASSERT_EQ(::write(go[1], &answer, 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    for (int fd : {held[0], held[1], go[0], go[1]}) ::close(fd);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(first_run_print(folder, "two_sessions"), expected);
}

// A session killed in its run (a page write, a sync) or between two commands: the next
// start says what its recovery did and nothing else, and a session that ends in order
// after it leaves a model that starts without a word about an earlier end.
TEST(ModelOpeningSession, AfterAKillAndItsRecoveryTheNextStartWarnsOfNothing) {
    storage::FaultCounts total;
    {
        const auto uncut = copy_of_reference("uncut");
        storage::reset_fault_counts();
        ASSERT_EQ(session(uncut, "OLD", kRun).exit_status, 0);
        total = storage::fault_counts();
    }
    struct Case {
        const char* what;
        storage::FaultPoint point;
        std::int64_t at;       // the call of the point that is cut (0: after the second commit point)
        const char* recovery;  // what the next start says
    };
    const Case cases[] = {
        {"page write in the run", storage::FaultPoint::kPageWrite, total.page_writes / 2,
         "the changes of the command in progress were undone;"},
        {"sync in the run", storage::FaultPoint::kSync, total.syncs / 2, "was not closed;"},
        {"between two commands", storage::FaultPoint::kSync, 0,
         "the model is as it was after the last completed command."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto folder = copy_of_reference(std::string("killed_") + std::to_string(&c - cases));
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            storage::reset_fault_counts();
            if (c.at > 0) storage::arm_fault_cut(c.point, c.at);
            int commits = 0;
            (void)session(folder, "OLD", kRun, [&] {
                if (c.at == 0)
                    storage::set_commit_observer([&](std::int32_t) {
                        if (++commits == 2) storage::cut_now();
                    });
            });
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == storage::kCutExitStatus) << status;
        const auto recovering = session(folder, "OLD", "FILE EXIT\n");
        EXPECT_EQ(recovering.exit_status, 0) << recovering.output;
        EXPECT_TRUE(has(recovering.output, c.recovery)) << recovering.output;
        EXPECT_FALSE(has(recovering.output, "NOT BEEN CLOSED")) << recovering.output;
        EXPECT_FALSE(has(recovering.output, "may be incorrect or incomplete")) << recovering.output;
        for (int start = 0; start < 2; ++start) {
            const auto next = session(folder, "OLD", "FILE EXIT\n");
            EXPECT_EQ(next.exit_status, 0) << next.output;
            for (const char* word : {"NOT BEEN CLOSED", "was not closed", "undone"})
                EXPECT_FALSE(has(next.output, word)) << word << "\n" << next.output;
        }
    }
}

// The starts refused for the model itself say why the model is not opened and nothing
// more: a journal that cannot be used, and an old model that does not exist (which
// also says how a model is made). Nothing is made or changed.
TEST(ModelOpeningSession, RefusedStartsSayOnlyWhyTheModelIsNotOpened) {
    const auto folder = copy_of_reference("refused");
    // A model file left open, beside a journal cut inside its header.
    std::vector<char> model = bytes_of(folder / "CUT.MOD");
    const std::int32_t opened = static_cast<unsigned char>(model[16]) | static_cast<unsigned char>(model[17]) << 8;
    poke(folder / "CUT.MOD", 16, opened + 1);
    model = bytes_of(folder / "CUT.MOD");
    std::ofstream(folder / "CUT.MOD-journal", std::ios::binary) << std::string(30, 'x');
    const auto s = session(folder, "OLD", "FILE EXIT\n");
    EXPECT_EQ(s.exit_status, 1);
    EXPECT_TRUE(has(s.output, "is not opened: its journal")) << s.output;
    EXPECT_TRUE(has(s.output, "The journal is left in place.")) << s.output;
    for (const char* wrong : {"An error occured during initialization", "Call to RQDBFO", "contact your"})
        EXPECT_FALSE(has(s.output, wrong)) << wrong << "\n" << s.output;
    EXPECT_TRUE(bytes_of(folder / "CUT.MOD") == model);
    EXPECT_EQ(bytes_of(folder / "CUT.MOD-journal").size(), 30u);

    const auto missing = model_session::run(folder, "NOPE", "OLD", "FILE EXIT\n");
    EXPECT_EQ(missing.exit_status, 1);
    EXPECT_TRUE(has(missing.output, "The model file NOPE.MOD does not exist.")) << missing.output;
    EXPECT_TRUE(has(missing.output, "/STATUS=New makes a new model of that name.")) << missing.output;
    for (const char* wrong : {"Failed to OPEN", "FILE NOT FOUND", "contact your", "An error occured"})
        EXPECT_FALSE(has(missing.output, wrong)) << wrong << "\n" << missing.output;
    EXPECT_FALSE(std::filesystem::exists(folder / "NOPE.MOD"));
}

// A saved run on a disk that fills (every write of the model file fails with "no space
// left on device" from the commit point before the run on): the run ends saying once
// that the disk is full, with the model file's name and the space its capacity check
// estimated; a failed write is not called a read and no dump is tried; exit status 1,
// and the next start finds the model as it was before the run.
TEST(ModelOpeningSession, ASavedRunOnAFullDiskIsSaidOnceAndTheModelIsAsBeforeTheRun) {
    const auto folder = copy_of_reference("full_disk");
    struct Unlimited {
        ~Unlimited() {
            storage::limit_disk_space(-1);
            storage::set_commit_observer({});
        }
    } unlimited;
    const auto s = session(folder, "OLD", kRun, [] {
        storage::set_commit_observer([](std::int32_t) {
            const auto& command = storage::kernel_hooks().command_in_progress;
            if (command && has(command(), "SELECT ELEMENTS")) storage::limit_disk_space(0);
        });
    });
    storage::limit_disk_space(-1);
    storage::set_commit_observer({});
    EXPECT_EQ(s.exit_status, 1);
    EXPECT_EQ(count_of(s.output, "The disk is full"), 1) << s.output;
    EXPECT_TRUE(has(s.output, "CUT.MOD")) << s.output;
    EXPECT_TRUE(has(s.output, "NO SPACE LEFT ON DEVICE")) << s.output;
    // The estimate of the capacity check, said as the least the run needs, on whole
    // lines (no line of the message continued on the next).
    EXPECT_TRUE(has(s.output, "The run's saved results alone need at least")) << s.output;
    EXPECT_TRUE(has(s.output, "bytes); their pages and the journal need more.")) << s.output;
    EXPECT_FALSE(has(s.output, "&\n")) << s.output;
    for (const char* wrong : {"Failed to READ", "RQDUMP", "PROGRAMMING ERROR", "Run FIRST completed."})
        EXPECT_FALSE(has(s.output, wrong)) << wrong << "\n" << s.output;
    EXPECT_FALSE(std::filesystem::exists(folder / "rqdump.dmp"));
    const auto next = session(folder, "OLD", "FILE EXIT\n");
    EXPECT_EQ(next.exit_status, 0) << next.output;
    EXPECT_TRUE(has(next.output, "No Fatigue Check Results exist.")) << next.output;
    // And the run, on a disk with room, runs as it would have.
    EXPECT_EQ(session(folder, "OLD", kRun).exit_status, 0);
}

// A rollback journal as an earlier version wrote it (the first format: no count of its
// entries, no command) holds nothing that tells a journal cut at the end of an entry
// from a whole one. The start is refused for every such journal, whole, with a byte
// flipped, cut inside an entry or cut at the end of one: exit status 1, the reason
// said, and the model file and the journal left byte for byte as they were.
TEST(ModelOpeningSession, AJournalOfTheFirstFormatIsRefusedWholeOrDamaged) {
    const auto killed = copy_of_reference("first_format_killed");
    kill_in_run(killed, page_writes_of_the_run() / 2);
    ASSERT_TRUE(std::filesystem::exists(killed / "CUT.MOD-journal"));
    const std::vector<char> model = bytes_of(killed / "CUT.MOD"), hot = bytes_of(killed / "CUT.MOD-journal");
    // The journal of the present format made one of the first: format word 1, the
    // header sealed again, the count slots and the command block taken out.
    namespace jn = storage::journal;
    std::vector<char> first = hot;
    first[8] = 1;
    const std::uint64_t sum = jn::checksum(std::as_bytes(std::span<const char>(first).first(56)));
    for (int k = 0; k < 8; ++k) first[56 + static_cast<std::size_t>(k)] = static_cast<char>(sum >> (8 * k));
    first.erase(first.begin() + jn::kHeaderBytes, first.begin() + jn::kPreambleBytes);
    const std::size_t entries = (first.size() - jn::kHeaderBytes) / jn::kEntryBytes;
    ASSERT_GE(entries, 4u);
    ASSERT_EQ(first.size(), jn::kHeaderBytes + entries * jn::kEntryBytes);
    struct Case {
        std::string what;
        std::vector<char> journal;
    };
    std::vector<Case> cases = {{"whole", first}};
    cases.push_back({"a byte flipped in an entry", first});
    cases.back().journal[jn::kHeaderBytes + jn::kEntryBytes + 8 + 300] ^= 0x10;
    cases.push_back({"cut inside an entry", std::vector<char>(first.begin(), first.end() - jn::kEntryBytes / 2)});
    cases.push_back({"cut at the end of entry " + std::to_string(entries / 2),
                     std::vector<char>(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(
                                                                         jn::kHeaderBytes + entries / 2 * jn::kEntryBytes))});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto folder = copy_of_reference("first_format_" + std::to_string(&c - cases.data()));
        std::ofstream(folder / "CUT.MOD", std::ios::binary | std::ios::trunc)
            .write(model.data(), static_cast<std::streamsize>(model.size()));
        std::ofstream(folder / "CUT.MOD-journal", std::ios::binary)
            .write(c.journal.data(), static_cast<std::streamsize>(c.journal.size()));
        const auto s = session(folder, "OLD", "FILE EXIT\n");
        EXPECT_EQ(s.exit_status, 1) << s.output;
        EXPECT_TRUE(has(s.output, "it was written by an earlier version; it cannot be checked.")) << s.output;
        EXPECT_TRUE(has(s.output, "The journal is left in place.")) << s.output;
        for (const char* wrong : {"undone", "DATABASE FAILURE", "contact your"})
            EXPECT_FALSE(has(s.output, wrong)) << wrong << "\n" << s.output;
        EXPECT_TRUE(bytes_of(folder / "CUT.MOD") == model);
        EXPECT_TRUE(bytes_of(folder / "CUT.MOD-journal") == c.journal);
    }
    // The journal of the present format that it was made from undoes the run.
    const auto s = session(killed, "OLD", "FILE EXIT\n");
    EXPECT_EQ(s.exit_status, 0) << s.output;
    EXPECT_TRUE(has(s.output, "the changes of the command in progress were undone;")) << s.output;
}

// A model killed in its run when it was started by a symbolic link to it: its journal
// lies beside the file itself, and a start by the file's own name and a start by the
// link each undo the run and give the same model, byte for byte.
TEST(ModelOpeningSession, AModelKilledThroughASymbolicLinkIsRecoveredByEveryName) {
    const auto store = copy_of_reference("symlink_store");
    const auto via = model_session::folder("model_opening_symlink_via");
    std::filesystem::copy_file(store / "plate.BXN", via / "plate.BXN");
    std::filesystem::create_symlink(store / "CUT.MOD", via / "CUT.MOD");
    kill_in_run(via, page_writes_of_the_run() / 2);
    ASSERT_TRUE(std::filesystem::exists(store / "CUT.MOD-journal"));
    EXPECT_FALSE(std::filesystem::exists(via / "CUT.MOD-journal"));
    const std::vector<char> model = bytes_of(store / "CUT.MOD"), journal = bytes_of(store / "CUT.MOD-journal");
    std::vector<std::vector<char>> recovered;
    for (const auto& folder : {store, via}) {
        SCOPED_TRACE(folder.string());
        std::ofstream(store / "CUT.MOD", std::ios::binary | std::ios::trunc)
            .write(model.data(), static_cast<std::streamsize>(model.size()));
        std::ofstream(store / "CUT.MOD-journal", std::ios::binary | std::ios::trunc)
            .write(journal.data(), static_cast<std::streamsize>(journal.size()));
        const auto s = session(folder, "OLD", "FILE EXIT\n");
        EXPECT_EQ(s.exit_status, 0) << s.output;
        EXPECT_TRUE(has(s.output, "the changes of the command in progress were undone;")) << s.output;
        EXPECT_TRUE(has(s.output, "No Fatigue Check Results exist.")) << s.output;
        for (const char* wrong : {"DATABASE FAILURE", "DAMAGED", "another model file"})
            EXPECT_FALSE(has(s.output, wrong)) << wrong << "\n" << s.output;
        EXPECT_FALSE(std::filesystem::exists(store / "CUT.MOD-journal"));
        EXPECT_FALSE(std::filesystem::exists(via / "CUT.MOD-journal"));
        EXPECT_TRUE(std::filesystem::is_symlink(via / "CUT.MOD"));
        recovered.push_back(bytes_of(store / "CUT.MOD"));
    }
    EXPECT_TRUE(recovered[0] == recovered[1]);
    // The model then runs by the link as by its name.
    EXPECT_EQ(session(via, "OLD", kRun).exit_status, 0);
    EXPECT_FALSE(first_run_print(store, "symlink").empty());
}

// A model file of two names (a hard link) has a journal that one name finds and the
// other does not: a start by either name is refused, saying why, and writes nothing,
// neither the model nor the journal a kill left beside one of them. With one name
// left, the start undoes the killed run.
TEST(ModelOpeningSession, AModelOfTwoHardLinksIsRefusedByEitherNameAndWrittenByNeither) {
    const auto store = copy_of_reference("hard_link_store");
    kill_in_run(store, page_writes_of_the_run() / 2);
    ASSERT_TRUE(std::filesystem::exists(store / "CUT.MOD-journal"));
    const auto other = model_session::folder("model_opening_hard_link_other");
    std::filesystem::copy_file(store / "plate.BXN", other / "plate.BXN");
    std::filesystem::create_hard_link(store / "CUT.MOD", other / "CUT.MOD");
    const std::vector<char> model = bytes_of(store / "CUT.MOD"), journal = bytes_of(store / "CUT.MOD-journal");
    for (const auto& folder : {other, store}) {
        SCOPED_TRACE(folder.string());
        const auto s = session(folder, "OLD", "FILE EXIT\n");
        EXPECT_EQ(s.exit_status, 1) << s.output;
        EXPECT_TRUE(has(s.output, "is not opened: it has 2 names (hard links)")) << s.output;
        for (const char* wrong : {"undone", "DATABASE FAILURE", "contact your", "An error occured"})
            EXPECT_FALSE(has(s.output, wrong)) << wrong << "\n" << s.output;
        EXPECT_TRUE(bytes_of(store / "CUT.MOD") == model);
        EXPECT_TRUE(bytes_of(store / "CUT.MOD-journal") == journal);
        EXPECT_FALSE(std::filesystem::exists(other / "CUT.MOD-journal"));
        EXPECT_EQ(std::filesystem::hard_link_count(store / "CUT.MOD"), 2u);
    }
    std::filesystem::remove(other / "CUT.MOD");
    const auto s = session(store, "OLD", "FILE EXIT\n");
    EXPECT_EQ(s.exit_status, 0) << s.output;
    EXPECT_TRUE(has(s.output, "the changes of the command in progress were undone;")) << s.output;
}

// A model killed in its run whose journal was then removed by hand holds pages of the
// run beside pages of the model before it. Its damage is said as damage wherever it
// is met: by the opening (a directory whose pages the file does not hold), before
// anything is written, or by the command that meets it, which ends the program saying
// that the model file is damaged. Exit status 1, no walkback of a programming error,
// no dump of the work area.
TEST(ModelOpeningSession, AKilledModelWithoutItsJournalIsSaidToBeDamaged) {
    const std::int64_t writes = page_writes_of_the_run();
    int at_opening = 0, later = 0;
    for (std::int64_t k = 1; k <= 12; ++k) {
        const std::int64_t at = k * writes / 13;
        SCOPED_TRACE("killed at page write " + std::to_string(at));
        const auto folder = copy_of_reference("without_journal_" + std::to_string(k));
        kill_in_run(folder, at);
        ASSERT_TRUE(std::filesystem::remove(folder / "CUT.MOD-journal"));
        const std::vector<char> killed = bytes_of(folder / "CUT.MOD");
        const auto s = session(folder, "OLD", kRun);
        for (const char* wrong : {"PROGRAM WALKBACK", "NOT IMPLEMENTED", "FATAL SYSTEM ERROR", "contact your"})
            EXPECT_FALSE(has(s.output, wrong)) << wrong << "\n" << s.output;
        EXPECT_FALSE(std::filesystem::exists(folder / "rqdump.dmp"));
        if (s.exit_status == 0) continue;
        EXPECT_EQ(s.exit_status, 1) << s.output;
        EXPECT_TRUE(has(s.output, "DATABASE file is DAMAGED")) << s.output;
        if (has(s.output, "Failed to OPEN DATABASE file")) {
            ++at_opening;
            EXPECT_TRUE(bytes_of(folder / "CUT.MOD") == killed);
            EXPECT_FALSE(std::filesystem::exists(folder / "CUT.MOD-journal"));
        } else {
            ++later;
            EXPECT_TRUE(has(s.output, "has previously NOT BEEN CLOSED properly")) << s.output;
            EXPECT_TRUE(has(s.output, "The model file is damaged: nothing more is written to it, and")) << s.output;
        }
    }
    EXPECT_GT(at_opening, 0);
    EXPECT_GT(later, 0);
}

// A model file whose extension is spelt in lower case ("CUT.mod", as a copy made
// elsewhere may spell it) is found as the results files are: an old start opens it and
// a new start replaces it, keeping it as its ".bak" copy; no file of the upper-case
// extension is made.
TEST(ModelOpeningSession, AModelFileOfALowerCaseExtensionIsFound) {
    const auto folder = copy_of_reference("lower_case");
    std::filesystem::rename(folder / "CUT.MOD", folder / "CUT.mod");
    const auto old = session(folder, "OLD", kRun);
    EXPECT_EQ(old.exit_status, 0) << old.output;
    EXPECT_TRUE(has(old.output, "Run FIRST completed.")) << old.output;
    EXPECT_FALSE(has(old.output, "does not exist")) << old.output;
    EXPECT_FALSE(std::filesystem::exists(folder / "CUT.MOD"));
    const std::vector<char> with_run = bytes_of(folder / "CUT.mod");
    const auto fresh = session(folder, "NEW", "FILE EXIT\n");
    EXPECT_EQ(fresh.exit_status, 0) << fresh.output;
    EXPECT_TRUE(bytes_of(folder / "CUT.mod.bak") == with_run);
    EXPECT_TRUE(std::filesystem::exists(folder / "CUT.mod"));
    EXPECT_FALSE(std::filesystem::exists(folder / "CUT.MOD"));
}

// A start killed while it opens an old model (at its first write, the opening's count
// in the header): the next start undoes that work and names it as the opening of the
// model, not as the start dialog's words.
TEST(ModelOpeningSession, AnOpeningCutShortIsNamedAsTheOpeningOfTheModel) {
    const auto folder = copy_of_reference("opening_cut");
    const std::vector<char> model = bytes_of(folder / "CUT.MOD");
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        storage::reset_fault_counts();
        storage::arm_fault_cut(storage::FaultPoint::kPageWrite, 1);
        (void)session(folder, "OLD", "FILE EXIT\n");
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == storage::kCutExitStatus) << status;
    ASSERT_TRUE(std::filesystem::exists(folder / "CUT.MOD-journal"));
    const auto s = session(folder, "OLD", "FILE EXIT\n");
    EXPECT_EQ(s.exit_status, 0) << s.output;
    EXPECT_TRUE(has(s.output, "that command was:")) << s.output;
    EXPECT_TRUE(has(s.output, "  the opening of the model")) << s.output;
    EXPECT_FALSE(has(s.output, "JnlDbs")) << s.output;
}
