// window/toolkit/tests/window_interface_backend_test.cpp
//
// The window interface of the program on the Qt backend, started on the shipped menu
// definition file with a stand-in for every routine (as the line-mode walk of
// toolkit/tests/definition_walk.hpp has them) and looked at once its loop runs:
// - its menus walked as a person would: every pull-down of the menu bar opened, every
//   cascading sub-menu inside it opened in turn, the entries found being the dialogs
//   the line-mode walk finds, by the same command words; each of those dialogs then
//   opened from its entry, seen on the screen with its update routine fired, and
//   closed again with Escape;
// - every dialog of the definition opened as its entry opens it, its shown controls
//   read from the real widgets: none lies on top of another; the Create Wave Spectrum
//   dialog is kept as a screenshot for a person to look at;
// - the message area, which shows its text in the measured fixed-pitch font;
// - the command list in command mode, which shows its longest keyword whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "toolkit/core/entry.hpp"
#include "toolkit/linemode/journal.hpp"
#include "toolkit/linemode/tokens.hpp"
#include "toolkit/tests/definition_fixture.hpp"
#include "toolkit/tests/definition_walk.hpp"
#include "toolkit/window/common_dialogs.hpp"
#include "toolkit/window/item_windows.hpp"
#include "toolkit/window/main_window.hpp"
#include "toolkit/window/message_loop.hpp"
#include "toolkit/window/window_start.hpp"
#include "window/qt/qt_window_system.hpp"
#include "window/qt/tests/qt_test_environment.hpp"

