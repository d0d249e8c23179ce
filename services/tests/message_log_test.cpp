// services/tests/message_log_test.cpp
//
// The message log and input files of a run, the banner's structure and its block
// letters, and the end of a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/recio/record_io.hpp"
#include "platform/stop/program_stop.hpp"
#include "platform/sys/system.hpp"
#include "services/environment/environment_store.hpp"
#include "services/environment/message_log.hpp"
#include "services/messages/message_bridge.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/utility_module.hpp"

namespace {

// Binary mode hands every byte back unchanged, so a test can compare line ends exactly. A file
// that cannot be opened gives an empty string, just as an empty file does.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Splits a file into lines without their newline characters; trailing blanks stay, and the width
// checks count them. An empty or missing file gives an empty vector, which is how the style "NONE"
// is recognised.
std::vector<std::string> file_lines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The units, the environment store, the modules and the system facts are state of the whole
// process, so the fixture resets them around each test and gives each test a folder of its own.
// Tests may therefore set OUTNAME, INPNAME or BATCH without restoring them.
class RunFiles : public ::testing::Test {
protected:
    void SetUp() override {
        platform::close_all_units();
        environment::reset_environment_store();
        services::reset_utility_module();
        services::reset_message_module();
        // A short name: the run-file names pass through texts of 80 characters.
        static int counter = 0;
        // The process id keeps test programs running at the same time apart, and the counter does
        // so for the tests within one process.
        dir_ = std::filesystem::path(testing::TempDir()) /
               ("tarvik_mlg_" + std::to_string(platform::process_id()) + "_" + std::to_string(++counter));
        // Process ids are used again, so a folder of the same name may be left from an earlier
        // run; an old MODEL.MLG in it would upset the tests of new log files.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // Fixed facts make the banner text predictable on any machine: the time 9, 5, 7 must
        // appear as "09:05:07" and the id 4711 as "0000004711".
        platform::SystemFacts facts;
        facts.local_time = platform::LocalDateTime{2018, 10, 31, 9, 5, 7, 0};
        facts.user_name = "anna";
        facts.computer_name = "dock7";
        facts.processor_type = "8664";
        facts.os_text = "Linux 6.1 [0]";
        facts.computer_id = 4711;
        platform::set_system_facts(facts);
    }
    void TearDown() override {
        // Units are closed before the folder is removed, because some platforms refuse to delete a
        // file that is still open.
        platform::close_all_units();
        platform::clear_system_facts();
        environment::reset_environment_store();
        services::reset_utility_module();
        services::unbind_message_bridge();
        std::filesystem::remove_all(dir_);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // Runs an open that must fail and stop with status 1; answers the error boxes it
    // showed (on the standard error without a toolkit).
    static std::string boxes_of_failed_open(const std::function<void()>& open) {
        testing::internal::CaptureStderr();
        try {
            open();
            // ADD_FAILURE is used because FAIL contains a plain return and cannot stand in a
            // function that returns a value. Control still reaches the end of the capture below.
            ADD_FAILURE() << "no stop";
        } catch (const platform::ProgramStop& stop) {
            EXPECT_EQ(stop.exit_code(), 1);
        }
        return testing::internal::GetCapturedStderr();
    }

    std::filesystem::path dir_;
    static constexpr std::int32_t kUnit = 43;
};

TEST_F(RunFiles, LogFileIsNewAndKeepsTheOlderOneAsBak) {
    // The stream is a temporary that closes at the end of this statement, so the old log is
    // complete on disk before OUTOPN moves it aside.
    std::ofstream(path("MODEL.MLG")) << "previous run\n";
    OUTOPN(path("MODEL"), kUnit);
    ASSERT_TRUE(platform::unit_is_open(kUnit));
    platform::write_line(kUnit, "this run");
    // Closing comes before reading, so that the line written has surely reached the file.
    platform::close_unit(kUnit);
    EXPECT_EQ(read_file(path("MODEL.MLG")), "this run\n");
    EXPECT_EQ(read_file(path("MODEL.MLG.bak")), "previous run\n");
}

TEST_F(RunFiles, OutnameNamesTheFileOrNone) {
    // OUTNAME is read on each call of OUTOPN: "NOOPEN" suppresses the log, another value is taken
    // as the full file name without ".MLG" added, and without a value the name comes from the
    // argument, as in the test above.
    environment::put_environment_value("OUTNAME", "NOOPEN");
    OUTOPN(path("MODEL"), kUnit);
    EXPECT_FALSE(platform::unit_is_open(kUnit));
    EXPECT_FALSE(std::filesystem::exists(path("MODEL.MLG")));

    environment::reset_environment_store();
    environment::put_environment_value("OUTNAME", path("run.log"));
    OUTOPN(path("MODEL"), kUnit);
    EXPECT_TRUE(platform::unit_is_open(kUnit));
    EXPECT_TRUE(std::filesystem::exists(path("run.log")));
    EXPECT_FALSE(std::filesystem::exists(path("MODEL.MLG")));
    OUTOPN(path("MODEL"), kUnit + 1);  // the file is open already: nothing
    EXPECT_FALSE(platform::unit_is_open(kUnit + 1));
}

TEST_F(RunFiles, FailedLogOpenEndsWithStatusOne) {
    environment::put_environment_value("OUTNAME", path("no_such_folder/run.log"));
    environment::put_environment_value("BATCH", "ON");
    // The argument "MODEL" plays no part here: OUTNAME takes precedence, so the box must name the
    // path in the missing folder.
    const std::string boxes = boxes_of_failed_open([] { OUTOPN("MODEL", kUnit); });
    EXPECT_NE(boxes.find("Error opening " + path("no_such_folder/run.log")), std::string::npos) << boxes;
    // A batch run shows only the first box.
    EXPECT_EQ(boxes.find("FILE NOT FOUND"), std::string::npos) << boxes;
}

TEST_F(RunFiles, InputFileIsOpenedForReading) {
    INPOPN("", kUnit);  // INPNAME blank: nothing
    EXPECT_FALSE(platform::unit_is_open(kUnit));

    std::ofstream(path("commands.jnl")) << "first line\n";
    environment::put_environment_value("INPNAME", path("commands.jnl"));
    INPOPN("", kUnit);
    std::string line;
    // Status 0 means that a line was read. Reading the known text back shows that the unit is
    // connected to the file named by INPNAME.
    EXPECT_EQ(platform::read_line(kUnit, line), 0);
    EXPECT_EQ(line, "first line");
    platform::close_unit(kUnit);

    environment::put_environment_value("INPNAME", path("missing.jnl"));
    // SetUp has emptied the environment store and BATCH is not set here, so this run counts as
    // interactive and shows the second box, unlike the failed log open above.
    const std::string boxes = boxes_of_failed_open([] { INPOPN("", kUnit); });
    EXPECT_NE(boxes.find("Error opening " + path("missing.jnl")), std::string::npos);
    EXPECT_NE(boxes.find("FILE NOT FOUND"), std::string::npos);  // interactive: the reason too
}

TEST_F(RunFiles, RunEndClosesTheStandardUnits) {
    std::ofstream(path("commands.jnl")) << "x\n";
    platform::OpenSpec in;
    in.name = path("commands.jnl");
    in.status = platform::FileStatus::kOld;
    // Both standard units are first connected to files, so that standard_stream is false for them
    // and a later true value can only come from ENDINP. The asserts end the test if this starting
    // state is not reached.
    ASSERT_EQ(platform::open_unit(platform::kStandardInputUnit, in), 0);
    platform::OpenSpec out;
    out.name = path("MODEL.MLG");
    out.status = platform::FileStatus::kNew;
    ASSERT_EQ(platform::open_unit(platform::kStandardOutputUnit, out), 0);

    ENDINP("TARVIK");  // INPFILE blank: the input unit stays
    platform::UnitInquiry inquiry;
    platform::inquire_unit(platform::kStandardOutputUnit, inquiry);
    EXPECT_TRUE(inquiry.standard_stream);
    platform::inquire_unit(platform::kStandardInputUnit, inquiry);
    EXPECT_FALSE(inquiry.standard_stream);

    // The second call differs only in INPFILE, so the return of the input unit to the standard
    // stream is due to that variable alone.
    environment::put_environment_value("INPFILE", "YES");
    ENDINP("TARVIK");
    platform::inquire_unit(platform::kStandardInputUnit, inquiry);
    EXPECT_TRUE(inquiry.standard_stream);
}

std::vector<std::string> banner_lines(const std::filesystem::path& file, const std::string& style,
                                      std::string_view title = "Postprocessor for stochastic fatigue",
                                      std::string_view notes = "") {
    // Each call replaces the file and closes the unit before reading it back, so one test can
    // print many banners through unit 44. The check of the open is an EXPECT, since an ASSERT
    // cannot be used in a function that returns a value.
    platform::OpenSpec spec;
    spec.name = file.string();
    spec.status = platform::FileStatus::kReplace;
    EXPECT_EQ(platform::open_unit(44, spec), 0);
    BANNER(44, "TARVIK", title, "4.0-03", "", notes, "31-OCT-2018", style);
    platform::close_unit(44);
    return file_lines(file);
}

// Gives 0 for no lines. Trailing blanks count towards the width.
std::size_t widest(const std::vector<std::string>& lines) {
    std::size_t w = 0;
    for (const auto& l : lines) w = std::max(w, l.size());
    return w;
}

// The text may stand anywhere in a line, so leading blanks and the border stars do not matter. A
// false result therefore means that no line contains the text at all.
bool has_line_starting(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(text) != std::string::npos;
    });
}

