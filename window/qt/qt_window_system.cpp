// window/qt/qt_window_system.cpp
//
// The Qt backend: device surfaces with their backing images, fonts, rubber bands,
// cursors, and the message loop that turns Qt events into the layer's notices.
#include "window/qt/qt_window_system.hpp"

#include "window/qt/qt_dialogs.hpp"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QFileDialog>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPageLayout>
#include <QPolygon>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>

namespace window_qt {
namespace {

// The patterns of a file-dialog filter as Qt reads them: the layer's patterns are
// separated by ";" and "*.*" means every file, Qt's by blanks with "*" for every file.
std::string qt_patterns(std::string_view pattern) {
    std::string out;
    std::size_t start = 0;
    while (start <= pattern.size()) {
        std::size_t end = pattern.find(';', start);
        if (end == std::string_view::npos) end = pattern.size();
        std::string_view one = pattern.substr(start, end - start);
        while (!one.empty() && one.front() == ' ') one.remove_prefix(1);
        while (!one.empty() && one.back() == ' ') one.remove_suffix(1);
        if (!one.empty()) {
            if (!out.empty()) out += ' ';
            out += one == "*.*" ? std::string("*") : std::string(one);
        }
        start = end + 1;
    }
    return out;
}

using namespace window_layer;

QColor qcolour(Rgb c) { return QColor(c.red, c.green, c.blue); }

class QtWindowSystem;

// A device surface: a widget that shows its backing image. A surface whose drawing
// follows its size (SurfaceSpec::fit_drawing) shows the image fitted into a client
// area of another size, until the next clear.
class SurfaceWidget : public QWidget {
public:
    SurfaceWidget(QtWindowSystem& owner, Handle handle, QWidget* parent, Size size, Rgb background, bool fit)
        : QWidget(parent), owner_(owner), handle_(handle), background_(background), fit_(fit),
          image_(std::max(size.width, 1), std::max(size.height, 1), QImage::Format_RGB32) {
        image_.fill(qcolour(background));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
        // A surface of its own window takes the keys typed in it. One inside another
        // window (the main window's graphics area) never takes the focus from that
        // window's input line: a click in the drawing leaves the keys with the line,
        // and Escape reaches a waiting pick through the input filter.
        setFocusPolicy(parent == nullptr ? Qt::StrongFocus : Qt::NoFocus);
        resize(std::max(size.width, 1), std::max(size.height, 1));
    }