// Qt's headers come after the toolkit's: they define "slots", a name the item tree uses
// (unless Qt's keywords are off, as they are for these tests).
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {

// The command word of a menu entry: its text without the dots that mark an entry
// opening a dialog, as the journal names it.
std::string entry_word(const QAction& entry) {
    std::string text = entry.text().toStdString();
    while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
    return linemode::alternative_name(text);
}

std::vector<std::string> shipped_lines() {
    std::vector<std::string> lines;
    std::ifstream in(TARVIK_MENU_FILE);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

std::string words_of(const std::vector<std::string>& path) {
    std::string words;
    for (const std::string& w : path) words += (words.empty() ? "" : " ") + w;
    return words;
}

std::set<QWidget*> shown_windows() {
    std::set<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && qobject_cast<QMenu*>(w) == nullptr) out.insert(w);
    return out;
}

void close_popups() {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->hide();
}

// What the walk in the window found.
struct MenuWalk {
    bool started = false;
    std::vector<std::string> entries;   // the command words of every entry that is no cascade
    std::size_t cascades = 0;           // cascades opened
    std::vector<std::string> unopened;  // cascades that did not open
    struct Opened {
        std::string words;
        bool window_shown = false, closed = false;
    };
    std::vector<Opened> dialogs;
};

// Opens the pop-up and walks its entries; cascades are opened beside it.
void walk_menu(QMenu& menu, const std::vector<std::string>& path, MenuWalk& walk) {
    for (QAction* a : menu.actions()) {
        if (a->isSeparator()) continue;
        std::vector<std::string> words = path;
        words.push_back(entry_word(*a));
        if (QMenu* cascade = a->menu()) {
            cascade->popup(menu.mapToGlobal(QPoint(menu.width(), 0)));
            if (!cascade->isVisible()) walk.unopened.push_back(words_of(words));
            ++walk.cascades;
            walk_menu(*cascade, words, walk);
            cascade->hide();
            continue;
        }
        walk.entries.push_back(words_of(words));
    }
}

// Opens the menus along the command words and answers the entry they end at (the
// pop-ups stay open), nullptr when the path is not there.
QAction* open_path(QMenuBar& bar, const std::vector<std::string>& words) {
    QList<QAction*> actions = bar.actions();
    QWidget* from = &bar;
    for (std::size_t i = 0; i < words.size(); ++i) {
        QAction* found = nullptr;
        for (QAction* a : actions)
            if (!a->isSeparator() && entry_word(*a) == words[i]) found = a;
        if (found == nullptr) return nullptr;
        if (i + 1 == words.size()) return found;
        QMenu* menu = found->menu();
        if (menu == nullptr) return nullptr;
        menu->popup(from->mapToGlobal(QPoint(from->width(), 0)));
        actions = menu->actions();
        from = menu;
    }
    return nullptr;
}

std::vector<std::string> split_words(const std::string& words) {
    std::vector<std::string> out;
    std::istringstream in(words);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The main window (the window of the program with a menu bar) and its bar, once the
// loop runs with the start done.
struct MainWindowWidgets {
    QWidget* window = nullptr;
    QMenuBar* bar = nullptr;
};
MainWindowWidgets main_window_widgets() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            if (auto* bar = w->findChild<QMenuBar*>("menubar")) return {w, bar};
    return {};
}

// Runs the program's window interface on the shipped menu file in a fresh folder with
// a stand-in for every routine of the plan; `look` is called once the loop runs with
// the menu bar made and the start done, and the main window is then closed from its
// title bar. Answers the exit status (-1 when `look` never ran).
int run_shipped_window(const std::string& name, const std::function<void(const MainWindowWidgets&)>& look,
                       std::string& output) {
    using namespace definition_walk;
    const auto folder = lmtest::fresh_folder(name);
    std::filesystem::copy_file(TARVIK_MENU_FILE, folder / "tarvik.mnu", std::filesystem::copy_options::overwrite_existing);
    lmtest::write_file(folder / "input.txt", "");
    bool looked = false;
    std::function<void()> wait_and_look = [&] {
        const MainWindowWidgets main = main_window_widgets();
        if (main.bar == nullptr || toolkit::start_dialog_open() || linemode::journal_state().file == nullptr) {
            QTimer::singleShot(20, wait_and_look);
            return;
        }
        looked = true;
        look(main);
        close_popups();
        main.window->close();
    };
    const int status = lmtest::run_toolkit(
        folder, {"tarvik", "/INTERFACE=WINDOWS /NAME=WALK /STATUS=NEW /MENUFILE=tarvik.mnu"},
        [&wait_and_look] {
            walk_calls().clear();
            for (const auto& r : plan().routines) (void)UxCbkInstall(walk_routine, r);
            toolkit::install_definition_hooks(toolkit::hooks());
            linemode::bind_line_mode();
            toolkit::bind_window_interface([] {
                std::string reason;
                return window_qt::open_qt_window_system(reason);
            });
            QTimer::singleShot(0, wait_and_look);
        },
        output);
    return looked ? status : -1;
}

// The walk: every menu, then every dialog of the plan from its entry.
void walk_window(const MainWindowWidgets& main, MenuWalk& walk) {
    QMenuBar& bar = *main.bar;
    walk.started = true;
    for (QAction* top : bar.actions()) {
        QMenu* menu = top->menu();
        if (menu == nullptr) continue;
        menu->popup(bar.mapToGlobal(QPoint(0, bar.height())));
        walk_menu(*menu, {entry_word(*top)}, walk);
        menu->hide();
    }
    for (const auto& d : definition_walk::plan().dialogs) {
        MenuWalk::Opened opened{d.words};
        const std::set<QWidget*> before = shown_windows();
        QAction* entry = open_path(bar, split_words(d.words));
        if (entry != nullptr) {
            entry->trigger();
            close_popups();
            QApplication::processEvents();
            const std::set<QWidget*> after = shown_windows();
            std::vector<QWidget*> added;
            std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
            opened.window_shown = added.size() == 1;
            for (QWidget* w : added) {
                QTest::keyClick(w, Qt::Key_Escape);
                QApplication::processEvents();
            }
            opened.closed = shown_windows() == before;
        }
        close_popups();
        walk.dialogs.push_back(opened);
    }
}

class ShippedWindow : public DefinitionTest {
protected:
    void SetUp() override {
        DefinitionTest::SetUp();
        const auto lines = shipped_lines();
        definition_walk::make_plan(read(lines), lines);
        toolkit::set_definition_text(std::nullopt);
    }
};

TEST_F(ShippedWindow, EveryMenuAndCascadeOpensWithTheEntriesAndDialogsOfTheLineModeWalk) {
    using namespace definition_walk;
    ASSERT_FALSE(plan().dialogs.empty());
    MenuWalk walk;
    std::string output;
    const int status = run_shipped_window("window_menu_walk", [&walk](const MainWindowWidgets& main) { walk_window(main, walk); },
                                          output);
    SCOPED_TRACE(output);
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(walk.started) << "the program did not reach its loop with the menu bar";
    EXPECT_TRUE(walk.unopened.empty()) << walk.unopened.front();
    EXPECT_GT(walk.cascades, 10u) << "the shipped menus nest pull-downs";
    // Every dialog of the line-mode walk is an entry of the menus in the window.
    std::set<std::string> entries(walk.entries.begin(), walk.entries.end());
    for (const auto& d : plan().dialogs) EXPECT_TRUE(entries.count(d.words)) << d.words << " is not in the menus";
    // ... and opens from its entry, with its update routine, and closes with Escape.
    ASSERT_EQ(walk.dialogs.size(), plan().dialogs.size());
    for (std::size_t i = 0; i < walk.dialogs.size(); ++i) {
        const auto& d = plan().dialogs[i];
        EXPECT_TRUE(walk.dialogs[i].window_shown) << d.words << " did not show its dialog";
        EXPECT_TRUE(walk.dialogs[i].closed) << d.words << " did not close with Escape";
        if (!d.update.empty()) {
            EXPECT_NE(std::find(walk_calls().begin(), walk_calls().end(), d.update), walk_calls().end())
                << d.words << " did not fire its update routine";
        }
    }
}

// The dialog boxes of the item tree below the item, in tree order; the start dialog,
// which the program makes and shows itself at its start, is none of them.
void dialog_boxes(Item& parent, std::vector<Item*>& out) {
    for (Item* c = parent.first_child; c != nullptr; c = c->next) {
        if (c->type == kBrexoJnl || c->type == kBrexoDbs) continue;
        if (c->type == kDialogBox) out.push_back(c);
        dialog_boxes(*c, out);
    }
}

// The top-level widget of a window of the layer (its object name is the handle).
QWidget* window_widget(window_layer::Handle h) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QString::number(h)) return w;
    return nullptr;
}

