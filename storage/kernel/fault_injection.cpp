// storage/kernel/fault_injection.cpp
//
// The counters and the armed cut of the kernel's fault points, and the simulation
// of a power loss at its syncs.
#include "storage/kernel/fault_injection.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <unordered_set>
#include <utility>

#include "storage/kernel/rollback_journal.hpp"

namespace storage {

namespace {

struct FaultState {
    FaultCounts counts;
    FaultPoint armed_point = FaultPoint::kPageWrite;
    std::int64_t armed_at = 0;  // the count at which the cut comes; 0: none
    bool syncs = true;          // syncs are made, not only counted
    std::int64_t space_left = -1;  // bytes the page writes may still write; < 0: no limit
};

FaultState& fault_state() {
    static FaultState s;
    return s;
}

std::int64_t& count_of(FaultCounts& c, FaultPoint p) {
    switch (p) {
        case FaultPoint::kPageWrite: return c.page_writes;
        case FaultPoint::kJournalWrite: return c.journal_writes;
        case FaultPoint::kSync: break;
    }
    return c.syncs;
}

// The power-loss simulation: what each file's last sync made durable, what was seen
// of it at the last boundary, and which journal the folder's last sync named.
struct PowerLoss {
    bool on = false;
    bool checking = false;  // a check is running: its own file work is no boundary
    std::string model, journal;
    std::mt19937_64 random;
    int samples = 0;
    PowerLossCheck check;
    std::int64_t boundaries = 0;
    std::vector<std::byte> model_synced;
    std::map<std::uint64_t, std::vector<std::byte>> synced;  // by file number
    std::map<std::uint64_t, std::vector<std::byte>> seen;    // by file number
    std::optional<std::uint64_t> named;                      // the journal the folder names durably
    std::string command_journal;                             // its path; empty: none simulated
    std::optional<std::uint64_t> command_named;              // the command journal the folder names durably
};

PowerLoss& power_loss() {
    static PowerLoss p;
    return p;
}

std::optional<std::uint64_t> file_number(const std::string& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_ino);
}

std::vector<std::byte> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> out(chars.size());
    std::transform(chars.begin(), chars.end(), out.begin(), [](char c) { return static_cast<std::byte>(c); });
    return out;
}

// How the pages written since a file's last sync come through a power loss.
enum class Mix { kSynced, kPresent, kRandom };

constexpr std::size_t kDevicePage = 4096;

// The file after a power loss: its length the synced or the present one, and each of
// its pages the synced or the present bytes (zeros where the one taken has none).
std::vector<std::byte> mixed(const std::vector<std::byte>& synced, const std::vector<std::byte>& present, Mix mix,
                             std::mt19937_64& random) {
    if (mix == Mix::kSynced) return synced;
    if (mix == Mix::kPresent) return present;
    const std::size_t length = (random() & 1) ? present.size() : synced.size();
    std::vector<std::byte> out(length, std::byte{0});
    for (std::size_t at = 0; at < length; at += kDevicePage) {
        const std::vector<std::byte>& from = (random() & 1) ? present : synced;
        const std::size_t end = std::min({length, at + kDevicePage, std::max(from.size(), at)});
        if (end > at) std::copy(from.begin() + static_cast<std::ptrdiff_t>(at), from.begin() + static_cast<std::ptrdiff_t>(end),
                                out.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return out;
}

std::vector<std::byte> synced_bytes(const PowerLoss& p, std::uint64_t number) {
    const auto it = p.synced.find(number);
    return it == p.synced.end() ? std::vector<std::byte>{} : it->second;
}

void check_power_loss_states() {
    PowerLoss& p = power_loss();
    const std::int64_t boundary = ++p.boundaries;
    const std::vector<std::byte> model_present = file_bytes(p.model);
    const std::optional<std::uint64_t> present_journal = file_number(p.journal);
    if (present_journal) p.seen[*present_journal] = file_bytes(p.journal);

    const std::optional<std::uint64_t> present_command =
        p.command_journal.empty() ? std::nullopt : file_number(p.command_journal);
    if (present_command) p.seen[*present_command] = file_bytes(p.command_journal);

    struct Choice {
        Mix model, journal;
        bool present_name;
        const char* name;
        Mix command = Mix::kSynced;     // the command journal's writes
        bool present_command_name = false;
    };
    std::vector<Choice> choices = {
        {Mix::kSynced, Mix::kSynced, false, "every unsynced write lost"},
        {Mix::kPresent, Mix::kPresent, true, "every write on the device", Mix::kPresent, true},
        {Mix::kPresent, Mix::kSynced, true, "the model's writes kept, the journals' lost"},
        {Mix::kSynced, Mix::kPresent, true, "the journals' writes kept, the model's lost", Mix::kPresent, true},
        {Mix::kPresent, Mix::kPresent, false, "every write kept but the journals' names", Mix::kPresent, false},
    };
    for (int k = 0; k < p.samples; ++k)
        choices.push_back({Mix::kRandom, Mix::kRandom, false, "a random mixture", Mix::kRandom, false});
    // A journal of the file number after the power loss: its synced bytes, its last
    // seen ones, or a mixture.
    const auto journal_after = [&p](std::uint64_t number, Mix mix) {
        const std::vector<std::byte> synced = synced_bytes(p, number);
        const auto seen = p.seen.find(number);
        return mixed(synced, seen == p.seen.end() ? synced : seen->second, mix, p.random);
    };
    std::unordered_set<std::size_t> tried;
    for (std::size_t c = 0; c < choices.size(); ++c) {
        const Choice& choice = choices[c];
        PowerLossState s;
        s.boundary = boundary;
        s.choice = choice.name;
        if (choice.model == Mix::kRandom) s.choice.append(1, ' ').append(std::to_string(c));
        s.model = mixed(p.model_synced, model_present, choice.model, p.random);
        const bool present_name = choice.model == Mix::kRandom ? (p.random() & 1) != 0 : choice.present_name;
        const std::optional<std::uint64_t> number = present_name ? present_journal : p.named;
        if (number) {
            s.journal_present = true;
            s.journal = journal_after(*number, choice.journal);
        }
        if (!p.command_journal.empty()) {
            const bool present_command_name =
                choice.command == Mix::kRandom ? (p.random() & 1) != 0 : choice.present_command_name;
            const std::optional<std::uint64_t> command = present_command_name ? present_command : p.command_named;
            if (command) {
                s.command_journal_present = true;
                s.command_journal = journal_after(*command, choice.command);
            }
        }
        const auto view = [](const std::vector<std::byte>& b) {
            return std::string_view(reinterpret_cast<const char*>(b.data()), b.size());
        };
        const std::size_t key =
            (std::hash<std::string_view>{}(view(s.model)) * 31 +
             (s.journal_present ? std::hash<std::string_view>{}(view(s.journal)) + 1 : 0)) * 31 +
            (s.command_journal_present ? std::hash<std::string_view>{}(view(s.command_journal)) + 1 : 0);
        if (!tried.insert(key).second) continue;
        p.check(s);
    }
}

}  // namespace

void begin_power_loss_simulation(std::string model_path, std::uint64_t seed, int samples, PowerLossCheck check,
                                 std::string command_journal_path) {
    PowerLoss& p = power_loss();
    p = PowerLoss{};
    p.on = true;
    p.model = std::move(model_path);
    p.journal = journal::journal_path(p.model);
    p.random.seed(seed);
    p.samples = std::max(samples, 0);
    p.check = std::move(check);
    p.model_synced = file_bytes(p.model);
    p.named = file_number(p.journal);
    if (p.named) p.synced[*p.named] = file_bytes(p.journal);
    p.command_journal = std::move(command_journal_path);
    if (!p.command_journal.empty()) {
        p.command_named = file_number(p.command_journal);
        if (p.command_named) p.synced[*p.command_named] = file_bytes(p.command_journal);
    }
}

void end_power_loss_simulation() { power_loss() = PowerLoss{}; }

std::int64_t power_loss_boundaries() { return power_loss().boundaries; }

void power_loss_boundary() {
    PowerLoss& p = power_loss();
    if (!p.on || p.checking) return;
    p.checking = true;
    check_power_loss_states();
    p.checking = false;
}

void note_file_synced(std::string_view path) {
    PowerLoss& p = power_loss();
    if (!p.on || p.checking) return;
    const std::string name(path);
    const std::optional<std::uint64_t> model = file_number(p.model);
    if (name == p.model || (model && model == file_number(name))) {
        p.model_synced = file_bytes(name);
        return;
    }
    if (const std::optional<std::uint64_t> number = file_number(name)) {
        p.synced[*number] = file_bytes(name);
        p.seen[*number] = p.synced[*number];
    }
}

void note_folder_synced(std::string_view path) {
    PowerLoss& p = power_loss();
    if (!p.on || p.checking) return;
    // A sync of the folder makes every name in it lasting: the journals' are the ones
    // that come and go (the model file, the command journal and the journal share it).
    (void)path;
    p.named = file_number(p.journal);
    if (!p.command_journal.empty()) p.command_named = file_number(p.command_journal);
}

FaultCounts fault_counts() { return fault_state().counts; }
void reset_fault_counts() { fault_state().counts = FaultCounts{}; }

void arm_fault_cut(FaultPoint point, std::int64_t n) {
    FaultState& s = fault_state();
    s.armed_point = point;
    s.armed_at = n > 0 ? count_of(s.counts, point) + n : 0;
}

bool fault_cut_due(FaultPoint point) {
    FaultState& s = fault_state();
    const std::int64_t now = ++count_of(s.counts, point);
    if (point == FaultPoint::kSync) power_loss_boundary();
    return s.armed_at > 0 && s.armed_point == point && now == s.armed_at;
}

void cut_now() { ::_exit(kCutExitStatus); }

void limit_disk_space(std::int64_t bytes) { fault_state().space_left = bytes < 0 ? -1 : bytes; }

bool disk_space_exhausted_by(std::int64_t bytes) {
    FaultState& s = fault_state();
    if (s.space_left < 0) return false;
    if (bytes > s.space_left) {
        s.space_left = 0;
        return true;
    }
    s.space_left -= bytes;
    return false;
}

void make_syncs(bool made) { fault_state().syncs = made; }
bool syncs_made() { return fault_state().syncs; }

}  // namespace storage
