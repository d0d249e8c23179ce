// toolkit/window/message_loop.cpp
//
// The event loop of the window interface.
#include "toolkit/window/message_loop.hpp"

namespace toolkit {

namespace {
bool start_dialog_mark = false;
}  // namespace

bool start_dialog_open() { return start_dialog_mark; }

void run_main_window(window_layer::WindowSystem& system, MainWindow& main, const LoopSteps& steps) {
    // The notices are handled from the start: the main window's first size comes when
    // it is shown, and the start dialog's controls notify while it runs.
    system.set_dispatch_handler([&system, &main, &steps](const window_layer::Notice& notice) {
        if (notice.kind == window_layer::NoticeKind::Destroyed && notice.window == main.window()) {
            system.quit();
            return;
        }
        if (!main.handle(notice) && steps.dispatch) steps.dispatch(notice);
    });
    // The handler refers to this run: it goes with it, however the run ends (a program
    // stop thrown by FILE EXIT of a command file leaves the windows to be taken down,
    // and their last focus changes must not reach it).
    struct HandlerEnd {
        window_layer::WindowSystem& system;
        ~HandlerEnd() { system.set_dispatch_handler({}); }
    } handler_end{system};
    main.build_contents();
    main.set_title(steps.program_title, "");
    system.show_dialog(main.window(), true);
    start_dialog_mark = true;
    if (steps.start_dialog) steps.start_dialog();
    start_dialog_mark = false;
    if (steps.start_application && !steps.start_application()) {
        if (steps.exit_program) steps.exit_program(1);
        return;
    }
    if (steps.fill_flag_lists) steps.fill_flag_lists();
    if (!steps.command_file.empty()) main.execute_command_line(false, "@" + steps.command_file + "\r\n");
    if (steps.forced_exit) main.handle({.kind = window_layer::NoticeKind::CloseRequest, .window = main.window()});
    system.run_loop();
}

}  // namespace toolkit