// A control of a dialog as it stands on the screen.
struct ShownControl {
    std::int32_t id = 0;
    QRect rect;  // in the dialog's client area
    std::string text;
};

// The controls of the dialog window that are shown (the layer names each control
// widget by its identifier, from 10001 on), with their places in the client area.
std::vector<ShownControl> shown_controls(QWidget& window) {
    std::vector<ShownControl> out;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        bool number = false;
        const int id = w->objectName().toInt(&number);
        if (!number || id <= 10000 || !w->isVisibleTo(&window)) continue;
        std::string text;
        if (auto* label = qobject_cast<QLabel*>(w)) text = label->text().toStdString();
        else if (auto* button = qobject_cast<QAbstractButton*>(w)) text = button->text().toStdString();
        else text = w->metaObject()->className();
        out.push_back({id, w->geometry(), text});
    }
    return out;
}

// Makes a dialog's window and controls and sets their sensitivity, as opening it does
// before its update routine; answers the first slot's status that is not 0.
std::int32_t make_dialog_controls(Item& dialog) {
    if (dialog.control == 0 && dialog.slots[kSlotCreateControl] != nullptr)
        if (const std::int32_t status = dialog.slots[kSlotCreateControl](dialog); status != 0) return status;
    return dialog.slots[kSlotSensitivity] != nullptr ? dialog.slots[kSlotSensitivity](dialog) : 0;
}

std::string described(const ShownControl& c) {
    return "\"" + c.text + "\" (" + std::to_string(c.id) + " at " + std::to_string(c.rect.x()) + "," +
           std::to_string(c.rect.y()) + " " + std::to_string(c.rect.width()) + "x" + std::to_string(c.rect.height()) + ")";
}

