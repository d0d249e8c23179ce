// storage/kernel/rollback_journal.cpp
//
// The journal's bytes, their reading and the recovery of a model file from them.
#include "storage/kernel/rollback_journal.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/sys/system.hpp"

namespace storage::journal {

namespace {

constexpr char kMagic[8] = {'T', 'V', 'R', 'B', 'J', 'N', 'L', '1'};
constexpr std::uint32_t kFormat = 2;
constexpr std::uint32_t kFirstFormat = 1;  // without counts and command

void put32(std::vector<std::byte>& out, std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) out[at + static_cast<std::size_t>(k)] = static_cast<std::byte>(v >> (8 * k));
}
void put64(std::vector<std::byte>& out, std::size_t at, std::uint64_t v) {
    for (int k = 0; k < 8; ++k) out[at + static_cast<std::size_t>(k)] = static_cast<std::byte>(v >> (8 * k));
}
std::uint32_t get32(std::span<const std::byte> in, std::size_t at) {
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = v << 8 | std::to_integer<std::uint32_t>(in[at + static_cast<std::size_t>(k)]);
    return v;
}
std::uint64_t get64(std::span<const std::byte> in, std::size_t at) {
    std::uint64_t v = 0;
    for (int k = 7; k >= 0; --k) v = v << 8 | std::to_integer<std::uint64_t>(in[at + static_cast<std::size_t>(k)]);
    return v;
}

// The checksum of an entry: its number and bytes, seeded by the journal's salt.
std::uint64_t entry_checksum(std::uint64_t salt, std::int64_t record, std::span<const std::byte> page) {
    return checksum(page, salt ^ (static_cast<std::uint64_t>(record) * 0x9E3779B97F4A7C15ull));
}

// pread or pwrite of a whole span (op), retried after interruptions; false on failure.
template <class Op, class Bytes>
bool transfer_at(Op op, int fd, std::int64_t offset, Bytes bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = op(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}
bool read_at(int fd, std::int64_t offset, std::span<std::byte> bytes) { return transfer_at(::pread, fd, offset, bytes); }
bool write_at(int fd, std::int64_t offset, std::span<const std::byte> bytes) {
    return transfer_at(::pwrite, fd, offset, bytes);
}

int sync_fd(int fd) {
    int r = 0;
    do {
        r = ::fdatasync(fd);
    } while (r != 0 && errno == EINTR);
    return r == 0 ? 0 : errno;
}

// The checksum of a count slot or the command block: its bytes, seeded by the salt.
std::uint64_t block_checksum(std::uint64_t salt, std::span<const std::byte> bytes) {
    return checksum(bytes, salt ^ 0xA0761D6478BD642Full);
}

// Header words 5 and 6 of a model file: the openings and the closes counted; word 1,
// the code word of a model file's header.
constexpr std::size_t kOpeningsByte = 16, kClosesByte = 20;
constexpr std::uint32_t kModelCodeWord = static_cast<std::uint32_t>(-13579);

}  // namespace

namespace {

// The path of the file with every symbolic link resolved, so that each name of the file
// gives the same path; a file that does not exist yet is named in its resolved folder.
// A path that cannot be resolved is kept as given.
std::string resolved_path(std::string_view path) {
    const std::string given(path);
    if (char* real = ::realpath(given.c_str(), nullptr)) {
        std::string out(real);
        std::free(real);
        return out;
    }
    const std::size_t slash = given.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : given.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? given : given.substr(slash + 1);
    if (name.empty()) return given;
    char* real = ::realpath(folder.c_str(), nullptr);
    if (!real) return given;
    std::string out(real);
    std::free(real);
    if (out.empty() || out.back() != '/') out += '/';
    return out + name;
}

}  // namespace

std::string journal_path(std::string_view model_path) { return resolved_path(model_path) + "-journal"; }
std::string unfinished_journal_path(std::string_view model_path) { return journal_path(model_path) + "-new"; }

std::uint64_t checksum(std::span<const std::byte> bytes, std::uint64_t seed) {
    // Eight bytes at a time through a multiply and a shift, then the tail byte by
    // byte; the length closes it, so bytes cut off at the end change the sum.
    std::uint64_t h = seed ^ 0xCBF29CE484222325ull;
    const std::size_t whole = bytes.size() / 8 * 8;
    for (std::size_t i = 0; i < whole; i += 8) {
        std::uint64_t w = 0;
        std::memcpy(&w, bytes.data() + i, 8);
        h = (h ^ w) * 0x100000001B3ull;
        h ^= h >> 29;
    }
    for (std::size_t i = whole; i < bytes.size(); ++i) {
        h = (h ^ std::to_integer<std::uint64_t>(bytes[i])) * 0x100000001B3ull;
        h ^= h >> 29;
    }
    h ^= static_cast<std::uint64_t>(bytes.size());
    h *= 0xFF51AFD7ED558CCDull;
    return h ^ (h >> 33);
}

std::vector<std::byte> header_bytes(const Identity& identity, std::uint64_t salt) {
    std::vector<std::byte> h(kHeaderBytes, std::byte{0});
    std::memcpy(h.data(), kMagic, sizeof kMagic);
    put32(h, 8, kFormat);
    put32(h, 12, static_cast<std::uint32_t>(kRecordBytes));
    put64(h, 16, static_cast<std::uint64_t>(identity.committed_records));
    put64(h, 24, salt);
    put64(h, 32, identity.record1);
    put64(h, 40, identity.device);
    put64(h, 48, identity.inode);
    put64(h, 56, checksum(std::span<const std::byte>(h).first(56)));
    return h;
}

std::vector<std::byte> entry_bytes(std::int64_t record, std::span<const std::byte> old_contents, std::uint64_t salt) {
    std::vector<std::byte> e(kEntryBytes, std::byte{0});
    put32(e, 0, static_cast<std::uint32_t>(record));
    const std::size_t n = std::min<std::size_t>(old_contents.size(), kRecordBytes);
    std::memcpy(e.data() + 8, old_contents.data(), n);
    put64(e, 8 + kRecordBytes, entry_checksum(salt, record, std::span<const std::byte>(e).subspan(8, kRecordBytes)));
    return e;
}

std::vector<std::byte> preamble_bytes(const Identity& identity, std::uint64_t salt, std::string_view command) {
    std::vector<std::byte> p = header_bytes(identity, salt);
    p.resize(kPreambleBytes, std::byte{0});
    for (std::uint64_t slot = 0; slot < 2; ++slot) {
        const std::vector<std::byte> c = count_slot_bytes(slot, 0, salt);
        std::memcpy(p.data() + kHeaderBytes + slot * kSlotBytes, c.data(), kSlotBytes);
    }
    // A text longer than the room is cut, and says so.
    std::string text(command.substr(0, kCommandText));
    if (command.size() > kCommandText) text.replace(kCommandText - 4, 4, " ...");
    std::vector<std::byte> block(kCommandBytes, std::byte{0});
    put32(block, 0, static_cast<std::uint32_t>(text.size()));
    std::memcpy(block.data() + 8, text.data(), text.size());
    put64(block, kCommandBytes - 8, block_checksum(salt, std::span<const std::byte>(block).first(kCommandBytes - 8)));
    std::memcpy(p.data() + kHeaderBytes + 2 * kSlotBytes, block.data(), kCommandBytes);
    return p;
}

std::vector<std::byte> count_slot_bytes(std::uint64_t sequence, std::uint64_t synced, std::uint64_t salt) {
    std::vector<std::byte> c(kSlotBytes, std::byte{0});
    put64(c, 0, sequence);
    put64(c, 8, synced);
    put64(c, 24, block_checksum(salt, std::span<const std::byte>(c).first(24)));
    return c;
}

std::int64_t count_slot_offset(std::uint64_t sequence) {
    return static_cast<std::int64_t>(kHeaderBytes + (sequence % 2) * kSlotBytes);
}

bool model_closed(const ModelFile& model) {
    if (model.record1.size() < kClosesByte + 4) return false;
    return get32(model.record1, kOpeningsByte) == get32(model.record1, kClosesByte);
}

bool in_set_up(const ModelFile& model) {
    if (model.record1.size() < kClosesByte + 4 || get32(model.record1, 0) != kModelCodeWord) return true;
    return get32(model.record1, kOpeningsByte) == 1 && get32(model.record1, kClosesByte) == 0;
}

namespace {

// What a reading of a journal found, built up step by step.
struct Reader {
    const ByteSource& journal;
    Reading r;

    // The verdict of a journal that is not used: nothing of it is kept.
    Reading refuse(Verdict verdict, std::string reason) {
        r.verdict = verdict;
        r.reason = std::move(reason);
        r.records.clear();
        r.offsets.clear();
        r.command.clear();
        return r;
    }
    Reading damaged(std::string reason) { return refuse(Verdict::kDamaged, std::move(reason)); }

    // The count of synced entries of a journal of the present format, and its
    // command; false when neither slot holds a count.
    bool read_counts(std::uint64_t salt) {
        std::vector<std::byte> slot(kSlotBytes);
        bool found = false;
        std::uint64_t best = 0;
        for (std::uint64_t k = 0; k < 2; ++k) {
            if (!journal(count_slot_offset(k), slot)) continue;
            if (get64(slot, 24) != block_checksum(salt, std::span<const std::byte>(slot).first(24)) ||
                get64(slot, 16) != 0)
                continue;
            const std::uint64_t sequence = get64(slot, 0);
            if (found && sequence <= best) continue;
            found = true;
            best = sequence;
            r.synced_entries = static_cast<std::int64_t>(std::min<std::uint64_t>(get64(slot, 8), INT64_MAX));
        }
        // The command is for the message only: one that cannot be read is not known.
        std::vector<std::byte> block(kCommandBytes);
        if (journal(static_cast<std::int64_t>(kHeaderBytes + 2 * kSlotBytes), block) &&
            get64(block, kCommandBytes - 8) ==
                block_checksum(salt, std::span<const std::byte>(block).first(kCommandBytes - 8)) &&
            get32(block, 0) <= kCommandText && get32(block, 4) == 0)
            r.command.assign(reinterpret_cast<const char*>(block.data()) + 8, get32(block, 0));
        return found;
    }
};

}  // namespace

Reading read_journal(const ByteSource& journal, std::int64_t journal_bytes, const ModelFile& model) {
    Reader in{journal, {}};
    Reading& r = in.r;
    // A journal file is never left shorter than its header: if it is, it was cut
    // afterwards, which only matters when the model file has work to undo.
    if (journal_bytes < static_cast<std::int64_t>(kHeaderBytes)) {
        if (model_closed(model)) {
            r.verdict = Verdict::kStale;
            return r;
        }
        return in.damaged("it is shorter than its header: " + std::to_string(std::max<std::int64_t>(journal_bytes, 0)) +
                          " of " + std::to_string(kHeaderBytes) + " bytes");
    }
    std::vector<std::byte> h(kHeaderBytes);
    if (!journal(0, h)) return in.damaged("it cannot be read");
    // An emptied journal, or one whose header was being written.
    if (std::all_of(h.begin(), h.begin() + 8, [](std::byte b) { return b == std::byte{0}; })) {
        r.verdict = Verdict::kStale;
        return r;
    }
    if (std::memcmp(h.data(), kMagic, sizeof kMagic) != 0) return in.damaged("it is not a journal of a model file");
    if (get64(h, 56) != checksum(std::span<const std::byte>(h).first(56))) return in.damaged("its header is damaged");
    const std::uint32_t format = get32(h, 8);
    if (format != kFormat && format != kFirstFormat)
        return in.damaged("its format " + std::to_string(format) + " is not known");
    // A journal of the first format holds no count of its entries, so a journal cut
    // at an entry's end cannot be told from a whole one: none is used.
    if (format == kFirstFormat) return in.damaged("it was written by an earlier version; it cannot be checked");
    if (get32(h, 12) != static_cast<std::uint32_t>(kRecordBytes)) return in.damaged("its record length is not 16384");
    const std::uint64_t committed = get64(h, 16), salt = get64(h, 24);
    r.identity.committed_records = static_cast<std::int64_t>(std::min<std::uint64_t>(committed, INT64_MAX));
    r.identity.record1 = get64(h, 32);
    r.identity.device = get64(h, 40);
    r.identity.inode = get64(h, 48);
    // The file only grows between commits: a file shorter than at its last commit
    // is not the file the journal was written for, or it was cut.
    if (committed > static_cast<std::uint64_t>(std::max<std::int64_t>(model.bytes, 0) / kRecordBytes))
        return in.damaged("the model file is shorter than at its last completed command");

    if (journal_bytes < static_cast<std::int64_t>(kPreambleBytes)) return in.damaged("it is cut short in its header");
    if (!in.read_counts(salt)) return in.damaged("its count of synced entries is damaged");
    const auto first = static_cast<std::int64_t>(kPreambleBytes);
    const std::int64_t whole = (journal_bytes - first) / static_cast<std::int64_t>(kEntryBytes);
    if (whole < r.synced_entries)
        return in.damaged("it is cut short: it holds " + std::to_string(whole) + " of the " +
                          std::to_string(r.synced_entries) + " entries it had synced");

    // The entries. Those below the synced count must all be sound; of those after
    // it, the first one cut short or failing its checksum and those after it were
    // appended after the journal was last synced, so their records had not been
    // overwritten yet.
    std::vector<std::byte> entry(kEntryBytes);
    std::vector<std::byte> record1;
    std::unordered_set<std::int64_t> seen;
    std::int64_t index = 0;
    for (std::int64_t offset = first; offset < journal_bytes; offset += static_cast<std::int64_t>(kEntryBytes), ++index) {
        const bool synced = index < r.synced_entries;
        const bool whole = journal_bytes - offset >= static_cast<std::int64_t>(kEntryBytes) && journal(offset, entry);
        const std::int64_t record = whole ? get32(entry, 0) : 0;
        const std::span<const std::byte> page = std::span<const std::byte>(entry).subspan(8, kRecordBytes);
        if (!whole || get32(entry, 4) != 0 || get64(entry, 8 + kRecordBytes) != entry_checksum(salt, record, page)) {
            if (synced)
                return in.damaged("its entry " + std::to_string(index + 1) + " of the " +
                                  std::to_string(r.synced_entries) + " it had synced is damaged");
            r.torn_tail = true;
            break;
        }
        if (record < 1 || static_cast<std::uint64_t>(record) > committed)
            return in.damaged("it names record " + std::to_string(record) + ", outside the file of the last commit");
        if (!seen.insert(record).second) continue;  // the first copy is the committed one
        r.records.push_back(record);
        r.offsets.push_back(offset + 8);
        if (record == 1) record1.assign(page.begin(), page.end());
    }

    // Whose journal it is.
    if (committed >= 1) {
        if (record1.empty()) record1 = model.record1;
        if (record1.size() != static_cast<std::size_t>(kRecordBytes) || checksum(record1) != r.identity.record1)
            return in.refuse(Verdict::kForeign, "it was written for another model file");
    } else if (!in_set_up(model) && model_closed(model)) {
        // A journal of a file that never reached a commit point (a model being set up)
        // undoes nothing of a file that was closed since: it is stale.
        return in.refuse(Verdict::kStale, "");
    } else if (!in_set_up(model) && (r.identity.device != model.device || r.identity.inode != model.inode)) {
        // A file that was opened or closed after a set-up is not the one whose set-up
        // the journal undoes. One that is still being set up is, whatever its number
        // (a copy of the folder, or the file made again, has another).
        return in.refuse(Verdict::kForeign, "it was written for another model file");
    }
    r.verdict = Verdict::kHot;
    return r;
}
Recovery recover(std::string_view model_path) {
    Recovery out;
    const std::string model(model_path), path = journal_path(model_path);
    // A journal file that was never renamed into place holds nothing the model file
    // depends on: its unit of work had not begun.
    (void)::unlink(unfinished_journal_path(model_path).c_str());
    const int jfd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (jfd < 0) {
        if (errno != ENOENT) {
            out.verdict = Verdict::kDamaged;
            out.error = errno;
            out.reason = "it cannot be read";
        }
        return out;
    }
    struct Closer {
        int& fd;
        ~Closer() {
            if (fd >= 0) ::close(fd);
        }
    };
    int journal_fd = jfd;
    Closer close_journal{journal_fd};
    bool writable = true;
    int mfd = ::open(model.c_str(), O_RDWR | O_CLOEXEC);
    if (mfd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        writable = false;
        mfd = ::open(model.c_str(), O_RDONLY | O_CLOEXEC);
    }
    // Without its model file the journal is left for whoever brings the file back;
    // the opening then reports the missing file.
    if (mfd < 0) return out;
    Closer close_model{mfd};

    struct stat js{}, ms{};
    if (::fstat(journal_fd, &js) != 0 || ::fstat(mfd, &ms) != 0) {
        out.verdict = Verdict::kDamaged;
        out.error = errno;
        out.reason = "it cannot be read";
        return out;
    }
    ModelFile m;
    m.bytes = ms.st_size;
    m.device = static_cast<std::uint64_t>(ms.st_dev);
    m.inode = static_cast<std::uint64_t>(ms.st_ino);
    if (m.bytes >= kRecordBytes) {
        m.record1.resize(static_cast<std::size_t>(kRecordBytes));
        if (!read_at(mfd, 0, m.record1)) m.record1.clear();
    }
    const ByteSource source = [&](std::int64_t offset, std::span<std::byte> bytes) {
        return read_at(journal_fd, offset, bytes);
    };
    const Reading reading = read_journal(source, js.st_size, m);
    out.verdict = reading.verdict;
    out.reason = reading.reason;
    if (reading.verdict == Verdict::kStale) {
        ::close(journal_fd);
        journal_fd = -1;
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) out.error = errno;
        return out;
    }
    if (reading.verdict != Verdict::kHot) return out;
    if (!writable) {
        out.error = EACCES;
        out.reason = "the model file cannot be written";
        return out;
    }
    out.set_up = reading.identity.committed_records == 0;
    // Write the committed records back, cut the file to its committed length and
    // make both lasting before the journal goes: a failure on the way leaves the
    // journal, which still holds every record.
    std::vector<std::byte> page(static_cast<std::size_t>(kRecordBytes));
    for (std::size_t k = 0; k < reading.records.size(); ++k) {
        if (!read_at(journal_fd, reading.offsets[k], page)) {
            out.error = errno != 0 ? errno : EIO;
            out.reason = "the journal cannot be read";
            return out;
        }
        if (!write_at(mfd, (reading.records[k] - 1) * kRecordBytes, page)) {
            out.error = errno != 0 ? errno : EIO;
            out.reason = "the model file cannot be written";
            return out;
        }
    }
    if (::ftruncate(mfd, static_cast<off_t>(reading.identity.committed_records * kRecordBytes)) != 0) {
        out.error = errno;
        out.reason = "the model file cannot be cut to its committed length";
        return out;
    }
    if (const int e = sync_fd(mfd); e != 0) {
        out.error = e;
        out.reason = "the model file cannot be synced";
        return out;
    }
    ::close(journal_fd);
    journal_fd = -1;
    if (::unlink(path.c_str()) != 0) {
        out.error = errno;
        out.reason = "the journal cannot be removed";
        return out;
    }
    // Makes the removal of the journal lasting: the folder's entry is synced.
    (void)platform::sync_folder_of(path);
    out.applied = true;
    out.command = reading.command;
    return out;
}

}  // namespace storage::journal