    // The image to draw on; drawing on it ends a fitted picture's cached view.
    QImage& image() {
        drawn_ = true;
        fitted_view_ = QImage();
        return image_;
    }
    const QImage& shown_image() const { return image_; }
    Rgb background() const { return background_; }
    void set_background(Rgb c) { background_ = c; }
    // Repaints at once when shown, so that drawing outside the loop is seen.
    void show_drawing() {
        if (isVisible()) repaint();
    }
    // Fills the drawing with the colour; a fitted drawing takes the client area's size.
    void clear(Rgb c) {
        if (fitted()) image_ = QImage(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
        image_.fill(qcolour(c));
        drawn_ = false;
        fitted_view_ = QImage();
        show_drawing();
    }
    // The size of the drawing's area: the client area's, or the fitted drawing's.
    Size drawing_size() const {
        return fitted() ? Size{image_.width(), image_.height()} : Size{width(), height()};
    }
    // A client-area point in the drawing's pixels.
    QPoint to_drawing(QPoint at) const {
        if (!fitted()) return at;
        const QRect r = fitted_rect();
        return {static_cast<int>(std::floor((at.x() - r.x()) * 1.0 * image_.width() / std::max(r.width(), 1))),
                static_cast<int>(std::floor((at.y() - r.y()) * 1.0 * image_.height() / std::max(r.height(), 1)))};
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        p.fillRect(event->rect(), qcolour(background_));
        if (!fitted()) {
            p.drawImage(event->rect().topLeft(), image_, event->rect());
            return;
        }
        const QRect r = fitted_rect();
        if (fitted_view_.size() != r.size())
            fitted_view_ = image_.scaled(r.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        p.drawImage(r.topLeft(), fitted_view_);
    }
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override { mouse(NoticeKind::MousePress, event); }
    void mouseReleaseEvent(QMouseEvent* event) override { mouse(NoticeKind::MouseRelease, event); }
    void mouseMoveEvent(QMouseEvent* event) override { mouse(NoticeKind::MouseMove, event); }
    void keyPressEvent(QKeyEvent* event) override;

public:
    void mouse(NoticeKind kind, QMouseEvent* event);
    // A character typed elsewhere that this surface takes while it waits for input.
    void take_character(std::uint8_t c);

private:
    bool fitted() const { return fit_ && image_.size() != size(); }
    // Where the fitted drawing stands: as large as its shape allows, at the lower left.
    QRect fitted_rect() const {
        const double f = std::min(1.0 * width() / image_.width(), 1.0 * height() / image_.height());
        const int w = std::max(1, static_cast<int>(std::lround(image_.width() * f)));
        const int h = std::max(1, static_cast<int>(std::lround(image_.height() * f)));
        return {0, height() - h, w, h};
    }

    QtWindowSystem& owner_;
    Handle handle_;
    Rgb background_;
    bool fit_ = false;     // the drawing follows the window's size
    bool drawn_ = false;   // drawn on since the last clear
    QImage image_;
    QImage fitted_view_;   // the image as a fitted drawing shows it (made when painted)
};

// Qt's cursor for each shape of the graphics package.
Qt::CursorShape cursor_shape(std::int32_t shape) {
    static constexpr Qt::CursorShape kShapes[] = {
        Qt::ArrowCursor,   Qt::CrossCursor,     Qt::CrossCursor,     Qt::UpArrowCursor,  Qt::CrossCursor,
        Qt::WaitCursor,    Qt::ForbiddenCursor, Qt::SizeBDiagCursor, Qt::IBeamCursor,    Qt::CrossCursor,
        Qt::WhatsThisCursor, Qt::BusyCursor,    Qt::SizeBDiagCursor, Qt::SizeFDiagCursor, Qt::SizeAllCursor,
        Qt::SizeVerCursor, Qt::SizeHorCursor};
    return shape >= 0 && shape <= 16 ? kShapes[shape] : Qt::ArrowCursor;
}

// The virtual key of the graphics package for a Qt key, 0 for none.
std::int32_t virtual_key(int key) {
    if (key >= Qt::Key_F1 && key <= Qt::Key_F16) return kKeyF1 + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_PageUp: return 33;
        case Qt::Key_PageDown: return 34;
        case Qt::Key_End: return 35;
        case Qt::Key_Home: return 36;
        case Qt::Key_Left: return 37;
        case Qt::Key_Up: return 38;
        case Qt::Key_Right: return 39;
        case Qt::Key_Down: return 40;
        case Qt::Key_Insert: return 45;
        case Qt::Key_Delete: return 46;
        case Qt::Key_Return:
        case Qt::Key_Enter: return kKeyReturn;
        default: return 0;
    }
}

const char* face_name(FontFamily family) {
    switch (family) {
        case FontFamily::Sans: return "Liberation Sans";
        case FontFamily::Serif: return "Liberation Serif";
        case FontFamily::Mono: break;
    }
    return "Liberation Mono";
}

// An open printer: the Qt printer, its painter while a document is open, and for the
// PDF driver the file name base and the number of documents written.
struct OpenPrinter {
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<QPainter> painter;
    bool pdf = false;
    std::string base;
    int documents = 0;
};

bool is_pdf_driver(const PrinterSpec& spec) {
    return QString::fromStdString(spec.driver).compare(QStringLiteral("PDF"), Qt::CaseInsensitive) == 0;
}

// The application object the backend made itself (none when the caller made one).
struct OwnedApplication {
    int argc = 1;
    char name[7] = "tarvik";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
};

// While the program waits for input from its surfaces: the mouse on a surface goes to
// it even when busy mode holds the rest (this filter, installed after busy mode's,
// sees the events first), and Escape, wherever it is pressed, goes to the waiting
// surface. Everything else passes on to busy mode or the widgets as before.
class InputSurfaceFilter : public QObject {
public:
    QPointer<SurfaceWidget> surface;
    bool installed = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!surface) return false;
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove: {
                auto* target = dynamic_cast<SurfaceWidget*>(watched);
                if (target == nullptr) return false;
                const QEvent::Type t = event->type();
                target->mouse(t == QEvent::MouseMove ? NoticeKind::MouseMove
                              : t == QEvent::MouseButtonRelease ? NoticeKind::MouseRelease
                                                                : NoticeKind::MousePress,
                              static_cast<QMouseEvent*>(event));
                return true;
            }
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;
                if (event->type() == QEvent::KeyPress) surface->take_character(27);
                return true;
            default:
                return false;
        }
    }
};

class QtWindowSystem : public WindowSystem {
public:
    explicit QtWindowSystem(std::unique_ptr<OwnedApplication> owned)
        : owned_(std::move(owned)), dialogs_([this](const Notice& n) { notify(n); }) {}
    ~QtWindowSystem() override {
        printers_.clear();
        // Top-level surfaces delete their children.
        for (auto& [handle, w] : surfaces_)
            if (w->isWindow()) delete w;
        surfaces_.clear();
    }