// Every dialog of the shipped definition, opened as its menu entry opens it (its
// update routine fired, the controls of its current alternatives shown): no two of
// its shown controls lie on top of each other as the widgets stand on the screen
// (a radio button may touch the next, 0.95 rows below it; an option menu's list opens
// as a pop-up of its own). The Create Wave Spectrum dialog, whose option menu stands
// above a radio box, is kept as it is on the screen in window-screenshots/.
TEST_F(ShippedWindow, EveryDialogOfTheShippedDefinitionShowsItsControlsApart) {
    std::size_t dialogs = 0, checked = 0;
    std::size_t made_only = 0;
    std::vector<std::string> overlaps, unmade;
    bool wave_spectrum_kept = false;
    std::string output;
    const int status = run_shipped_window("window_dialogs_apart", [&](const MainWindowWidgets&) {
        const toolkit::LayoutUnits& u = toolkit::item_windows().units;
        std::vector<Item*> boxes;
        dialog_boxes(*toolkit::startup_state().root, boxes);
        dialogs = boxes.size();
        for (Item* dialog : boxes) {
            toolkit::open_dialog_window(*dialog);
            QApplication::processEvents();
            const std::string name = dialog->label.empty() ? "?" : dialog->label.front();
            QWidget* window = window_widget(toolkit::dialog_window_of(*dialog));
            // A dialog whose update routine is none of the stand-ins refuses to open:
            // it is made with its controls and their sensitivity as the opening makes
            // them, and looked at unopened.
            const bool opened = window != nullptr && window->isVisible();
            if (!opened) {
                ++made_only;
                if (const std::int32_t made = make_dialog_controls(*dialog); made != 0) {
                    unmade.push_back(name + " (its slots answered " + std::to_string(made) + ")");
                    continue;
                }
                window = window_widget(toolkit::dialog_window_of(*dialog));
            }
            if (window == nullptr) {
                unmade.push_back(name + " (no window)");
                continue;
            }
            const std::vector<ShownControl> shown = shown_controls(*window);
            for (std::size_t i = 0; i < shown.size(); ++i)
                for (std::size_t j = i + 1; j < shown.size(); ++j) {
                    const QRect both = shown[i].rect.intersected(shown[j].rect);
                    if (both.width() > 2 && both.height() > u.row_height / 4)
                        overlaps.push_back("dialog \"" + name + "\" (" + window->windowTitle().toStdString() + "): " +
                                           described(shown[i]) + " and " + described(shown[j]) + " overlap");
                }
            if (window->windowTitle() == QStringLiteral("Create Wave Spectrum") && window_qt_test::QtEnvironment::on_x_server()) {
                // As the X server shows it, once it is mapped and painted.
                if (QTest::qWaitForWindowExposed(window)) {
                    window->repaint();
                    QApplication::processEvents();
                    const QImage shot = window->screen()->grabWindow(window->winId()).toImage();
                    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
                    wave_spectrum_kept = shot.save(QStringLiteral(SCREENSHOT_DIR "/create-wave-spectrum-dialog.png"));
                }
            }
            if (opened) toolkit::close_dialog_window(*dialog);
            QApplication::processEvents();
            ++checked;
        }
    }, output);
    ASSERT_EQ(status, 0) << output;
    EXPECT_GT(dialogs, 200u);
    EXPECT_EQ(checked, dialogs);
    EXPECT_LT(made_only, dialogs / 4) << "most dialogs open from their entries";
    for (const std::string& d : unmade) ADD_FAILURE() << "dialog " << d << " was not made";
    for (const std::string& o : overlaps) ADD_FAILURE() << o;
    if (window_qt_test::QtEnvironment::on_x_server()) {
        EXPECT_TRUE(wave_spectrum_kept) << "no screenshot of Create Wave Spectrum";
    }
}

// The message area's font is the fixed-pitch font the layout units are measured with:
// its character cell is the measured one, and every character takes that cell.
TEST_F(ShippedWindow, TheMessageAreaShowsItsTextInTheMeasuredFixedPitchFont) {
    QFont area;
    bool found = false;
    std::string output;
    const int status = run_shipped_window("window_message_font", [&](const MainWindowWidgets& main) {
        if (auto* text = main.window->findChild<QPlainTextEdit*>(QString::number(toolkit::kMainTextArea))) {
            area = text->font();
            found = true;
        }
    }, output);
    ASSERT_EQ(status, 0) << output;
    ASSERT_TRUE(found) << "no message area";
    window_layer::WindowSystem& ws = window_qt_test::QtEnvironment::system();
    const toolkit::CharSize cell = toolkit::measure_font(ws, toolkit::interface_font(toolkit::FontRole::FixedPitch, ws.screen()));
    const QFontMetrics metrics(area);
    EXPECT_EQ(QFontInfo(area).family(), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("M")), cell.width);
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("iiii")), metrics.horizontalAdvance(QStringLiteral("WWWW")));
    EXPECT_EQ(metrics.height(), cell.height);
}

// In command mode the command list is wide enough for the longest keyword it lists:
// none is cut, so the list has nothing to scroll sideways.
TEST_F(ShippedWindow, TheCommandListShowsItsLongestKeywordWhole) {
    QStringList rows;
    int scroll = -1, viewport = 0, longest = 0;
    std::string output;
    const int status = run_shipped_window("window_command_list", [&](const MainWindowWidgets& main) {
        auto* toggle = main.window->findChild<QAbstractButton*>(QString::number(toolkit::kCommandModeToggle));
        if (toggle == nullptr) return;
        QTest::mouseClick(toggle, Qt::LeftButton);
        QApplication::processEvents();
        // The panel is made the first time command mode is entered.
        auto* list = main.window->findChild<QListWidget*>(QString::number(toolkit::kCommandList));
        if (list == nullptr) return;
        for (int i = 0; i < list->count(); ++i) {
            rows << list->item(i)->text();
            longest = std::max(longest, list->fontMetrics().horizontalAdvance(list->item(i)->text()));
        }
        scroll = list->horizontalScrollBar()->maximum();
        viewport = list->viewport()->width();
    }, output);
    ASSERT_EQ(status, 0) << output;
    ASSERT_TRUE(rows.contains(QStringLiteral("FRAME-CHECK"))) << rows.join(QStringLiteral(" ")).toStdString();
    EXPECT_EQ(scroll, 0) << "a keyword is cut: " << longest << " pixels in a list " << viewport << " wide";
    EXPECT_GE(viewport, longest);
}

}  // namespace
