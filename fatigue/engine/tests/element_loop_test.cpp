// The element loop of a run on one thread and on several: on a transferred model of
// six bricks with two wave directions, the same steps run with 1 and with 8 threads
// must give the same sequence of set-ups' and checks' messages, stored results
// (bit for bit), usage entries, ending and run state after the loop, also when the loop ends early on a
// capacity stop before a check, a failed store, a failing member set-up or an
// element whose stresses cannot be read.
#include "fatigue/engine/element_loop.hpp"
#include "fatigue/engine/thread_start.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "environment/library/scatter_diagrams.hpp"
#include "fatigue/engine/tests/synthetic_environment.hpp"
#include "fatigue/model/tests/transferred_model_fixture.hpp"
#include "fatigue/stress/check_point_stresses.hpp"
#include "femdb/bulk_records.hpp"
#include "femdb/record_reading.hpp"
#include "filestore/dhs_parameters.hpp"
#include "platform/recio/record_io.hpp"
#include "services/messages/message_bridge.hpp"
#include "services/messages/message_module.hpp"
#include "toolkit/linemode/output_queue.hpp"

namespace {

const std::vector<float> kCurve{3.0f, 52.6017e6f, 0.0f, 30.164f, 5.0f, 0.0f, 0.0f, 45.606f, 0.0f, 0.0f};

// Appends the bytes of the values to text.
template <class T>
void bytes(std::string& text, const std::vector<T>& v) {
    const std::size_t at = text.size();
    text.resize(at + v.size() * sizeof(T));
    if (!v.empty()) std::memcpy(text.data() + at, v.data(), v.size() * sizeof(T));
}

class ElementLoop : public fatigue_test::TransferredModel {
protected:
    void TearDown() override {
        services::unbind_message_bridge();
        fatigue::reset_check_point_stresses();
        TransferredModel::TearDown();
    }

    void prepare(std::vector<interface::ModelElement> types = {interface::ModelElement::kSolid8}) {
        interface::ModelOptions o;
        o.element_types = std::move(types);
        o.nx = 3;
        o.ny = 2;
        o.directions = 2;
        o.frequencies = 8;
        o.omega_min = 0.2;
        o.omega_max = 2.0;
        o.single_component = 1;
        o.damping = 0.1;
        // The level coordinates of the stress points: the corner kinds extrapolate with them.
        o.level_coordinates = true;
        load(o);
        const std::vector<std::int32_t> res = add_result_cases();
        ASSERT_FALSE(HasFailure());
        engine_test::EnvironmentSpec spec;
        spec.directions = 2;
        spec.dir_prob = {0.5f, 0.5f};
        for (const interface::ModelCase& c : model_.cases)
            if (c.type == 2 && c.direction == 1) spec.freq.push_back(c.omega);
        std::vector<engine_test::Cell> cells;
        for (const auto& c : environment::north_atlantic_cells()) cells.push_back({c.hs, c.tz, c.value / 100000.0f});
        spec.diagrams = {cells};
        env_ = std::make_unique<engine_test::SyntheticEnvironment>(spec);
        prepared_ = std::make_unique<engine::PreparedSpectra>(env_->env);
        dir_ref_.assign(spec.freq.size() * 2, -1);
        for (std::size_t n = 0; n < model_.cases.size(); ++n) {
            const interface::ModelCase& c = model_.cases[n];
            if (c.type == 2) dir_ref_[(c.frequency - 1) + spec.freq.size() * (c.direction - 1)] = res[n];
        }
        nfreq_ = static_cast<std::int32_t>(spec.freq.size());
        ASSERT_EQ(records_.size(), model_.elements.size());
    }

    // What a case changes: the element (ordinal) whose set-up fails, whose stresses
    // cannot be read, before whose check the capacity runs out, whose store fails.
    struct Case {
        const char* name;
        int setup_fails = -1, unreadable = -1, no_capacity = -1, store_fails = -1;
        bool rainflow = false;  // the damage by rainflow counting of simulated series
        int interrupt_after = -1;  // the element after whose commit the user interrupts
    };