    ScreenInfo screen() override {
        QScreen* s = QGuiApplication::primaryScreen();
        if (s == nullptr) return {1280, 1024, 338, 24};
        const QRect g = s->geometry();
        const double mm = s->physicalSize().width();
        return {g.width(), g.height(), mm > 0 ? static_cast<std::int32_t>(std::lround(mm)) : g.width() * 254 / 960,
                s->depth()};
    }

    Handle create_surface(const SurfaceSpec& spec) override {
        QWidget* parent = nullptr;
        if (spec.parent != 0) parent = widget(spec.parent);
        // A child of a dialog window (the main window's embedded graphics area): it is
        // placed in the client area, below the window's menu bar, like the controls.
        if (spec.parent != 0 && parent == nullptr) parent = dialogs_.client_of(spec.parent);
        const Handle h = next_handle_++;
        auto* w = new SurfaceWidget(*this, h, parent, spec.size, spec.background, spec.fit_drawing);
        surfaces_[h] = w;
        w->setObjectName(QString::number(h));
        if (parent == nullptr) w->setWindowTitle(QString::fromLatin1(spec.title.data(), static_cast<int>(spec.title.size())));
        w->move(spec.position.x, spec.position.y);
        if (spec.border && parent != nullptr) w->setStyleSheet(QStringLiteral("border: 1px solid black"));
        if (!spec.hidden) {
            w->show();
            w->repaint();
        }
        return h;
    }

    void destroy_surface(Handle s) override {
        auto it = surfaces_.find(s);
        if (it == surfaces_.end()) return;
        // Children go with their parent: forget them too.
        for (auto c = surfaces_.begin(); c != surfaces_.end();) {
            if (c->first != s && it->second->isAncestorOf(c->second)) {
                posted_.push_back({.kind = NoticeKind::Destroyed, .window = c->first});
                c = surfaces_.erase(c);
            } else {
                ++c;
            }
        }
        delete it->second;
        surfaces_.erase(it);
        posted_.push_back({.kind = NoticeKind::Destroyed, .window = s});
    }

    bool surface_exists(Handle s) override { return surfaces_.count(s) > 0; }

    Size client_size(Handle s) override {
        SurfaceWidget* w = widget(s);
        return w == nullptr ? Size{} : w->drawing_size();
    }

    void show_surface(Handle s, bool shown, bool minimise) override {
        SurfaceWidget* w = widget(s);
        if (w == nullptr) return;
        if (shown) {
            w->showNormal();
            w->repaint();
        } else if (minimise && w->isWindow()) {
            w->showMinimized();
        } else {
            w->hide();
        }
    }

    void raise_surface(Handle s) override {
        if (SurfaceWidget* w = widget(s)) w->raise();
    }
    void move_surface(Handle s, Point p) override {
        if (SurfaceWidget* w = widget(s)) w->move(p.x, p.y);
    }
    void resize_surface(Handle s, Size size) override {
        if (SurfaceWidget* w = widget(s)) w->resize(std::max(size.width, 1), std::max(size.height, 1));
    }
    void set_background(Handle s, Rgb c) override {
        if (SurfaceWidget* w = widget(s)) w->set_background(c);
    }
    void clear_surface(Handle s, Rgb c) override {
        if (SurfaceWidget* w = widget(s)) w->clear(c);
    }

    void draw_polyline(Handle s, std::span<const Point> points, const Pen& pen) override {
        if (points.empty() || pen.style == LineStyle::None) return;
        paint(s, [&](QPainter& p) {
            QPen qp(qcolour(pen.colour));
            qp.setWidth(std::max(pen.width, 1));
            qp.setStyle(pen_style(pen.style));
            // Round ends, as the platform's wide pens have: a stroke of no length is a
            // dot and every stroke covers both its end points (a flat end stops short
            // and draws nothing for a point, which loses strokes of drawn characters).
            qp.setCapStyle(Qt::RoundCap);
            qp.setJoinStyle(Qt::RoundJoin);
            p.setPen(qp);
            p.setBrush(Qt::NoBrush);
            // A polyline that stays on one point is drawn as a dot of the pen's width
            // centred on that pixel, as the wide lines are: the painter draws nothing
            // for a line of no length, whatever its ends.
            const bool one_point = std::all_of(points.begin(), points.end(), [&](const Point& q) { return q == points[0]; });
            if (one_point) draw_dot(p, points[0], qp.width(), qcolour(pen.colour));
            else p.drawPolyline(polygon(points));
        });
    }

    void fill_polygon(Handle s, std::span<const Point> points, Rgb fill, Rgb edge) override {
        if (points.empty()) return;
        paint(s, [&](QPainter& p) {
            p.setPen(QPen(qcolour(edge), 1));
            p.setBrush(qcolour(fill));
            p.drawPolygon(polygon(points));
        });
    }

