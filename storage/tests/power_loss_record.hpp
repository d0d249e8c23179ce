// storage/tests/power_loss_record.hpp
//
// The power-loss simulation of the fault-injection layer, recorded for a test: every
// state a power loss could leave at a sync of the model file's work is written into a
// folder of its own and recovered as the next opening does, and what came of it is
// kept with the commit points of the work. Afterwards each outcome must be the model
// of the last commit point complete before its sync or of the one in progress, byte for
// byte (by length and checksum); never a refused journal, never a completed commit
// point undone; and, when the command journal is simulated too, one that holds every
// command of the commit points complete but the last.
#pragma once
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "storage/kernel/commit_points.hpp"
#include "storage/kernel/fault_injection.hpp"
#include "storage/kernel/kernel_services.hpp"
#include "storage/kernel/rollback_journal.hpp"
#include "storage/tests/database_listing.hpp"

namespace storage_test {

inline std::vector<std::byte> read_bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::vector<char> c((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> out(c.size());
    std::transform(c.begin(), c.end(), out.begin(), [](char x) { return static_cast<std::byte>(x); });
    return out;
}

inline void write_bytes(const std::filesystem::path& p, const std::vector<std::byte>& b) {
    std::ofstream(p, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// The states of a power loss over some work on the model file and what the next
// opening made of them. Made before the work (with syncs only counted), finished after
// it, where the end of the work is one more boundary.
class PowerLossRecord {
public:
    // A model file by its length and checksum.
    struct Model {
        std::size_t bytes = 0;
        std::uint64_t sum = 0;
        bool operator==(const Model&) const = default;
    };
    static Model model_of(const std::vector<std::byte>& bytes) { return {bytes.size(), storage::journal::checksum(bytes)}; }

    struct Commit {
        std::int64_t boundaries = 0;  // met when it was complete
        Model model;                  // the model file then
        std::string command;          // the first line of the command in progress then
    };
    struct Outcome {
        std::int64_t boundary = 0;
        std::string choice;
        storage::journal::Recovery recovery;
        Model model;  // after the recovery
        bool command_journal_present = false;
        std::string command_journal;  // with a command journal simulated
    };

    // With a command journal's path, its data and name are simulated too (its writer's
    // syncs are to be told to the simulation).
    PowerLossRecord(std::filesystem::path model, std::filesystem::path scratch, std::uint64_t seed, int samples,
                    std::filesystem::path command_journal = {})
        : model_(std::move(model)), scratch_(std::move(scratch)), command_journal_(std::move(command_journal)) {
        std::filesystem::create_directories(scratch_);
        storage::make_syncs(false);
        storage::begin_power_loss_simulation(
            model_.string(), seed, samples, [this](const storage::PowerLossState& s) { recover(s); },
            command_journal_.string());
        storage::set_commit_observer([this](std::int32_t unit) {
            if (std::filesystem::path(storage::recfile::file_name(unit)).filename() != model_.filename()) return;
            const auto& in_progress = storage::kernel_hooks().command_in_progress;
            std::string command = in_progress ? in_progress() : std::string();
            command = command.substr(0, command.find('\n'));
            commits_.push_back({storage::power_loss_boundaries(), model_of(read_bytes(model_)), command});
        });
    }
    // A commit point before the work: the model file as it is.
    void commit_before() { commits_.push_back({0, model_of(read_bytes(model_)), {}}); }
    void finish() {
        storage::set_commit_observer({});
        storage::power_loss_boundary();
        boundaries_ = storage::power_loss_boundaries();
        storage::end_power_loss_simulation();
        storage::make_syncs(true);
        if (!command_journal_.empty() && std::filesystem::exists(command_journal_)) {
            const std::vector<std::byte> b = read_bytes(command_journal_);
            final_command_journal_.assign(reinterpret_cast<const char*>(b.data()), b.size());
        }
    }

    const std::vector<Commit>& commits() const { return commits_; }
    const std::vector<Outcome>& outcomes() const { return outcomes_; }
    std::int64_t boundaries() const { return boundaries_; }

    // The states that are not the model before or after the commit point in progress
    // at their boundary (byte for byte), one line each.
    std::vector<std::string> faults() const {
        std::vector<std::string> faults;
        for (const Outcome& o : outcomes_) {
            const auto done = static_cast<std::size_t>(std::count_if(
                commits_.begin(), commits_.end(), [&](const Commit& c) { return c.boundaries < o.boundary; }));
            const std::string where = "boundary " + std::to_string(o.boundary) + " (" + std::to_string(done) +
                                      " commit points complete), " + o.choice + ": ";
            using storage::journal::Verdict;
            const auto& r = o.recovery;
            if (!(r.verdict == Verdict::kNone || r.verdict == Verdict::kStale || r.applied)) {
                faults.push_back(where + "the journal is refused: " + r.reason);
                continue;
            }
            // The model before the commit point in progress (none before the first), or after it.
            bool fits = done == 0 && o.model.bytes == 0;
            if (done >= 1) fits = fits || o.model == commits_[done - 1].model;
            if (done < commits_.size()) fits = fits || o.model == commits_[done].model;
            if (fits) continue;
            std::string text = where + "the model is that of no commit point it may be";
            for (std::size_t k = 0; k < commits_.size(); ++k)
                if (o.model == commits_[k].model) text += " (it is that of commit point " + std::to_string(k + 1) + ")";
            if (r.applied) text += "; the recovery undid: " + r.command;
            faults.push_back(text);
        }
        // The command journal keeps the commands of what the model committed, all but at
        // most the last of them: of the commands whose commit points were complete (those
        // the command journal of the whole work holds, each named once however many
        // commit points it made), every one but the last is in it.
        for (const Outcome& o : command_journal_.empty() ? std::vector<Outcome>{} : outcomes_) {
            std::vector<std::string> kept;
            for (const Commit& c : commits_) {
                if (c.boundaries >= o.boundary) break;
                if (c.command.empty() || final_command_journal_.find(c.command) == std::string::npos) continue;
                // A commit point of a command whose words are still being read (a RUN's,
                // before its dialog is complete) is that of the command its line becomes.
                if (!kept.empty() && c.command.rfind(kept.back(), 0) == 0) kept.back() = c.command;
                else kept.push_back(c.command);
            }
            const std::string where = "boundary " + std::to_string(o.boundary) + ", " + o.choice + ": ";
            if (kept.size() >= 2 && !o.command_journal_present) {
                faults.push_back(where + "the command journal is lost, with " + std::to_string(kept.size()) +
                                 " committed commands");
                continue;
            }
            for (std::size_t k = 0; k + 1 < kept.size(); ++k)
                if (o.command_journal.find(kept[k]) == std::string::npos) {
                    faults.push_back(where + "the command journal lacks the committed command " + kept[k]);
                    break;
                }
        }
        return faults;
    }

    // The listing of a model (a copy of it opened afresh).
    std::string listing_of(const std::vector<std::byte>& bytes) const {
        write_bytes(scratch_ / "listed.MOD", bytes);
        return database_listing(scratch_ / "listed.MOD");
    }

    static std::string first_lines(const std::vector<std::string>& lines, std::size_t n = 12) {
        std::string out;
        for (std::size_t k = 0; k < std::min(n, lines.size()); ++k) out += lines[k] + "\n";
        if (lines.size() > n) out += "... and " + std::to_string(lines.size() - n) + " more\n";
        return out;
    }

private:
    void recover(const storage::PowerLossState& s) {
        const auto state_model = scratch_ / model_.filename();
        const auto state_journal = std::filesystem::path(storage::journal::journal_path(state_model.string()));
        std::filesystem::remove(state_model);
        std::filesystem::remove(state_journal);
        write_bytes(state_model, s.model);
        // Each state is a file of its own, of another number than the work's file: a
        // journal that names its file by number (that of a model being set up) must be
        // found its file's all the same, as after a copy of the folder.
        if (s.journal_present) write_bytes(state_journal, s.journal);
        Outcome out;
        out.boundary = s.boundary;
        out.choice = s.choice;
        out.recovery = storage::journal::recover(state_model.string());
        out.model = model_of(read_bytes(state_model));
        out.command_journal_present = s.command_journal_present;
        out.command_journal.assign(reinterpret_cast<const char*>(s.command_journal.data()), s.command_journal.size());
        outcomes_.push_back(std::move(out));
    }

    std::filesystem::path model_, scratch_, command_journal_;
    std::string final_command_journal_;
    std::vector<Commit> commits_;
    std::vector<Outcome> outcomes_;
    std::int64_t boundaries_ = 0;
};

}  // namespace storage_test