    // The loop of the case on the threads; the trace of everything it gave out.
    // serial: every element read afresh and checked by TVSTCE when the committer
    // reaches it.
    std::string trace(const Case& c, std::int32_t threads, bool serial = false) {
        std::string out;
        services::MessageBridge capture;
        capture.show = [&out](std::int32_t kind, std::int32_t, std::string_view text) {
            out += "show " + std::to_string(kind) + " " + services::queued_line_text(text) + "\n";
            return std::int32_t{-1};
        };
        capture.queue = [&out](std::int32_t flag, std::string_view text) {
            out += "queue " + std::to_string(flag) + " " + std::string(text) + "\n";
        };
        services::bind_message_bridge(capture);
        engine::ElementCheckRun run;
        run.spectra = prepared_.get();
        run.transfer = {2, nfreq_, env_->dir_prob, dir_ref_};
        run.kind = kind_;
        run.save_results = true;
        run.settings.rainflow = c.rainflow;
        run.settings.rainflow_steps = 9;
        run.settings.rainflow_time_step = 0.5f;
        run.settings.rainflow_seed = 7;
        std::size_t ordinal = 0;
        run.outputs.store = [&](const engine::ElementCheckResult& r) {
            out += "store " + std::to_string(ordinal) + " ";
            for (const engine::PositionResults& p : r.positions) {
                bytes(out, std::vector<float>{p.damage, p.cycles});
                bytes(out, p.sea_damage);
                bytes(out, p.m0);
                bytes(out, p.m2);
            }
            bytes(out, r.transfer.tf);
            out += "\n";
            return static_cast<int>(ordinal) == c.store_fails ? 1 : 0;
        };
        engine::ElementLoopSteps steps;
        std::vector<std::int32_t> members(records_.begin(), records_.end());
        steps.set_up = [&](engine::ElementJob& job) {
            const auto at = static_cast<int>(std::find(records_.begin(), records_.end(), job.member) - records_.begin());
            const interface::ModelElementData& e = model_.elements.at(static_cast<std::size_t>(at));
            MSGPUT("set-up of element " + std::to_string(e.external));
            MSGUSE(0);
            // A run-state field that a member set-up writes and a run record saves.
            for (std::size_t i = 0; i < 10; ++i) fatigue::run_state().THKCRV[i] = static_cast<int>(i) == at;
            if (at == c.setup_fails) {
                MSGPUT("no S-N curve for element " + std::to_string(e.external));
                MSGUSE(2);
                job.setup_status = 5;
                return true;
            }
            for (int k = 0; k < 8; ++k) {
                job.sn.insert(job.sn.end(), kCurve.begin(), kCurve.end());
                job.fact.push_back(1.0f);
            }
            job.number = e.external;
            engine::ElementUnderCheck& el = job.element;
            el.member_type = e.type;
            el.element = at == c.unreadable ? 9999 : e.internal;
            el.member_record = job.member;
            el.member_name = fatigue_test::member_name(e.external);
            el.element_kind = 1;
            el.sn = job.sn;
            el.fact = job.fact;
            return true;
        };
        steps.before = [&](engine::ElementJob& job) {
            ordinal = static_cast<std::size_t>(std::find(records_.begin(), records_.end(), job.member) - records_.begin());
            MSGPUT("checking element " + std::to_string(job.number));
            MSGUSE(0);
            return static_cast<int>(ordinal) != c.no_capacity;
        };
        steps.after = [&](engine::ElementJob& job, const engine::ElementCheckResult& r, std::int32_t status) {
            out += "after " + std::to_string(job.number) + " " + std::to_string(status) + " " +
                   std::to_string(r.positions.size()) + "\n";
            if (static_cast<int>(ordinal) == c.interrupt_after) UxInterruptSet();
            if (status == 0) return engine::ElementStep::kNext;
            return static_cast<int>(ordinal) == c.store_fails ? engine::ElementStep::kCapacityStop
                                                              : engine::ElementStep::kFail;
        };
        if (serial)
            steps.serial_check = [&](engine::ElementJob& job, engine::ElementCheckResult& r) {
                engine::MessageList messages;
                const std::int32_t st = engine::TVSTCE(job.element, run, fatigue::run_state(), r, messages);
                messages.issue();
                return st;
            };
        const engine::ElementLoopEnd end = engine::run_element_loop(members, run, fatigue::run_state(), steps, threads);
        out += "end " + std::to_string(end.status) + " " + std::to_string(end.capacity_stop) +
               (end.interrupted ? " interrupted" : "") + "\n";
        UxInterruptClear();
        const auto& flags = fatigue::run_state().THKCRV;
        out += "state " + std::to_string(std::find(flags.begin(), flags.end(), true) - flags.begin()) + " " +
               std::to_string(fatigue::run_state().NPOS) + "\n";
        services::unbind_message_bridge();
        return out;
    }