    void draw_pixels(Handle s, Point start, std::span<const Rgb> pixels) override {
        if (pixels.empty()) return;
        QImage row(static_cast<int>(pixels.size()), 1, QImage::Format_RGB32);
        auto* line = reinterpret_cast<QRgb*>(row.scanLine(0));
        for (std::size_t i = 0; i < pixels.size(); ++i) line[i] = qRgb(pixels[i].red, pixels[i].green, pixels[i].blue);
        paint(s, [&](QPainter& p) { p.drawImage(start.x, start.y, row); });
    }

    TextMetrics measure_text(const Font& font, std::string_view text) override {
        const QFont f = qfont(font);
        const QFontMetrics m(f);
        return {m.horizontalAdvance(QString::fromLatin1(text.data(), static_cast<int>(text.size()))), m.ascent()};
    }

    void draw_text(Handle s, const Font& font, Point top_left, Rgb colour, std::string_view text) override {
        if (text.empty()) return;
        const QFont f = qfont(font);
        paint(s, [&](QPainter& p) {
            p.save();
            p.setFont(f);
            p.setPen(qcolour(colour));
            p.translate(top_left.x, top_left.y);
            if (font.escapement != 0) p.rotate(-font.escapement / 10.0);
            p.drawText(0, QFontMetrics(f).ascent(), QString::fromLatin1(text.data(), static_cast<int>(text.size())));
            p.restore();
        });
    }

    Handle create_dialog(std::string_view title, Size client) override {
        const Handle h = next_handle_++;
        dialogs_.create_dialog(h, title, client);
        return h;
    }
    void set_dialog_owner(Handle h, Handle owner) override { dialogs_.set_owner(h, owner); }
    void show_dialog(Handle h, bool shown) override { dialogs_.show_dialog(h, shown); }
    void show_dialog_without_keys(Handle h) override { dialogs_.show_without_keys(h); }
    void destroy_dialog(Handle h) override {
        // Surfaces made inside the dialog window go with it: forget them first.
        if (QWidget* window = dialogs_.window_of(h)) {
            for (auto c = surfaces_.begin(); c != surfaces_.end();) {
                if (window->isAncestorOf(c->second)) {
                    posted_.push_back({.kind = NoticeKind::Destroyed, .window = c->first});
                    c = surfaces_.erase(c);
                } else {
                    ++c;
                }
            }
        }
        dialogs_.destroy_dialog(h);
    }
    bool create_control(Handle h, const ControlSpec& spec) override { return dialogs_.create_control(h, spec); }
    void set_default_button(Handle h, std::int32_t id) override { dialogs_.set_default_button(h, id); }
    void set_check(Handle h, std::int32_t id, bool on) override { dialogs_.set_check(h, id, on); }
    bool checked(Handle h, std::int32_t id) override { return dialogs_.checked(h, id); }
    void place_control(Handle h, std::int32_t id, Point position, Size size, bool shown) override {
        dialogs_.place_control(h, id, position, size, shown);
    }
    void set_dialog_title(Handle h, std::string_view title) override { dialogs_.set_title(h, title); }
    void set_text(Handle h, std::int32_t id, std::string_view text) override { dialogs_.set_text(h, id, text); }
    void append_text(Handle h, std::int32_t id, std::string_view added, std::size_t drop) override {
        // A control that is no text area has its whole text set again.
        if (!dialogs_.append_text(h, id, added, drop)) WindowSystem::append_text(h, id, added, drop);
    }
    std::string text(Handle h, std::int32_t id) override { return dialogs_.text(h, id); }
    void add_item(Handle h, std::int32_t id, std::string_view item) override { dialogs_.add_item(h, id, item); }
    std::vector<std::int32_t> selection(Handle h, std::int32_t id) override { return dialogs_.selection(h, id); }
    void set_selection(Handle h, std::int32_t id, const std::vector<std::int32_t>& positions) override {
        dialogs_.set_selection(h, id, positions);
    }
    void begin_busy(Handle h, std::int32_t stop_id) override { dialogs_.begin_busy(h, stop_id); }
    void set_input_surface(Handle s) override {
        input_filter_.surface = widget(s);
        if (input_filter_.surface && !input_filter_.installed) QApplication::instance()->installEventFilter(&input_filter_);
        if (!input_filter_.surface && input_filter_.installed) QApplication::instance()->removeEventFilter(&input_filter_);
        input_filter_.installed = static_cast<bool>(input_filter_.surface);
    }
    void end_busy() override { dialogs_.end_busy(); }
    bool stop_pressed() override { return dialogs_.stop_pressed(); }

    bool printer_available(const PrinterSpec& spec) override {
        if (is_pdf_driver(spec)) return !spec.port.empty();
        return !QPrinterInfo::printerInfo(QString::fromStdString(spec.device)).isNull();
    }

    Handle open_printer(const PrinterSpec& spec, PageInfo& page) override {
        if (!printer_available(spec)) return 0;
        auto open = std::make_unique<OpenPrinter>();
        open->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        QPrinter& printer = *open->printer;
        open->pdf = is_pdf_driver(spec);
        if (open->pdf) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setResolution(kPdfResolution);
            open->base = spec.port;
            const std::string suffix = ".pdf";
            if (open->base.size() > suffix.size() &&
                QString::fromStdString(open->base.substr(open->base.size() - suffix.size()))
                        .compare(QString::fromStdString(suffix), Qt::CaseInsensitive) == 0)
                open->base.resize(open->base.size() - suffix.size());
        } else {
            printer.setPrinterName(QString::fromStdString(spec.device));
        }
        printer.setFullPage(true);
        const QPageLayout layout = printer.pageLayout();
        const QRect pixels = layout.fullRectPixels(printer.resolution());
        const QRectF mm = layout.fullRect(QPageLayout::Millimeter);
        page = {pixels.width(), pixels.height(), static_cast<std::int32_t>(mm.width()),
                static_cast<std::int32_t>(mm.height()), printer.colorMode() == QPrinter::Color ? 24 : 1};
        const Handle h = next_handle_++;
        printers_[h] = std::move(open);
        return h;
    }

    bool begin_document(Handle h, std::string_view name) override {
        auto it = printers_.find(h);
        if (it == printers_.end()) return false;
        OpenPrinter& open = *it->second;
        if (open.painter) end_document(h, true);
        open.printer->setDocName(QString::fromLatin1(name.data(), static_cast<int>(name.size())));
        if (open.pdf) {
            char number[24];
            std::snprintf(number, sizeof number, "-%03d.pdf", open.documents + 1);
            open.printer->setOutputFileName(QString::fromStdString(open.base + number));
        }
        open.painter = std::make_unique<QPainter>();
        if (!open.painter->begin(open.printer.get())) {
            open.painter.reset();
            return false;
        }
        return true;
    }

    void end_document(Handle h, bool print) override {
        auto it = printers_.find(h);
        if (it == printers_.end() || !it->second->painter) return;
        OpenPrinter& open = *it->second;
        if (!print) open.printer->abort();
        if (open.painter->isActive()) open.painter->end();
        open.painter.reset();
        if (print) {
            ++open.documents;
        } else if (open.pdf) {
            std::remove(open.printer->outputFileName().toLocal8Bit().constData());
        }
    }

    void close_printer(Handle h) override {
        end_document(h, true);
        printers_.erase(h);
    }

    std::string default_print_queue() override { return QPrinterInfo::defaultPrinterName().toStdString(); }

    void invert_line(Handle s, Point a, Point b) override {
        invert(s, [&](QPainter& p) { p.drawLine(a.x, a.y, b.x, b.y); });
    }
    void invert_rectangle(Handle s, Point a, Point b) override {
        invert(s, [&](QPainter& p) {
            const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
            p.drawRect(x0, y0, std::abs(b.x - a.x), std::abs(b.y - a.y));
        });
    }

    void scroll_surface(Handle s, std::int32_t dy) override {
        SurfaceWidget* w = widget(s);
        if (w == nullptr || dy == 0) return;
        QImage& img = w->image();
        QImage copy = img.copy();
        img.fill(qcolour(w->background()));
        {
            QPainter p(&img);
            p.drawImage(0, dy, copy);
        }
        w->show_drawing();
    }

    void set_cursor(Handle s, std::int32_t shape) override {
        if (SurfaceWidget* w = widget(s)) w->setCursor(cursor_shape(shape));
    }

    Rgb pixel(Handle s, Point at) override {
        SurfaceWidget* w = widget(s);
        if (w == nullptr || !w->shown_image().rect().contains(at.x, at.y)) return {};
        const QRgb v = w->shown_image().pixel(at.x, at.y);
        return {static_cast<std::uint8_t>(qRed(v)), static_cast<std::uint8_t>(qGreen(v)),
                static_cast<std::uint8_t>(qBlue(v))};
    }

    // Text windows and common dialogs.
    void place_dialog(Handle h, Point top_left, Size client) override { dialogs_.place_dialog(h, top_left, client); }
    bool dialog_place(Handle h, Point& top_left, Size& client) override {
        return dialogs_.dialog_place(h, top_left, client);
    }
    std::string selected_text(Handle h, std::int32_t id) override { return dialogs_.selected_text(h, id); }
    std::string choose_file(const FileChoice& choice) override {
        QStringList filters;
        for (const auto& [description, pattern] : choice.filter)
            filters << QString::fromLatin1(description + " (" + qt_patterns(pattern) + ")");
        QFileDialog dialog(dialogs_.window_of(choice.owner), QString::fromLatin1(choice.title));
        dialog.setNameFilters(filters);
        dialog.setDirectory(QString::fromLatin1(choice.folder));
        dialog.selectFile(QString::fromLatin1(choice.name));
        dialog.setDefaultSuffix(QString::fromLatin1(choice.default_extension));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(choice.must_exist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::ReadOnly, false);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        return dialog.selectedFiles().front().toStdString();
    }
    std::string choose_folder(Handle owner, std::string_view title, std::string_view initial) override {
        return QFileDialog::getExistingDirectory(dialogs_.window_of(owner), QString::fromLatin1(title.data(), title.size()),
                                                 QString::fromLatin1(initial.data(), initial.size()))
            .toStdString();
    }
    bool choose_printer(Handle owner, PrinterSpec& chosen) override {
        QPrinter printer;
        QPrintDialog dialog(&printer, dialogs_.window_of(owner));
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        // Without any printer the dialog still confirms, naming none: nothing is chosen.
        if (dialog.exec() != QDialog::Accepted || printer.printerName().isEmpty()) return false;
        chosen = {printer.printerName().toStdString(), "CUPS", printer.printerName().toStdString()};
        return true;
    }

    // Rows of lists and option menus.
    std::int32_t item_count(Handle h, std::int32_t id) override { return dialogs_.item_count(h, id); }
    std::string item_text(Handle h, std::int32_t id, std::int32_t row) override { return dialogs_.item_text(h, id, row); }
    void insert_item(Handle h, std::int32_t id, std::int32_t row, std::string_view item) override {
        dialogs_.insert_item(h, id, row, item);
    }
    bool remove_item(Handle h, std::int32_t id, std::int32_t row) override { return dialogs_.remove_item(h, id, row); }
    void clear_items(Handle h, std::int32_t id) override { dialogs_.clear_items(h, id); }
    std::int32_t visible_items(Handle h, std::int32_t id) override { return dialogs_.visible_items(h, id); }
    void set_top_item(Handle h, std::int32_t id, std::int32_t row) override { dialogs_.set_top_item(h, id, row); }

    // Text areas of text windows.
    void show_control(Handle h, std::int32_t id, bool shown) override { dialogs_.show_control(h, id, shown); }
    void enable_control(Handle h, std::int32_t id, bool enabled) override { dialogs_.enable_control(h, id, enabled); }
    bool control_place(Handle h, std::int32_t id, Point& position, Size& size) override {
        return dialogs_.control_place(h, id, position, size);
    }
    void set_tooltip(Handle h, std::int32_t id, std::string_view tip) override { dialogs_.set_tooltip(h, id, tip); }
    void focus_control(Handle h, std::int32_t id) override { dialogs_.focus_control(h, id); }
    std::int32_t focused_control(Handle h) override { return dialogs_.focused_control(h); }
    Handle active_dialog() override { return dialogs_.active_dialog(); }
    void activate_dialog(Handle h) override { dialogs_.activate_dialog(h); }
    void enable_dialog(Handle h, bool enabled) override { dialogs_.enable_dialog(h, enabled); }
    void set_read_only(Handle h, std::int32_t id) override { dialogs_.set_read_only(h, id); }
    void show_last_line(Handle h, std::int32_t id) override { dialogs_.show_last_line(h, id); }

    // The main window's needs: preferred sizes, the wait cursor, edit requests, menus.
    Size preferred_size(Handle h, std::int32_t id) override { return dialogs_.preferred_size(h, id); }
    void set_control_fonts(const Font& dialog, const Font& fixed_pitch) override {
        dialogs_.set_control_fonts(qfont(dialog), qfont(fixed_pitch));
    }
    void set_wait_cursor(bool on) override {
        if (on && !wait_cursor_) QApplication::setOverrideCursor(Qt::WaitCursor);
        if (!on && wait_cursor_) QApplication::restoreOverrideCursor();
        wait_cursor_ = on;
    }
    bool edit_request(Handle h, std::int32_t id, EditRequest request) override {
        return dialogs_.edit_request(h, id, request);
    }
    bool control_usable(Handle h, std::int32_t id) override { return dialogs_.control_usable(h, id); }
    void set_menu(Handle h, std::int32_t position, std::string_view label, bool enabled,
                  const std::vector<MenuEntrySpec>& entries) override {
        dialogs_.set_menu(h, position, label, enabled, entries);
    }
    void set_submenu(Handle h, std::int32_t cascade, const std::vector<MenuEntrySpec>& entries) override {
        dialogs_.set_submenu(h, cascade, entries);
    }
    void truncate_menus(Handle h, std::int32_t count) override { dialogs_.truncate_menus(h, count); }
    bool set_button_pictures(Handle h, std::int32_t id, std::span<const std::uint8_t> normal,
                             std::span<const std::uint8_t> pressed, Size& size) override {
        return dialogs_.set_button_pictures(h, id, normal, pressed, size);
    }
    bool set_window_icon(Handle h, std::span<const std::uint8_t> picture) override {
        return dialogs_.set_window_icon(h, picture);
    }

    void beep() override { QApplication::beep(); }

    std::string clipboard_text() override {
        const QByteArray bytes = QGuiApplication::clipboard()->text().toLatin1();
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }

    Modifiers modifiers() override {
        const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
        // Qt does not report the Caps Lock state.
        return {m.testFlag(Qt::ShiftModifier), false, m.testFlag(Qt::ControlModifier), m.testFlag(Qt::AltModifier)};
    }

    void paint_pending() override {
        if (painting_) return;
        painting_ = true;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        painting_ = false;
    }

    void process_pending() override {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        drain();
    }

    bool wait_for_notice() override {
        const std::uint64_t before = delivered_;
        drain();
        while (delivered_ == before && !stop_pending()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            drain();
        }
        return delivered_ != before;
    }

    void post_notice(const Notice& notice) override { posted_.push_back(notice); }

    // The loop ends at once: a quit request would first ask every window to close,
    // and the dialogs refuse (their close goes to the program), so it would never end.
    void quit() override { QCoreApplication::exit(0); }

    // A notice from a surface's events.
    void notify(const Notice& notice) {
        // While the windows are painted for a command that runs, only size changes
        // reach the program; the other notices wait for the next processing.
        if (painting_ && notice.kind != NoticeKind::Resized) {
            posted_.push_back(notice);
            return;
        }
        ++delivered_;
        deliver(notice);
    }

protected:
    void exec() override {
        drain();
        QApplication::exec();
    }
    bool is_surface(Handle window) override {
        return surfaces_.count(window) > 0 || (gone(window) && !dialogs_.owns(window) && printers_.count(window) == 0);
    }

private:
    SurfaceWidget* widget(Handle s) {
        auto it = surfaces_.find(s);
        return it == surfaces_.end() ? nullptr : it->second;
    }

    // Draws on a surface's backing image (then repainted at once) or on the page of a
    // printer whose document is open.
    template <typename Draw>
    void paint(Handle s, Draw draw) {
        if (SurfaceWidget* w = widget(s)) {
            {
                QPainter p(&w->image());
                draw(p);
            }
            w->show_drawing();
            return;
        }
        auto it = printers_.find(s);
        if (it != printers_.end() && it->second->painter && it->second->painter->isActive()) draw(*it->second->painter);
    }

    InputSurfaceFilter input_filter_;
    static constexpr int kPdfResolution = 300;
    bool gone(Handle window) const { return window > 0 && window < next_handle_; }

    void drain() {
        while (!posted_.empty() && !stop_pending()) {
            Notice n = posted_.front();
            posted_.pop_front();
            notify(n);
        }
    }

    static Qt::PenStyle pen_style(LineStyle s) {
        switch (s) {
            case LineStyle::Dotted: return Qt::DotLine;
            case LineStyle::Dashed: return Qt::DashLine;
            case LineStyle::DashDot: return Qt::DashDotLine;
            case LineStyle::None: return Qt::NoPen;
            case LineStyle::Solid: break;
        }
        return Qt::SolidLine;
    }

    // A round dot of the width's diameter centred on the pixel, row by row (the
    // painter's own wide points and ellipses lean to one side).
    static void draw_dot(QPainter& p, Point at, int width, const QColor& colour) {
        const double radius = std::max(width, 1) / 2.0;
        const int rows = static_cast<int>(radius);
        for (int dy = -rows; dy <= rows; ++dy) {
            const int half = static_cast<int>(std::sqrt(radius * radius - 1.0 * dy * dy));
            p.fillRect(at.x - half, at.y + dy, 2 * half + 1, 1, colour);
        }
    }

    static QPolygon polygon(std::span<const Point> points) {
        QPolygon poly(static_cast<int>(points.size()));
        for (std::size_t i = 0; i < points.size(); ++i) poly.setPoint(static_cast<int>(i), points[i].x, points[i].y);
        return poly;
    }

    // The font whose cell (ascent + descent) is the asked cell height.
    QFont qfont(const Font& font) {
        auto it = fonts_.find(key(font));
        if (it != fonts_.end()) return it->second;
        QFont f(QString::fromLatin1(face_name(font.family)));
        f.setStyleStrategy(QFont::NoFontMerging);
        f.setBold(font.bold);
        f.setItalic(font.italic);
        const int cell = std::max(font.cell_height, 1);
        f.setPixelSize(cell);
        const int height = QFontMetrics(f).height();
        if (height > 0 && height != cell) f.setPixelSize(std::max(1, static_cast<int>(std::lround(1.0 * cell * cell / height))));
        fonts_.emplace(key(font), f);
        return f;
    }
    static std::int64_t key(const Font& f) {
        return (static_cast<std::int64_t>(f.cell_height) << 8) | (static_cast<std::int64_t>(f.family) << 2) |
               (f.bold ? 2 : 0) | (f.italic ? 1 : 0);
    }

    template <typename Draw>
    void invert(Handle s, Draw draw) {
        SurfaceWidget* w = widget(s);
        if (w == nullptr) return;
        {
            QPainter p(&w->image());
            p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            p.setPen(QPen(Qt::white, 1));
            p.setBrush(Qt::NoBrush);
            draw(p);
        }
        w->show_drawing();
    }

    std::unique_ptr<OwnedApplication> owned_;  // destroyed last
    std::map<Handle, SurfaceWidget*> surfaces_;
    std::map<Handle, std::unique_ptr<OpenPrinter>> printers_;
    std::map<std::int64_t, QFont> fonts_;
    QtDialogs dialogs_;
    std::deque<Notice> posted_;
    Handle next_handle_ = 1;
    std::uint64_t delivered_ = 0;
    bool wait_cursor_ = false;  // the wait cursor is set over the program
    bool painting_ = false;     // paint_pending is at work
};

void SurfaceWidget::resizeEvent(QResizeEvent* event) {
    const QSize n = event->size();
    if (fit_ && !drawn_) {
        // Nothing drawn yet: the drawing simply takes the new size.
        image_ = QImage(std::max(n.width(), 1), std::max(n.height(), 1), QImage::Format_RGB32);
        image_.fill(qcolour(background_));
    } else if (fit_) {
        fitted_view_ = QImage();  // the kept drawing is shown fitted
    } else if (n.width() > image_.width() || n.height() > image_.height()) {
        QImage larger(std::max(n.width(), image_.width()), std::max(n.height(), image_.height()), QImage::Format_RGB32);
        larger.fill(qcolour(background_));
        QPainter p(&larger);
        p.drawImage(0, 0, image_);
        p.end();
        image_ = std::move(larger);
    }
    owner_.notify({.kind = NoticeKind::Resized, .window = handle_, .maximised = isMaximized(),
                   .size = {n.width(), n.height()}});
}

void SurfaceWidget::closeEvent(QCloseEvent* event) {
    event->ignore();
    owner_.notify({.kind = NoticeKind::CloseRequest, .window = handle_});
}

void SurfaceWidget::keyPressEvent(QKeyEvent* event) {
    const std::int32_t key = virtual_key(event->key());
    if (key >= kKeyF1 || (key >= 33 && key <= 47)) {
        owner_.notify({.kind = NoticeKind::KeyDown, .window = handle_, .key = key});
        return;
    }
    const QByteArray text = event->text().toLatin1();
    if (!text.isEmpty() && text[0] != 0)
        owner_.notify({.kind = NoticeKind::Character, .window = handle_,
                       .key = static_cast<std::uint8_t>(text[0])});
}

void SurfaceWidget::take_character(std::uint8_t c) {
    owner_.notify({.kind = NoticeKind::Character, .window = handle_, .key = c});
}

void SurfaceWidget::mouse(NoticeKind kind, QMouseEvent* event) {
    const QPoint at = to_drawing(event->position().toPoint());
    std::int32_t button = 0;
    if (event->button() == Qt::LeftButton) button = 1;
    if (event->button() == Qt::RightButton) button = 2;
    if (kind != NoticeKind::MouseMove && button == 0) return;
    owner_.notify({.kind = kind, .window = handle_, .position = {at.x(), at.y()}, .button = button,
                   .left_down = event->buttons().testFlag(Qt::LeftButton),
                   .right_down = event->buttons().testFlag(Qt::RightButton)});
}

}  // namespace

bool display_available() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform != nullptr && *platform != '\0') return true;
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x != nullptr && *x != '\0') || (wayland != nullptr && *wayland != '\0');
}

std::unique_ptr<WindowSystem> open_qt_window_system(std::string& reason) {
    std::unique_ptr<OwnedApplication> owned;
    if (QApplication::instance() == nullptr) {
        if (!display_available()) {
            reason = "no display is named (DISPLAY is not set)";
            return nullptr;
        }
        owned = std::make_unique<OwnedApplication>();
        owned->app = std::make_unique<QApplication>(owned->argc, owned->argv);
        QApplication::setStyle(QStringLiteral("Fusion"));
    }
    reason.clear();
    return std::make_unique<QtWindowSystem>(std::move(owned));
}

}  // namespace window_qt