TEST_F(RunFiles, BannerStylesFixWidthPageStartAndLetters) {
    EXPECT_TRUE(banner_lines(dir_ / "none.txt", "NONE").empty());

    environment::put_environment_value("BATCH", "ON");
    const auto short_page = banner_lines(dir_ / "short.txt", "SHORT");
    ASSERT_FALSE(short_page.empty());
    EXPECT_LE(widest(short_page), 79u);
    // A "1" in the first column is the Fortran printer control for a new page. Taking substr
    // instead of the first character also works when the first line is empty.
    EXPECT_NE(short_page[0].substr(0, 1), "1");
    EXPECT_TRUE(has_line_starting(short_page, "T A R V I K"));

    const auto small_page = banner_lines(dir_ / "small.txt", "SHORT/SMALL");
    EXPECT_TRUE(has_line_starting(small_page, "B  R  E  X  O"));
    EXPECT_LT(small_page.size(), short_page.size());

    const auto narrow = banner_lines(dir_ / "narrow.txt", "NARROW");
    EXPECT_EQ(narrow[0], "1");
    EXPECT_LE(widest(narrow), 79u);

    const auto wide = banner_lines(dir_ / "wide.txt", "LONG");
    EXPECT_EQ(wide[0], "1");
    EXPECT_GT(widest(wide), 79u);
    EXPECT_LE(widest(wide), 131u);
    EXPECT_FALSE(has_line_starting(wide, "T A R V I K"));  // block letters instead

    // Any other style: wide in a batch run, narrow without page start otherwise.
    EXPECT_EQ(banner_lines(dir_ / "other_batch.txt", "FANCY")[0], "1");
    // Emptying the store removes BATCH, so the same unknown style now takes its interactive form.
    environment::reset_environment_store();
    const auto interactive = banner_lines(dir_ / "other.txt", "FANCY");
    EXPECT_NE(interactive[0], "1");
    EXPECT_LE(widest(interactive), 79u);
}

TEST_F(RunFiles, BannerFramesTheHeadAndShowsTheIdentification) {
    const auto page = banner_lines(dir_ / "banner.txt", "SHORT");
    // The head block is framed: a border line of "*" above and below.
    std::vector<std::size_t> borders;
    for (std::size_t i = 0; i < page.size(); ++i) {
        const auto first = page[i].find_first_not_of(' ');
        // A border holds nothing but stars from its first nonblank character to its end; even a
        // trailing blank would rule it out. The length test leaves out short runs: 21 stars count,
        // 20 do not.
        if (first != std::string::npos && page[i].find_first_not_of('*', first) == std::string::npos &&
            page[i].size() - first > 20) {
            borders.push_back(i);
        }
    }
    // The loop below indexes both borders, so the test must end here if there are not exactly two.
    ASSERT_EQ(borders.size(), 2u);
    for (std::size_t i = borders[0] + 1; i < borders[1]; ++i) {
        const auto first = page[i].find_first_not_of(' ');
        EXPECT_EQ(page[i][first], '*');
        EXPECT_EQ(page[i].back(), '*');
        // Equal lengths, together with a star as last character, prove that the right edge of the
        // frame is straight.
        EXPECT_EQ(page[i].size(), page[borders[0]].size());
    }
    EXPECT_TRUE(has_line_starting(page, "Postprocessor for stochastic fatigue"));
    EXPECT_TRUE(has_line_starting(page, "Program id   : 4.0-03"));
    EXPECT_TRUE(has_line_starting(page, "Release date : 31-OCT-2018"));
    // The access time comes from the local time set in SetUp, while the release date above is the
    // argument passed to BANNER; they merely share the same day.
    EXPECT_TRUE(has_line_starting(page, "Access time  : 31-OCT-2018 09:05:07"));
    EXPECT_TRUE(has_line_starting(page, "User id      : anna"));
    EXPECT_FALSE(has_line_starting(page, "Account      :"));
    EXPECT_TRUE(has_line_starting(page, "Computer         : 8664"));
    EXPECT_TRUE(has_line_starting(page, "Operating system : Linux 6.1 [0]"));
    EXPECT_TRUE(has_line_starting(page, "CPU id           : 0000004711"));
    EXPECT_TRUE(has_line_starting(page, "Installation     :  dock7"));
    // The two columns share lines.
    for (const auto& line : page) {
        if (line.find("Program id") != std::string::npos) {
            EXPECT_NE(line.find("Computer"), std::string::npos);
        }
    }
    for (const auto& line : page) EXPECT_FALSE(line.empty());
}

TEST_F(RunFiles, BannerTitlePartsNotesAndUpperCase) {
    // The title is one text with parts at fixed places: offsets 0, 80 and 160, that is columns 1,
    // 81 and 161. The page must show the first two before the notes and the third after them.
    std::string title(255, ' ');
    title.replace(0, 5, "FIRST");
    title.replace(80, 6, "SECOND");
    title.replace(160, 5, "THIRD");
    // The 60 characters change letter after 50, so the check that the "B" line directly follows
    // the "A" line shows that notes are broken after 50 characters.
    const std::string notes = std::string(50, 'a') + std::string(10, 'b');
    services::set_installation_values("LOCAL-ADDRESSES", {"Support: desk 12", "Phone 555"});
    services::set_installation_values("UPPERCASE", {"YES"});
    const auto page = banner_lines(dir_ / "parts.txt", "SHORT", title, notes);
    // Gives the index of the first line with the text, or -1. A missing text fails the order
    // checks: with "FIRST" at 0 or later, a "SECOND" at -1 is not greater.
    const auto at = [&](const std::string& text) {
        for (std::size_t i = 0; i < page.size(); ++i) {
            if (page[i].find(text) != std::string::npos) return static_cast<int>(i);
        }
        return -1;
    };
    EXPECT_GE(at("FIRST"), 0);
    EXPECT_GT(at("SECOND"), at("FIRST"));
    EXPECT_GT(at("SPECIAL NOTES FOR THIS PROGRAM VERSION :"), at("SECOND"));
    EXPECT_EQ(at(std::string(50, 'A')) + 1, at("BBBBBBBBBB"));
    EXPECT_GT(at("THIRD"), at("BBBBBBBBBB"));
    EXPECT_GT(at("SUPPORT: DESK 12"), at("THIRD"));
    EXPECT_EQ(at("PHONE 555"), at("SUPPORT: DESK 12") + 1);
    EXPECT_GE(at("USER ID      : ANNA"), 0);
}

TEST_F(RunFiles, BannerOnTheStandardOutputIsQueuedAsInformation) {
    std::vector<std::string> queued;
    int shows = 0;
    services::MessageBridge bridge;
    // Flag 0 adds a line to the message and a positive flag shows what was queued, so one banner
    // must give many lines but a single show. The text is copied, since a view need not outlive
    // the call. The function refers to locals of this test, which is why TearDown unbinds the
    // bridge.
    bridge.queue = [&](std::int32_t flag, std::string_view text) {
        if (flag == 0) queued.emplace_back(text);
        if (flag > 0) ++shows;
    };
    services::bind_message_bridge(bridge);
    BANNER(platform::kStandardOutputUnit, "TARVIK", "title", "4.0-03", "", "", "31-OCT-2018", "SHORT");
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(has_line_starting(queued, "T A R V I K"));
}

std::vector<std::string> letters(const std::string& text, std::int32_t width, std::int32_t& used) {
    std::array<std::string, 7> rows;
    std::array<std::span<char>, 7> spans;
    for (std::size_t i = 0; i < 7; ++i) {
        // Rows are four characters longer than the width and filled with "#", so any place that
        // BLKLTR leaves untouched stays visible. The spans point into these strings, which must
        // not be resized between here and the call.
        rows[i] = std::string(static_cast<std::size_t>(std::max(width, 0)) + 4, '#');
        spans[i] = rows[i];
    }
    BLKLTR(text, '@', spans, used, width);
    return {rows.begin(), rows.end()};
}

TEST(BlockLetters, GlyphsArePlacedTwoColumnsApartWithinTheWidth) {
    std::int32_t used = 0;
    const auto a1 = letters("a1", 60, used);
    EXPECT_EQ(used, 16);  // two glyphs of 7 columns and 2 between
    std::int32_t used_upper = 0;
    EXPECT_EQ(letters("A1", 60, used_upper), a1);
    EXPECT_EQ(used_upper, used);
    std::int32_t used_hash = 0;
    EXPECT_EQ(letters("A#1   ", 60, used_hash), a1);  // "#" skipped, trailing blanks dropped
    EXPECT_EQ(used_hash, used);
    for (const auto& row : a1) {
        EXPECT_EQ(row.find_first_not_of(" @"), std::string::npos);  // whole lines blanked, only the mark drawn
        EXPECT_EQ(row.substr(7, 2), "  ");            // the gap between the glyphs
    }

    std::int32_t used_narrow = 0;
    // The first glyph takes columns 1 to 7 and the second would take 10 to 16. With a width of 15
    // it is left out as a whole, and the used width stays 7.
    const auto cut = letters("A1", 15, used_narrow);  // the second glyph would end in column 16
    EXPECT_EQ(used_narrow, 7);
    for (const auto& row : cut) EXPECT_EQ(row.find('@', 7), std::string::npos);

    // Starts at 5 so that the expected 0 must have been written by the call.
    std::int32_t used_none = 5;
    letters("###", 60, used_none);
    EXPECT_EQ(used_none, 0);
    letters("", 60, used_none);
    EXPECT_EQ(used_none, 0);

    std::int32_t used_dot = 0;
    letters("I.", 60, used_dot);  // narrower glyphs
    // Two glyphs of full width would use 7 + 2 + 7 = 16 columns, so a smaller result proves that
    // glyph widths differ.
    EXPECT_LT(used_dot, 16);
}

TEST(BlockLetters, UpperCaseOfOneCharacter) {
    char c = 0;
    UPCHR1(c, 'q');
    EXPECT_EQ(c, 'Q');
    UPCHR1(c, '7');
    EXPECT_EQ(c, '7');
    // A byte above 127 is no ASCII letter and must pass through unchanged. Both sides use the same
    // cast because char may be signed.
    UPCHR1(c, static_cast<char>(0xE9));
    EXPECT_EQ(c, static_cast<char>(0xE9));
}

}  // namespace