    std::unique_ptr<engine_test::SyntheticEnvironment> env_;
    std::unique_ptr<engine::PreparedSpectra> prepared_;
    std::vector<std::int32_t> dir_ref_;
    std::int32_t nfreq_ = 0;
    std::string kind_ = "STRS-PNT";
};

// The lines of the stored results in the trace.
std::string stored_lines(const std::string& text) {
    std::string out;
    for (std::size_t at = text.find("store "); at != std::string::npos; at = text.find("\nstore ", at + 1)) {
        if (text[at] == '\n') ++at;
        const std::size_t end = text.find("\nafter ", at);
        out += text.substr(at, end - at) + "\n";
    }
    return out;
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(ElementLoop, SeveralThreadsGiveWhatOneThreadGives) {
    prepare();
    struct Expect {
        Case c;
        std::size_t stored;
        std::string ending;
    };
    const Expect cases[] = {
        {{"every element"}, 6, "end 0 0\n"},
        {{"capacity runs out before the third", -1, -1, 2}, 2, "end 0 1\n"},
        {{"the store of the fourth fails", -1, -1, -1, 3}, 4, "end 0 1\n"},
        {{"the set-up of the fifth fails", 4}, 4, "end 5 0\n"},
        {{"the second cannot be read", -1, 1}, 1, "end 1 0\n"},
        {{"the first cannot be read", -1, 0}, 0, "end 1 0\n"},
        {{"rainflow counting", -1, -1, -1, -1, true}, 6, "end 0 0\n"},
        {{"an interrupt after the third", -1, -1, -1, -1, false, 2}, 3, "end 0 0 interrupted\n"},
        {{"an interrupt after the last comes too late", -1, -1, -1, -1, false, 5}, 6, "end 0 0\n"},
    };
    for (const Expect& e : cases) {
        SCOPED_TRACE(e.c.name);
        const std::string one = trace(e.c, 1);
        const std::string eight = trace(e.c, 8);
        EXPECT_EQ(count(one, "store "), e.stored);
        EXPECT_EQ(one.substr(one.rfind("end "), e.ending.size()), e.ending);
        EXPECT_TRUE(one == eight) << "1 thread:\n" << one.substr(0, 2000) << "\n8 threads:\n" << eight.substr(0, 2000);
        if (e.c.unreadable >= 0) {
            EXPECT_NE(one.find("Error in TVSTOM"), std::string::npos);
        }
        if (e.c.setup_fails >= 0) {
            EXPECT_NE(one.find("no S-N curve"), std::string::npos);
        }
        // Nothing after the stop: the next element's set-up message is not given.
        if (e.c.no_capacity >= 0) {
            EXPECT_EQ(count(one, "set-up of element"), static_cast<std::size_t>(e.c.no_capacity + 1));
        }
        if (e.c.interrupt_after >= 0) {
            EXPECT_EQ(count(one, "set-up of element"), static_cast<std::size_t>(e.c.interrupt_after + 1));
            EXPECT_EQ(count(one, "checking element"), static_cast<std::size_t>(e.c.interrupt_after + 1));
        }
    }
}

// Worker threads that cannot be started (none of eight, or only some of them): the loop
// runs with those that started, or on the calling thread, and gives what one thread
// gives, in every ending.
TEST_F(ElementLoop, WorkerThreadsThatCannotBeStartedGiveWhatOneThreadGives) {
    prepare();
    const Case cases[] = {
        {"every element"},
        {"capacity runs out before the third", -1, -1, 2},
        {"the second cannot be read", -1, 1},
        {"an interrupt after the third", -1, -1, -1, -1, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string one = trace(c, 1);
        // 0: no worker; 1 and 3: some of them.
        for (const std::int32_t allowed : {0, 1, 3}) {
            SCOPED_TRACE(allowed);
            std::string eight;
            std::int32_t refused = 0;
            {
                const engine::ThreadStartFailures failures(allowed);
                ASSERT_NO_THROW(eight = trace(c, 8));
                refused = failures.refused();
            }
            EXPECT_EQ(refused, 1);
            EXPECT_TRUE(one == eight) << "1 thread:\n" << one.substr(0, 2000) << "\n8 threads:\n" << eight.substr(0, 2000);
        }
    }
}

TEST(ElementLoopThreads, CountFromTheEnvironment) {
    const char* before = std::getenv("TARVIK_THREADS");
    const std::string kept = before ? before : "";
    const std::int32_t hardware = std::max<std::int32_t>(1, static_cast<std::int32_t>(std::thread::hardware_concurrency()));
    struct Row {
        const char* value;
        std::int32_t expected;
    };
    const Row rows[] = {{"1", 1}, {"0", hardware}, {"-3", hardware}, {"two", hardware}, {"2x", hardware},
                        {"100000", hardware}, {nullptr, hardware}};
    for (const Row& r : rows) {
        if (r.value) setenv("TARVIK_THREADS", r.value, 1);
        else unsetenv("TARVIK_THREADS");
        EXPECT_EQ(engine::element_loop_threads(), r.expected) << (r.value ? r.value : "unset");
    }
    if (hardware > 2) {
        setenv("TARVIK_THREADS", "2", 1);
        EXPECT_EQ(engine::element_loop_threads(), 2);
    }
    if (before) setenv("TARVIK_THREADS", kept.c_str(), 1);
    else unsetenv("TARVIK_THREADS");
}

}  // namespace

// The reader keeps its buffers (stress records read ahead, the stresses of an
// element, the extraction's outputs) from element to element: on shells and bricks
// side by side, whose records and check points differ in size, the loop must store
// what each element read afresh on its own stores, for the kinds that copy the
// stresses and for those that extrapolate them.
TEST_F(ElementLoop, ReusedReadingBuffersGiveWhatFreshReadingGives) {
    prepare({interface::ModelElement::kShell4, interface::ModelElement::kSolid8});
    for (const char* kind : {"STRS-PNT", "CORN-PNT"}) {
        SCOPED_TRACE(kind);
        kind_ = kind;
        const std::string fresh = stored_lines(trace(Case{"fresh"}, 1, true));
        EXPECT_EQ(count(fresh, "store "), records_.size());
        for (std::int32_t threads : {1, 8}) {
            const std::string loop = stored_lines(trace(Case{"loop"}, threads));
            EXPECT_TRUE(loop == fresh) << threads << " threads";
        }
    }
}

// Records read ahead in one batch, dropped, and their room reused by the next batch:
// every record found is the one on the file, and a dropped element's are gone.
TEST_F(ElementLoop, RecordsReadAheadAreThoseOnTheFileWhenTheirRoomIsReused) {
    prepare({interface::ModelElement::kShell4, interface::ModelElement::kSolid8});
    const engine::TransferEnvironment env{2, nfreq_, env_->dir_prob, dir_ref_};
    std::vector<std::int32_t> elements;
    for (const interface::ModelElementData& e : model_.elements) elements.push_back(e.internal);
    ASSERT_GE(elements.size(), 4u);
    const std::size_t half = elements.size() / 2;
    // The second batch is larger than the first, in the reverse order, and names one
    // element twice.
    const std::vector<std::int32_t> first(elements.begin(), elements.begin() + static_cast<std::ptrdiff_t>(half));
    std::vector<std::int32_t> second(elements.rbegin(), elements.rend() - static_cast<std::ptrdiff_t>(half));
    second.push_back(second.front());
    engine::ResultCaseCache cases;
    engine::StressRecordStore store;
    std::vector<femdb::Word32> words(2048);
    const auto check = [&](const std::vector<std::int32_t>& batch) {
        for (std::int32_t e : batch) {
            SCOPED_TRACE("element " + std::to_string(e));
            EXPECT_TRUE(store.holds(e));
            for (std::int32_t ref : dir_ref_) {
                const engine::ResultCase& rc = cases.get(ref);
                std::vector<float> direct;
                std::string error;
                ASSERT_EQ(engine::read_stress_record({rc.number, e}, words, direct, error), 0);
                std::span<const float> ahead;
                ASSERT_TRUE(store.find(rc.number, e, ahead));
                EXPECT_TRUE(std::equal(ahead.begin(), ahead.end(), direct.begin(), direct.end()));
            }
        }
    };
    store.read_ahead(first, env, cases);
    check(first);
    for (std::int32_t e : first) store.drop(e);
    store.read_ahead(second, env, cases);
    check(second);
    std::span<const float> none;
    for (std::int32_t e : first) {
        EXPECT_FALSE(store.holds(e));
        EXPECT_FALSE(store.find(cases.get(dir_ref_[0]).number, e, none));
    }
    EXPECT_FALSE(store.find(-7, second.front(), none));
}

// The records of the elements (in the order given) for every result case of the run,
// as the keyed reads of a run read them: result case by result case, a record that
// cannot be read left out; what the library printed while they were read.
struct KeyedReads {
    std::map<std::pair<std::int32_t, std::int32_t>, std::vector<float>> records;
    std::string printed;
};

class StressRecordStoreTest : public ElementLoop {
protected:
    // The file store's lines go to a file of the test, read back by printed_since.
    void capture_library_lines() {
        platform::OpenSpec spec;
        spec.name = path("library.txt");
        spec.status = platform::FileStatus::kReplace;
        ASSERT_EQ(platform::open_unit(kLibraryUnit, spec), 0);
        saved_unit_ = dhs_parameters().IW;
        dhs_parameters().IW = kLibraryUnit;
    }
    void TearDown() override {
        if (saved_unit_ != 0) dhs_parameters().IW = saved_unit_;
        platform::close_unit(kLibraryUnit);
        ElementLoop::TearDown();
    }
    std::string printed_since(std::size_t& from) {
        platform::flush_unit(kLibraryUnit);
        std::ifstream in(path("library.txt"), std::ios::binary);
        const std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::string part = all.substr(std::min(from, all.size()));
        from = all.size();
        return part;
    }
    std::vector<std::int32_t> case_numbers(engine::ResultCaseCache& cases) const {
        std::vector<std::int32_t> numbers;
        for (std::int32_t ref : dir_ref_) {
            const engine::ResultCase& rc = cases.get(ref);
            if (rc.status != -1 && std::find(numbers.begin(), numbers.end(), rc.number) == numbers.end())
                numbers.push_back(rc.number);
        }
        return numbers;
    }
    KeyedReads keyed_reads(const std::vector<std::int32_t>& elements, engine::ResultCaseCache& cases, std::size_t& from) {
        KeyedReads k;
        std::vector<femdb::Word32> words(engine::kStressRecordWords);
        std::vector<std::int32_t> distinct;
        for (std::int32_t e : elements)
            if (std::find(distinct.begin(), distinct.end(), e) == distinct.end()) distinct.push_back(e);
        for (std::int32_t c : case_numbers(cases))
            for (std::int32_t e : distinct) {
                std::int32_t nw = 0, ierr = 0;
                const std::array<std::int32_t, 2> keys{c, e};
                GRES73("RVSTRESS", nw, keys, 2, words, engine::kStressRecordWords, ierr);
                if (ierr != 0) continue;
                std::vector<float>& r = k.records[{c, e}];
                for (std::int32_t w = 0; w < nw; ++w) r.push_back(femdb::real_of(words[static_cast<std::size_t>(w)]));
            }
        k.printed = printed_since(from);
        return k;
    }
    // The store holds exactly the records of the keyed reads, word for word.
    void expect_store_holds(const engine::StressRecordStore& store, const KeyedReads& expected,
                            const std::vector<std::int32_t>& elements, engine::ResultCaseCache& cases) {
        for (std::int32_t c : case_numbers(cases))
            for (std::int32_t e : elements) {
                SCOPED_TRACE("case " + std::to_string(c) + ", element " + std::to_string(e));
                std::span<const float> held;
                const auto it = expected.records.find({c, e});
                ASSERT_EQ(store.find(c, e, held), it != expected.records.end());
                if (it == expected.records.end()) continue;
                ASSERT_EQ(held.size(), it->second.size());
                EXPECT_EQ(std::memcmp(held.data(), it->second.data(), held.size() * sizeof(float)), 0);
            }
    }
    // The file of the model closed, changed by damage (given the file's bytes and the
    // byte offset of each record by (case slot, element)) and opened again.
    void damage_file(const std::function<void(std::string&, const std::function<std::size_t(std::int32_t, std::int32_t)>&)>& damage) {
        const femdb::KeyedGroupView view = femdb::keyed_group_view("RVSTRESS");
        ASSERT_TRUE(view.usable);
        std::int32_t ierr = 0;
        CLOS73(0, ierr);
        std::string bytes;
        {
            std::ifstream in(path("model.BXN"), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        const auto entry_at = [&](std::int32_t c, std::int32_t e) {
            return static_cast<std::size_t>((view.base + (c - 1) * view.dim2 + e - 1) * 8);
        };
        const auto record_at = [&](std::int32_t c, std::int32_t e) {
            std::int64_t address = 0;
            std::memcpy(&address, bytes.data() + entry_at(c, e), 8);
            return static_cast<std::size_t>((address - 1) * 4);
        };
        damage(bytes, [&](std::int32_t c, std::int32_t e) { return c < 0 ? entry_at(-c, e) : record_at(c, e); });
        std::ofstream(path("model.BXN"), std::ios::binary | std::ios::trunc) << bytes;
        std::string open = "READ";
        open.resize(20, ' ');
        OPEN73(1, "", path("model.BXN"), "", open);
        ASSERT_EQ(open.substr(0, 7), "RESULTS");
        std::int32_t ref = model_.superelement;
        CSEL73(ref, ierr);
        ASSERT_EQ(ierr, 0);
    }
    static constexpr std::int32_t kLibraryUnit = 91;
    std::int64_t saved_unit_ = 0;
};

// Every record is taken as the keyed read gives it, whatever the order of the
// elements, with and without reader threads; with records of one length all come from
// the bulk read, and with records of two the keyed read takes at most the last of a
// run read before the reader learnt the longer length.
class StressRecordsOfModels : public StressRecordStoreTest,
                              public ::testing::WithParamInterface<std::vector<interface::ModelElement>> {};

TEST_P(StressRecordsOfModels, AreTakenInAnyOrderOnAnyReadersAsTheKeyedReadGivesThem) {
    const std::vector<interface::ModelElement>& types = GetParam();
    prepare(types);
    const engine::TransferEnvironment env{2, nfreq_, env_->dir_prob, dir_ref_};
    std::vector<std::int32_t> ascending;
    for (const interface::ModelElementData& e : model_.elements) ascending.push_back(e.internal);
    std::vector<std::int32_t> mixed(ascending.rbegin(), ascending.rend());
    mixed.push_back(mixed.front());
    std::rotate(mixed.begin(), mixed.begin() + 2, mixed.end());
    for (const std::int32_t readers : {0, 2}) {
        for (const auto& elements : {ascending, mixed}) {
            SCOPED_TRACE(std::to_string(readers) + " readers, " + std::to_string(elements.size()) + " elements");
            engine::ResultCaseCache cases;
            std::size_t from = 0;
            const KeyedReads expected = keyed_reads(elements, cases, from);
            ASSERT_FALSE(expected.records.empty());
            engine::StressRecordStore store;
            store.start(env, cases, readers);
            // Two batches asked for at once, taken one after the other.
            const std::size_t half = elements.size() / 2;
            store.request({elements.begin(), elements.begin() + static_cast<std::ptrdiff_t>(half)});
            store.request({elements.begin() + static_cast<std::ptrdiff_t>(half), elements.end()});
            EXPECT_EQ(store.requested(), 2u);
            store.take();
            store.take();
            EXPECT_EQ(store.requested(), 0u);
            expect_store_holds(store, expected, elements, cases);
            const engine::StressRecordStore::Counts n = store.counts();
            EXPECT_EQ(static_cast<std::size_t>(n.bulk + n.keyed), expected.records.size());
            EXPECT_LE(n.keyed, types.size() == 1 ? 0 : static_cast<std::int64_t>(2 * case_numbers(cases).size()));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(StressRecordStore, StressRecordsOfModels,
                         ::testing::Values(std::vector<interface::ModelElement>{interface::ModelElement::kShell4},
                                           std::vector<interface::ModelElement>{interface::ModelElement::kShell4,
                                                                                interface::ModelElement::kSolid8}),
                         [](const ::testing::TestParamInfo<std::vector<interface::ModelElement>>& info) {
                             return info.param.size() == 1 ? std::string("one_record_length")
                                                           : std::string("two_record_lengths");
                         });

// The system's threads used up: the default stack of a new thread made larger than
// any address space, so that no thread can be started while it lasts.
class NoThreadsCanBeStarted {
public:
    NoThreadsCanBeStarted() {
        pthread_getattr_default_np(&saved_);
        pthread_attr_t huge;
        pthread_attr_init(&huge);
        ok_ = pthread_attr_setstacksize(&huge, std::size_t{1} << 50) == 0 && pthread_setattr_default_np(&huge) == 0;
        pthread_attr_destroy(&huge);
    }
    ~NoThreadsCanBeStarted() {
        pthread_setattr_default_np(&saved_);
        pthread_attr_destroy(&saved_);
    }
    bool ok() const { return ok_; }

private:
    pthread_attr_t saved_{};
    bool ok_ = false;
};

// A store asked for reader threads that cannot be had reads its batches on the calling
// thread: every record as the keyed read gives it, and no exception.
TEST_F(StressRecordStoreTest, ReaderThreadsThatCannotBeStartedLeaveTheReadingToTheCallingThread) {
    prepare({interface::ModelElement::kShell4});
    const engine::TransferEnvironment env{2, nfreq_, env_->dir_prob, dir_ref_};
    std::vector<std::int32_t> elements;
    for (const interface::ModelElementData& e : model_.elements) elements.push_back(e.internal);
    engine::ResultCaseCache cases;
    std::size_t from = 0;
    const KeyedReads expected = keyed_reads(elements, cases, from);
    ASSERT_FALSE(expected.records.empty());
    engine::StressRecordStore store;
    {
        NoThreadsCanBeStarted limit;
        ASSERT_TRUE(limit.ok());
        ASSERT_THROW(std::jthread([] {}), std::system_error);
        ASSERT_NO_THROW(store.start(env, cases, 3));
    }
    store.request(elements);
    store.take();
    expect_store_holds(store, expected, elements, cases);
    EXPECT_EQ(store.counts().bulk, static_cast<std::int64_t>(expected.records.size()));
    EXPECT_EQ(printed_since(from), expected.printed);
}

// One damage of the results file: a record's word or a pointer-table entry.
struct Damage {
    const char* name;
    std::int32_t record_case, element;   // the record (case < 0: the pointer-table entry of -case)
    std::size_t word;                    // the record's word, from 1 (0: the entry)
    double value;
    bool reported;                       // the library prints lines on it
    const char* store_lines = "";        // what the file store itself prints when the batch is read
};

class DamagedStressRecords : public StressRecordStoreTest, public ::testing::WithParamInterface<Damage> {};

// A damaged record or pointer-table entry is left out of the bulk read and read by
// the keyed read when the batch is taken, in the keyed reads' order: the store holds
// what those reads give, and a store error ends the reading of the batch there. The
// reads of the batch are quiet: the library says of a record they could not take
// what it says to a keyed read once, when its reader reads it again where it is used
// (a read that the file store refuses has the store's own lines where it fails). A
// record filed under one element whose element word names another is one of them.
TEST_P(DamagedStressRecords, AreReadAndReportedAsTheKeyedReadsReadThem) {
    const Damage& d = GetParam();
    prepare({interface::ModelElement::kShell4});
    capture_library_lines();
    damage_file([&](std::string& bytes, const std::function<std::size_t(std::int32_t, std::int32_t)>& at) {
        if (d.word == 0) {
            const auto address = static_cast<std::int64_t>(d.value);
            std::memcpy(bytes.data() + at(d.record_case, d.element), &address, 8);
        } else {
            const auto v = static_cast<float>(d.value);
            std::memcpy(bytes.data() + at(d.record_case, d.element) + 4 * (d.word - 1), &v, 4);
        }
    });
    ASSERT_FALSE(HasFatalFailure());
    const engine::TransferEnvironment env{2, nfreq_, env_->dir_prob, dir_ref_};
    std::vector<std::int32_t> elements;
    for (const interface::ModelElementData& e : model_.elements) elements.push_back(e.internal);
    engine::ResultCaseCache cases;
    std::size_t from = 0;
    const KeyedReads expected = keyed_reads(elements, cases, from);
    EXPECT_EQ(expected.printed.empty(), !d.reported) << expected.printed;
    dhs_parameters().IERR = 0;
    engine::StressRecordStore store;
    store.start(env, cases, 2);
    store.request(elements);
    store.take();
    EXPECT_EQ(printed_since(from), d.store_lines);
    expect_store_holds(store, expected, elements, cases);
    // The records the store does not hold, read where they are used.
    dhs_parameters().IERR = 0;
    std::vector<femdb::Word32> words(engine::kStressRecordWords);
    for (const std::int32_t c : case_numbers(cases))
        for (const std::int32_t e : elements) {
            std::span<const float> held;
            if (store.find(c, e, held)) continue;
            std::int32_t nw = 0, ierr = 0;
            const std::array<std::int32_t, 2> keys{c, e};
            GRES73("RVSTRESS", nw, keys, 2, words, engine::kStressRecordWords, ierr);
            EXPECT_NE(ierr, 0);
        }
    EXPECT_EQ(printed_since(from), expected.printed);
    dhs_parameters().IERR = 0;
}

INSTANTIATE_TEST_SUITE_P(
    StressRecordStore, DamagedStressRecords,
    ::testing::Values(Damage{"length_zero", 1, 2, 1, 0.0, true},
                      Damage{"longer_than_the_readings_take", 2, 3, 1, 3000.0, false},
                      Damage{"longer_than_its_place", 2, 1, 1, 40.0, false},
                      Damage{"last_of_the_file_longer_than_its_place", 16, 6, 1, 1000.0, false},
                      Damage{"another_elements_number", 1, 4, 3, 3.0, true},
                      Damage{"another_result_case", 2, 5, 2, 1.0, true},
                      Damage{"no_entry", -3, 2, 0, 0.0, false},
                      Damage{"entry_beyond_the_data", -2, 2, 0, 1099511627776.0, true,
                             "     Attempt to read outside written data.\n     *** ERROR RETURN FROM MARS02 ***\n"
                             "     ERROR FLAG =   -3\n"}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });
