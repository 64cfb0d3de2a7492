// The Qt window of one form of the element/form model: draws the elements,
// keeps text boxes and window properties in step with the model, and feeds
// mouse and key input back to the form's events.
#include "platform/qt/form_view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <iostream>
#include <utility>
#include <vector>

namespace tw::platform::qt {
namespace {

// How strongly a faded picture shows.
constexpr qreal kFadedOpacity = 0.4;

using platform::Element;
using platform::ElementKind;

// FNV-1a over the fields that change what the window shows.
// Mixes in a whole 64-bit word per step (a byte per step made the look
// after a change cost most of a millisecond on the table window).
class Fingerprint {
public:
    void Add(std::int64_t value) {
        hash_ = (hash_ ^ static_cast<std::uint64_t>(value)) * 0x9E3779B97F4A7C15ULL;
        hash_ ^= hash_ >> 29;
    }
    void Add(const std::string &text) {
        Add(static_cast<std::int64_t>(text.size()));
        std::size_t i = 0;
        for (; i + 8 <= text.size(); i += 8) {
            std::int64_t word = 0;
            std::memcpy(&word, text.data() + i, 8);
            Add(word);
        }
        if (i < text.size()) {
            std::int64_t word = 0;
            std::memcpy(&word, text.data() + i, text.size() - i);
            Add(word);
        }
    }
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ULL;
};

QColor ColourOf(std::uint32_t rgb) {
    return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>(rgb & 0xFF));
}

Qt::Alignment AlignmentOf(platform::TextAlign align) {
    switch (align) {
        case platform::TextAlign::Centre:
            return Qt::AlignHCenter;
        case platform::TextAlign::Right:
            return Qt::AlignRight;
        case platform::TextAlign::Left:
            break;
    }
    return Qt::AlignLeft;
}

// A label's caption, wrapped at words. A caption too wide for a one-line
// label is drawn smaller, so that a place name that fits the table at one
// size fits it at every size whatever the rounding of font sizes; one that
// would still need a second line shows on its line, cut with an ellipsis,
// rather than with the top of a second line below it. drawText never
// interprets markup: names and chat stay literal.
void DrawLabelText(QPainter &painter, const QRect &area, const platform::Element &element) {
    const QString text = QString::fromStdString(element.Caption);
    const int align = static_cast<int>(AlignmentOf(element.Align) | Qt::AlignTop);
    const QFont own = painter.font();
    const std::optional<QFont> fitted = LabelFont(own, area, text);
    if (!fitted) {
        const QFontMetrics metrics(own);
        painter.drawText(area, align, metrics.elidedText(text, Qt::ElideRight, area.width()));
        return;
    }
    if (fitted->pixelSize() != own.pixelSize()) {
        // On the baseline the caption would have had at its own size.
        const int drop = QFontMetrics(own).ascent() - QFontMetrics(*fitted).ascent();
        painter.setFont(*fitted);
        painter.drawText(area.adjusted(0, drop, 0, 0), align, text);
        painter.setFont(own);
        return;
    }
    painter.drawText(area, align | Qt::TextWordWrap, text);
}

// Font sizes are in points on a 96-dpi screen, the resolution the table was
// laid out for; pixel sizes keep the text in step with the pictures.
int PixelSizeOf(int points, double zoom) {
    return std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0 * zoom)));
}

int ShiftOf(Qt::KeyboardModifiers modifiers) {
    int shift = 0;
    if (modifiers & Qt::ShiftModifier) {
        shift |= platform::shift::Shift;
    }
    if (modifiers & Qt::ControlModifier) {
        shift |= platform::shift::Control;
    }
    if (modifiers & Qt::AltModifier) {
        shift |= platform::shift::Alt;
    }
    return shift;
}

platform::MouseButton ButtonOf(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return platform::MouseButton::Left;
        case Qt::RightButton:
            return platform::MouseButton::Right;
        case Qt::MiddleButton:
            return platform::MouseButton::Middle;
        default:
            return platform::MouseButton::None;
    }
}

// The buttons held during a move, as the bit set the handlers expect.
platform::MouseButton ButtonsOf(Qt::MouseButtons buttons) {
    int bits = 0;
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        if (buttons & button) {
            bits |= static_cast<int>(ButtonOf(button));
        }
    }
    return static_cast<platform::MouseButton>(bits);
}

platform::WindowState StateOf(Qt::WindowStates states) {
    if (states & Qt::WindowMinimized) {
        return platform::WindowState::Minimised;
    }
    if (states & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        return platform::WindowState::Maximised;
    }
    return platform::WindowState::Normal;
}

Qt::WindowStates QtStateOf(platform::WindowState state) {
    switch (state) {
        case platform::WindowState::Minimised:
            return Qt::WindowMinimized;
        case platform::WindowState::Maximised:
            return Qt::WindowMaximized;
        case platform::WindowState::Normal:
            break;
    }
    return Qt::WindowNoState;
}

QFont FontOf(QFont font, const Element &element, double zoom) {
    font.setPixelSize(PixelSizeOf(element.FontSize, zoom));
    font.setBold(element.FontBold);
    return font;
}

// Whether no pixel of the image lets anything under it show.
bool IsOpaque(const QImage &image) {
    if (!image.hasAlphaChannel()) {
        return true;
    }
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 255) {
                return false;
            }
        }
    }
    return true;
}

QPointF SnappedToScreen(int left, int top, double zoom) {
    return QPointF(std::round(left * zoom) / zoom, std::round(top * zoom) / zoom);
}

// Whole lines a list box shows.
int VisibleLines(const Element &element, int lineHeight) {
    return std::max(1, element.Height / lineHeight);
}

// The first line a list box shows: its TopIndex, but, as a list box scrolls,
// never so far down that the last page is not full.
int FirstVisibleLine(const Element &element, int lineHeight) {
    const int count = static_cast<int>(element.Lines.size());
    return std::clamp(element.TopIndex, 0, std::max(0, count - VisibleLines(element, lineHeight)));
}

// A thin thumb on the right edge of a list box that holds more lines than it
// shows: where the page stands in the whole list.
void DrawScrollMark(QPainter &painter, const QRect &area, const Element &element, int first,
                    int lineHeight) {
    const int count = static_cast<int>(element.Lines.size());
    const int visible = VisibleLines(element, lineHeight);
    if (count <= visible || area.height() < 8) {
        return;
    }
    const int height = std::max(6, area.height() * visible / count);
    const int top = area.top() + (area.height() - height) * first / (count - visible);
    QColor ink = ColourOf(element.ForeColor);
    ink.setAlpha(110);
    painter.fillRect(QRect(area.right() - 3, top, 3, height), ink);
}

}  // namespace

std::optional<QFont> LabelFont(const QFont &font, const QRect &area, const QString &text) {
    const QFontMetrics metrics(font);
    // Only a caption that wraps is cut: a single word wider or taller than
    // its label (a clock's seconds) is drawn whole.
    const bool oneLine = metrics.lineSpacing() * 2 > area.height();
    const int wrappedHeight =
        metrics.boundingRect(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text).height();
    if (!oneLine || wrappedHeight <= area.height() || wrappedHeight <= metrics.lineSpacing()) {
        return font;
    }
    const int size = font.pixelSize();
    for (int smaller = size - 1; smaller > 0 && smaller * 4 >= size * 3; --smaller) {
        QFont candidate = font;
        candidate.setPixelSize(smaller);
        if (QFontMetrics(candidate).horizontalAdvance(text) <= area.width()) {
            return candidate;
        }
    }
    return std::nullopt;
}

int VirtualKeyOf(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        return 65 + (qtKey - Qt::Key_A);
    }
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        return 48 + (qtKey - Qt::Key_0);
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        return platform::key::F1 + (qtKey - Qt::Key_F1);
    }
    switch (qtKey) {
        case Qt::Key_Backspace:
            return platform::key::Back;
        case Qt::Key_Tab:
            return 9;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return platform::key::Return;
        case Qt::Key_Shift:
            return 16;
        case Qt::Key_Control:
            return 17;
        case Qt::Key_Alt:
            return 18;
        case Qt::Key_Pause:
            return 19;
        case Qt::Key_CapsLock:
            return 20;
        case Qt::Key_Escape:
            return platform::key::Escape;
        case Qt::Key_Space:
            return platform::key::Space;
        case Qt::Key_PageUp:
            return 33;
        case Qt::Key_PageDown:
            return 34;
        case Qt::Key_End:
            return 35;
        case Qt::Key_Home:
            return 36;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return 40;
        case Qt::Key_Insert:
            return 45;
        case Qt::Key_Delete:
            return 46;
        default:
            return 0;
    }
}

FormView::FormView(platform::Form &form, PictureSource pictures, QWidget *parent)
    : QWidget(parent, Qt::Window), form_(form), pictures_(std::move(pictures)) {
    setMouseTracking(true);  // moves without a button drive the buttons' hover looks
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);  // text input goes to the text boxes
    Sync();
}

FormView::~FormView() = default;

void FormView::SetZoom(double zoom) {
    if (!(zoom > 0.0) || zoom == zoom_) {
        return;
    }
    zoom_ = zoom;
    SetTableOrigin(tableOrigin_.x(), tableOrigin_.y());
    contentFingerprint_ = 0;  // the text boxes need new geometry and fonts
    Sync();
}

void FormView::SetTableOrigin(double left, double top) {
    tableOrigin_ = QPointF(left, top);
    origin_ = QPoint(static_cast<int>(std::lround(left * zoom_)),
                     static_cast<int>(std::lround(top * zoom_)));
    contentFingerprint_ = 0;
    Sync();
}

void FormView::SpanWindow(const std::string &elementName, Span span) {
    spans_[elementName] = span;
    contentFingerprint_ = 0;
    Sync();
}

void FormView::Embed(const Element &element, QWidget *widget) {
    embedded_[&element] = widget;
    contentFingerprint_ = 0;
    Sync();
}

QLineEdit *FormView::TextBoxWidget(const Element &element) const {
    auto found = textBoxes_.find(&element);
    return found == textBoxes_.end() ? nullptr : found->second;
}

// The view re-applies the window properties that differ from the last
// applied ones, and repaints only when a fingerprint over every element field
// has changed: hashing a few hundred elements costs microseconds, repainting
// the table far more.
void FormView::Sync() {
    ApplyWindow();
    SyncContent();
}

// After each event the logic handled. Most events (the 50 ms tick above all)
// change nothing, and then the form's revision has not moved and its window
// fields equal the applied ones: no fingerprint, no repaint.
void FormView::Look() {
    if (WindowDiffers()) {
        ApplyWindow();
    }
    if (form_.Revision() != seenRevision_ || form_.BackColor != seenBackColor_) {
        SyncContent();
    }
}

void FormView::AfterInput() {
    Sync();
    if (afterInput_) {
        afterInput_();
    }
}

void FormView::SyncContent() {
    const std::uint64_t fingerprint = ContentFingerprint();
    if (fingerprint != contentFingerprint_) {
        contentFingerprint_ = fingerprint;
        SyncTextBoxes();
        SyncEmbedded();
        update();
    }
    // Read last: syncing the text boxes walks the elements with write access.
    seenRevision_ = form_.Revision();
    seenBackColor_ = form_.BackColor;
}

std::uint64_t FormView::ContentFingerprint() const {
    const platform::Form &form = form_;
    Fingerprint hash;
    hash.Add(static_cast<std::int64_t>(form.BackColor));
    hash.Add(static_cast<std::int64_t>(form.Elements().size()));
    for (const Element &element : form.Elements()) {
        hash.Add(static_cast<std::int64_t>(element.Kind));
        for (int value : {element.Left, element.Top, element.Width, element.Height, element.Picture,
                          element.FontSize, element.ZOrder, element.TopIndex, element.ListIndex,
                          static_cast<int>(element.Align), element.MaxLength}) {
            hash.Add(static_cast<std::int64_t>(value));
        }
        hash.Add(static_cast<std::int64_t>(element.Visible) | (element.Enabled << 1) |
                 (element.Stretch << 2) | (element.FontBold << 3) | (element.BackTransparent << 4) |
                 (element.Faded << 5));
        hash.Add(static_cast<std::int64_t>(element.ForeColor));
        hash.Add(static_cast<std::int64_t>(element.BackColor));
        hash.Add(element.Caption);
        hash.Add(static_cast<std::int64_t>(element.Lines.size()));
        for (const std::string &line : element.Lines) {
            hash.Add(line);
        }
    }
    return hash.Value();
}

bool FormView::WindowDiffers() const {
    const AppliedWindow &shown = applied_;
    return !shown.initialised || form_.Caption != shown.caption || form_.Left != shown.left ||
           form_.Top != shown.top || form_.Width != shown.width || form_.Height != shown.height ||
           zoom_ != shown.zoom || form_.Visible != shown.visible || form_.State != shown.state ||
           form_.Topmost != shown.topmost || std::clamp(form_.Opacity, 0, 255) != shown.opacity ||
           form_.Enabled != shown.enabled || form_.FrontRequests != shown.frontRequests ||
           form_.Visible != isVisible() || StateOf(windowState()) != form_.State;
}

void FormView::ApplyWindow() {
    AppliedWindow wanted;
    wanted.initialised = true;
    wanted.caption = form_.Caption;
    wanted.left = form_.Left;
    wanted.top = form_.Top;
    wanted.width = form_.Width;
    wanted.height = form_.Height;
    wanted.zoom = zoom_;
    wanted.visible = form_.Visible;
    wanted.state = form_.State;
    wanted.topmost = form_.Topmost;
    wanted.opacity = std::clamp(form_.Opacity, 0, 255);
    wanted.enabled = form_.Enabled;
    wanted.frontRequests = form_.FrontRequests;
    bool all = !applied_.initialised;
    const bool toFront = wanted.frontRequests != applied_.frontRequests;

    if (all || wanted.caption != applied_.caption) {
        setWindowTitle(QString::fromStdString(wanted.caption));
    }
    if (all || wanted.left != applied_.left || wanted.top != applied_.top ||
        wanted.width != applied_.width || wanted.height != applied_.height ||
        wanted.zoom != applied_.zoom) {
        setGeometry(static_cast<int>(std::lround(wanted.left * zoom_)),
                    static_cast<int>(std::lround(wanted.top * zoom_)),
                    std::max(1, static_cast<int>(std::lround(wanted.width * zoom_))),
                    std::max(1, static_cast<int>(std::lround(wanted.height * zoom_))));
    }
    bool reshow = false;
    if (all || wanted.topmost != applied_.topmost) {
        // Changing window flags hides a top-level window; it is shown again below.
        reshow = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, wanted.topmost);
    }
    if (all || wanted.opacity != applied_.opacity) {
        setWindowOpacity(wanted.opacity / 255.0);
    }
    if (all || wanted.enabled != applied_.enabled) {
        setEnabled(wanted.enabled);
    }
    applied_ = wanted;
    if (StateOf(windowState()) != wanted.state) {
        setWindowState(
            (windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) |
            QtStateOf(wanted.state));
    }
    if (wanted.visible != isVisible() || reshow) {
        setVisible(wanted.visible);
    }
    if (toFront && wanted.visible) {
        raise();
        activateWindow();
    }
}

void FormView::SyncEmbedded() {
    std::vector<std::pair<const Element *, QWidget *>> stack;
    for (const auto &[element, widget] : embedded_) {
        if (widget == nullptr) {
            continue;
        }
        const QRect area(origin_.x() + static_cast<int>(std::lround(element->Left * zoom_)),
                         origin_.y() + static_cast<int>(std::lround(element->Top * zoom_)),
                         static_cast<int>(std::lround(element->Width * zoom_)),
                         static_cast<int>(std::lround(element->Height * zoom_)));
        if (widget->geometry() != area) {
            widget->setGeometry(area);
        }
        widget->setVisible(element->Visible);
        stack.emplace_back(element, widget);
    }
    std::stable_sort(stack.begin(), stack.end(), [](const auto &a, const auto &b) {
        return a.first->ZOrder < b.first->ZOrder;
    });
    for (const auto &[element, widget] : stack) {
        widget->raise();
    }
}

void FormView::SyncTextBoxes() {
    for (Element &element : form_.Elements()) {
        if (element.Kind != ElementKind::TextBox) {
            continue;
        }
        QLineEdit *&edit = textBoxes_[&element];
        if (edit == nullptr) {
            edit = new QLineEdit(this);
            // The table keeps the keys until the user clicks into a text box.
            edit->setFocusPolicy(Qt::ClickFocus);
            edit->installEventFilter(this);
            Element *model = &element;
            connect(edit, &QLineEdit::textEdited, this, [this, model](const QString &text) {
                model->Caption = text.toStdString();
                Guarded("Change", [&] {
                    if (form_.Events.Change) {
                        form_.Events.Change(*model);
                    }
                });
                AfterInput();
            });
        }
        QRect area(origin_.x() + static_cast<int>(std::lround(element.Left * zoom_)),
                   origin_.y() + static_cast<int>(std::lround(element.Top * zoom_)),
                   static_cast<int>(std::lround(element.Width * zoom_)),
                   static_cast<int>(std::lround(element.Height * zoom_)));
        if (edit->geometry() != area) {
            edit->setGeometry(area);
        }
        QFont font = FontOf(this->font(), element, zoom_);
        if (edit->font() != font) {
            edit->setFont(font);
        }
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Text, ColourOf(element.ForeColor));
        palette.setColor(QPalette::Base, ColourOf(element.BackColor));
        if (edit->palette() != palette) {
            edit->setPalette(palette);
        }
        Qt::Alignment alignment = AlignmentOf(element.Align) | Qt::AlignVCenter;
        if (edit->alignment() != alignment) {
            edit->setAlignment(alignment);
        }
        // QLineEdit's own limit is 32767 characters.
        const int maxLength = element.MaxLength > 0 ? element.MaxLength : 32767;
        if (edit->maxLength() != maxLength) {
            edit->setMaxLength(maxLength);
        }
        QString text = QString::fromStdString(element.Caption);
        if (edit->text() != text) {
            edit->setText(text);  // QLineEdit never interprets markup
        }
        edit->setEnabled(element.Enabled);
        edit->setVisible(element.Visible);
    }
}

const QPixmap &FormView::Picture(int id) {
    if (id == 0 || !pictures_) {
        return noPicture_;
    }
    auto found = pictureCache_.find(id);
    if (found == pictureCache_.end()) {
        found = pictureCache_.emplace(id, pictures_(id)).first;
    }
    return found->second;
}

QRectF FormView::WindowInModel() const {
    return QRectF(-origin_.x() / zoom_, -origin_.y() / zoom_, width() / zoom_, height() / zoom_);
}

bool FormView::ShowsWhole(const Element &label) {
    return LabelFont(FontOf(font(), label, 1.0), ElementRect(label),
                     QString::fromStdString(label.Caption))
        .has_value();
}

QRect FormView::ElementRect(const Element &element) {
    const QRect own = OwnRect(element);
    auto span = spans_.find(element.Name);
    if (span == spans_.end()) {
        return own;
    }
    const QRectF window = WindowInModel();
    const int windowLeft = static_cast<int>(std::floor(window.left()));
    const int windowTop = static_cast<int>(std::floor(window.top()));
    const int windowRight = static_cast<int>(std::ceil(window.left() + window.width()));
    const int windowBottom = static_cast<int>(std::ceil(window.top() + window.height()));
    if (span->second == Span::Fill) {
        return QRect(windowLeft, windowTop, windowRight - windowLeft, windowBottom - windowTop);
    }
    // The table is centred: it ends as far from the window's far edges as
    // it begins from the near ones (the window's size is rounded to whole
    // pixels, so the table's own origin, not the rounded one, says where).
    const int tableRight = static_cast<int>(std::lround(window.width() - 2 * tableOrigin_.x()));
    const int tableBottom = static_cast<int>(std::lround(window.height() - 2 * tableOrigin_.y()));
    int left = own.left();
    int top = own.top();
    int right = own.left() + own.width();
    int bottom = own.top() + own.height();
    if (left <= 0) {
        left = std::min(left, windowLeft);
    }
    if (top <= 0) {
        top = std::min(top, windowTop);
    }
    if (right >= tableRight) {
        right = std::max(right, windowRight);
    }
    if (bottom >= tableBottom) {
        bottom = std::max(bottom, windowBottom);
    }
    return QRect(left, top, right - left, bottom - top);
}

QRect FormView::OwnRect(const Element &element) {
    if (element.Kind == ElementKind::Image && !element.Stretch) {
        // An image that does not stretch takes the size of its picture.
        const QPixmap &picture = Picture(element.Picture);
        if (!picture.isNull()) {
            // Pictures are drawn at the screen's resolution: their size in
            // window pixels is the device-independent one.
            const QSize size = picture.deviceIndependentSize().toSize();
            return QRect(element.Left, element.Top, size.width(), size.height());
        }
    }
    return QRect(element.Left, element.Top, element.Width, element.Height);
}

// The picture at its own place, and its outermost columns and rows stretched
// over the rest of the element's extended area (corners from corner pixels).
void FormView::DrawExtended(QPainter &painter, const Element &element) {
    const QPixmap &picture = Picture(element.Picture);
    if (picture.isNull()) {
        return;
    }
    const QRect own = OwnRect(element);
    const QRect area = ElementRect(element);
    // Target spans along one axis, each with the picture pixels it shows.
    struct Band {
        qreal from, to;        // model units
        qreal source, length;  // picture pixels
    };
    // A picture made for a zoom is rounded up to whole pixels, so its last
    // column and row may be partly empty: the far edges repeat the ones
    // before them, and reach one screen pixel under the picture.
    const qreal screenPixel = 1.0 / zoom_;
    auto bands = [screenPixel](qreal areaFrom, qreal ownFrom, qreal ownTo, qreal areaTo,
                               qreal pixels) {
        std::vector<Band> result;
        result.push_back({ownFrom, ownTo, 0, pixels});
        if (areaFrom < ownFrom) {
            result.push_back({areaFrom, ownFrom, 0, 1});
        }
        if (ownTo < areaTo) {
            result.push_back({ownTo - screenPixel, areaTo, std::max<qreal>(0, pixels - 2), 1});
        }
        return result;
    };
    const auto columns = bands(area.left(), own.left(), own.left() + own.width(),
                               area.left() + area.width(), picture.width());
    const auto rows = bands(area.top(), own.top(), own.top() + own.height(),
                            area.top() + area.height(), picture.height());
    // The picture itself (the first band of each axis) last, over the edges.
    for (std::size_t r = rows.size(); r-- > 0;) {
        for (std::size_t c = columns.size(); c-- > 0;) {
            const Band &row = rows[r];
            const Band &column = columns[c];
            painter.drawPixmap(
                QRectF(column.from, row.from, column.to - column.from, row.to - row.from), picture,
                QRectF(column.source, row.source, column.length, row.length));
        }
    }
}

// A picture stretched over the whole window is scaled once per window size
// and picture, not at every paint: smooth scaling a screenful costs tens of
// milliseconds on a large screen, copying it a few.
void FormView::DrawFilling(QPainter &painter, const QPixmap &picture, const QRect &area) {
    const QRect target = painter.transform().mapRect(QRectF(area)).toAlignedRect();
    const qreal ratio = devicePixelRatioF();
    const QSize pixels(static_cast<int>(std::ceil(target.width() * ratio)),
                       static_cast<int>(std::ceil(target.height() * ratio)));
    if (filling_.isNull() || fillingSource_ != picture.cacheKey() || filling_.size() != pixels) {
        QImage scaled =
            picture.toImage().scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Without an alpha channel a picture that hides everything under it
        // is copied, not blended, at every paint.
        if (IsOpaque(scaled)) {
            scaled = std::move(scaled).convertToFormat(QImage::Format_RGB32);
        }
        filling_ = QPixmap::fromImage(std::move(scaled));
        filling_.setDevicePixelRatio(ratio);
        fillingSource_ = picture.cacheKey();
    }
    painter.save();
    painter.resetTransform();
    painter.drawPixmap(target.topLeft(), filling_);
    painter.restore();
}

void FormView::DrawScaled(QPainter &painter, const Element &element, const QPixmap &picture,
                          const QRect &area, bool extended,
                          const std::function<void(QPainter &)> &draw) {
    const QTransform &world = painter.worldTransform();
    if (world.type() > QTransform::TxScale) {
        draw(painter);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    const QTransform toScreen = world * QTransform::fromScale(ratio, ratio);
    const QRect pixels = toScreen.mapRect(QRectF(area)).toAlignedRect();
    if (pixels.isEmpty()) {
        return;
    }
    const ScaledKey key = {picture.cacheKey(), extended ? 1 : 0, element.Left,   element.Top,
                           area.left(),        area.top(),       area.width(),   area.height(),
                           pixels.left(),      pixels.top(),     pixels.width(), pixels.height()};
    auto found = scaledShown_.find(key);
    if (found == scaledShown_.end()) {
        auto kept = scaled_.find(key);
        if (kept != scaled_.end()) {
            found = scaledShown_.insert(scaled_.extract(kept)).position;
        } else {
            // Drawn as the paint would draw it, moved by whole screen pixels:
            // the same pixels as drawing it in place.
            QPixmap copy(pixels.size());
            copy.fill(Qt::transparent);
            QPainter onCopy(&copy);
            onCopy.setRenderHints(painter.renderHints());
            onCopy.setTransform(toScreen *
                                QTransform::fromTranslate(-pixels.left(), -pixels.top()));
            draw(onCopy);
            onCopy.end();
            found = scaledShown_.emplace(key, std::move(copy)).first;
        }
    }
    painter.save();
    painter.resetTransform();
    painter.drawPixmap(QRectF(QPointF(pixels.topLeft()) / ratio, QSizeF(pixels.size()) / ratio),
                       found->second, QRectF(found->second.rect()));
    painter.restore();
}

void FormView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), ColourOf(form_.BackColor));
    painter.translate(origin_);
    painter.scale(zoom_, zoom_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, zoom_ != 1.0);
    painter.setRenderHint(QPainter::TextAntialiasing);

    std::vector<const Element *> order;
    for (const Element &element : std::as_const(form_).Elements()) {
        if (element.Visible) {
            order.push_back(&element);
        }
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const Element *a, const Element *b) { return a->ZOrder < b->ZOrder; });

    for (const Element *element : order) {
        QRect area = ElementRect(*element);
        painter.save();
        if (element->Kind != ElementKind::Image) {
            painter.setClipRect(area);
        }
        if (!element->BackTransparent && element->Kind != ElementKind::TextBox) {
            painter.fillRect(area, ColourOf(element->BackColor));
        }
        switch (element->Kind) {
            case ElementKind::Image:
            case ElementKind::PictureBox: {
                const QPixmap &picture = Picture(element->Picture);
                if (picture.isNull()) {
                    break;
                }
                painter.setOpacity(element->Faded ? kFadedOpacity : 1.0);
                auto span = spans_.find(element->Name);
                if (span != spans_.end() && span->second == Span::Extend) {
                    DrawScaled(painter, *element, picture, area, true,
                               [this, element](QPainter &on) { DrawExtended(on, *element); });
                } else if (span != spans_.end()) {
                    DrawFilling(painter, picture, area);
                } else if (element->Stretch) {
                    DrawScaled(painter, *element, picture, area, false,
                               [&picture, &area](QPainter &on) { on.drawPixmap(area, picture); });
                } else {
                    // On a whole screen pixel, so that a picture made for the
                    // zoom is copied pixel for pixel, not resampled.
                    painter.drawPixmap(SnappedToScreen(element->Left, element->Top, zoom_),
                                       picture);
                }
                painter.setOpacity(1.0);
                break;
            }
            case ElementKind::Label:
                painter.setFont(FontOf(font(), *element, 1.0));
                painter.setPen(ColourOf(element->ForeColor));
                DrawLabelText(painter, area, *element);
                break;
            case ElementKind::ListBox: {
                QFont listFont = FontOf(font(), *element, 1.0);
                painter.setFont(listFont);
                int lineHeight = std::max(1, QFontMetrics(listFont).lineSpacing());
                int first = FirstVisibleLine(*element, lineHeight);
                int y = area.top();
                for (std::size_t i = static_cast<std::size_t>(first);
                     i < element->Lines.size() && y < area.bottom(); ++i, y += lineHeight) {
                    QRect line(area.left() + 2, y, area.width() - 4, lineHeight);
                    QColor ink = ColourOf(element->ForeColor);
                    if (static_cast<int>(i) == element->ListIndex) {
                        painter.fillRect(line, palette().color(QPalette::Highlight));
                        ink = palette().color(QPalette::HighlightedText);
                    }
                    painter.setPen(ink);
                    painter.drawText(line, AlignmentOf(element->Align) | Qt::AlignVCenter,
                                     QString::fromStdString(element->Lines[i]));
                }
                DrawScrollMark(painter, area, *element, first, lineHeight);
                break;
            }
            case ElementKind::WebPane:
                // A widget of its own over the window (Embed); without one
                // the picture under the pane shows.
                break;
            case ElementKind::TextBox:
                break;  // a real QLineEdit child
        }
        painter.restore();
    }
    scaled_ = std::move(scaledShown_);
    scaledShown_.clear();
}

QPoint FormView::ToModel(QPointF widgetPoint) const {
    return QPoint(static_cast<int>(std::floor((widgetPoint.x() - origin_.x()) / zoom_)),
                  static_cast<int>(std::floor((widgetPoint.y() - origin_.y()) / zoom_)));
}

Element *FormView::ElementAt(QPointF modelPoint) {
    Element *best = nullptr;
    for (Element &element : form_.Elements()) {
        if (!element.Visible || !element.Enabled || element.Kind == ElementKind::TextBox) {
            continue;
        }
        QRect area = ElementRect(element);
        if (modelPoint.x() < area.left() || modelPoint.y() < area.top() ||
            modelPoint.x() >= area.left() + area.width() ||
            modelPoint.y() >= area.top() + area.height()) {
            continue;
        }
        if (best == nullptr || element.ZOrder >= best->ZOrder) {
            best = &element;
        }
    }
    return best;
}

void FormView::Guarded(const char *what, const std::function<void()> &handler) {
    try {
        handler();
    } catch (const std::exception &error) {
        std::cerr << form_.Name << " " << what << " handler failed: " << error.what() << '\n';
    }
}

void FormView::mousePressEvent(QMouseEvent *event) {
    QPoint at = ToModel(event->position());
    Element *target = ElementAt(at);
    if (form_.DragByBody && event->button() == Qt::LeftButton &&
        (target == nullptr || target->Kind == platform::ElementKind::Label) &&
        windowHandle() != nullptr) {
        windowHandle()->startSystemMove();
        return;
    }
    // A press on a line of a list box selects that line before any handler
    // sees the press or the click; below the last line nothing changes.
    if (target != nullptr && target->Kind == ElementKind::ListBox &&
        event->button() == Qt::LeftButton) {
        const int lineHeight =
            std::max(1, QFontMetrics(FontOf(font(), *target, 1.0)).lineSpacing());
        const int line =
            FirstVisibleLine(*target, lineHeight) + (at.y() - target->Top) / lineHeight;
        if (line < static_cast<int>(target->Lines.size())) {
            target->ListIndex = line;
        }
    }
    // A press with no other button down starts afresh. A release the window
    // never saw (it was disabled between press and release, as when a right
    // click on a card opens the reading dialog) must not leave the old
    // element holding the mouse, or no later click would ever be a click.
    if (event->buttons() == event->button()) {
        pressed_ = nullptr;
        pressedButton_ = Qt::NoButton;
    }
    if (pressed_ == nullptr) {
        pressed_ = target;  // the element keeps the mouse until the button is released
        pressedButton_ = event->button();
    }
    if (target != nullptr) {
        Guarded("MouseDown", [&] {
            if (form_.Events.MouseDown) {
                form_.Events.MouseDown(*target, ButtonOf(event->button()),
                                       ShiftOf(event->modifiers()), at.x(), at.y());
            }
        });
    }
    AfterInput();
}

void FormView::mouseReleaseEvent(QMouseEvent *event) {
    QPoint at = ToModel(event->position());
    // Decided before any handler runs: a handler may move the element away.
    Element *under = ElementAt(at);
    bool captureEnds = event->button() == pressedButton_;
    Element *target = (captureEnds && pressed_ != nullptr) ? pressed_ : under;
    bool click = captureEnds && event->button() == Qt::LeftButton && pressed_ != nullptr &&
                 pressed_ == under;
    if (captureEnds) {
        pressed_ = nullptr;
        pressedButton_ = Qt::NoButton;
    }
    if (target != nullptr) {
        Guarded("MouseUp", [&] {
            if (form_.Events.MouseUp) {
                form_.Events.MouseUp(*target, ButtonOf(event->button()),
                                     ShiftOf(event->modifiers()), at.x(), at.y());
            }
        });
    }
    if (click) {
        Guarded("Click", [&] {
            if (form_.Events.Click) {
                form_.Events.Click(*under);
            }
        });
    }
    AfterInput();
}

void FormView::mouseMoveEvent(QMouseEvent *event) {
    QPoint at = ToModel(event->position());
    Element *target = pressed_ != nullptr ? pressed_ : ElementAt(at);
    Guarded("MouseMove", [&] {
        if (form_.Events.MouseMove) {
            form_.Events.MouseMove(target, ButtonsOf(event->buttons()), ShiftOf(event->modifiers()),
                                   at.x(), at.y());
        }
    });
    AfterInput();
}

// Keys reach the form's handlers wherever the focus is, text boxes included,
// as with a form that previews keys (Enter in the chat line, F1 anywhere).
bool FormView::ForwardKey(QKeyEvent *event) {
    form_.KeyFocus = nullptr;
    QWidget *focus = QApplication::focusWidget();
    for (Element &element : form_.Elements()) {
        const auto edit = textBoxes_.find(&element);
        if (edit != textBoxes_.end() && edit->second == focus) {
            form_.KeyFocus = &element;
        }
    }
    int code = VirtualKeyOf(event->key());
    int shift = ShiftOf(event->modifiers());
    bool forwarded = false;
    if (code != 0) {
        forwarded = true;
        Guarded("KeyDown", [&] {
            if (form_.Events.KeyDown) {
                form_.Events.KeyDown(code, shift);
            }
        });
    }
    QString text = event->text();
    if (text.size() == 1 && text[0].unicode() >= 1 && text[0].unicode() <= 127) {
        forwarded = true;
        int ascii = text[0].unicode();
        Guarded("KeyPress", [&] {
            if (form_.Events.KeyPress) {
                form_.Events.KeyPress(ascii);
            }
        });
    }
    AfterInput();
    return forwarded;
}

void FormView::keyPressEvent(QKeyEvent *event) {
    QWidget *focus = focusWidget();
    for (const auto &[element, edit] : textBoxes_) {
        if (edit == focus) {
            event->ignore();  // already forwarded by the event filter on its way in
            return;
        }
    }
    if (!ForwardKey(event)) {
        QWidget::keyPressEvent(event);
    }
}

bool FormView::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        ForwardKey(static_cast<QKeyEvent *>(event));
    }
    return QWidget::eventFilter(watched, event);
}

// The wheel scrolls the list box under the pointer, three lines a notch.
void FormView::wheelEvent(QWheelEvent *event) {
    Element *target = ElementAt(ToModel(event->position()));
    if (target == nullptr || target->Kind != ElementKind::ListBox) {
        QWidget::wheelEvent(event);
        return;
    }
    constexpr int kNotch = 120;
    constexpr int kLinesPerNotch = 3;
    wheelRest_ += event->angleDelta().y() * kLinesPerNotch;
    const int lines = wheelRest_ / kNotch;
    wheelRest_ -= lines * kNotch;
    const int lineHeight = std::max(1, QFontMetrics(FontOf(font(), *target, 1.0)).lineSpacing());
    target->TopIndex = FirstVisibleLine(*target, lineHeight) - lines;
    target->TopIndex = FirstVisibleLine(*target, lineHeight);  // kept within the list
    event->accept();
    AfterInput();
}

void FormView::closeEvent(QCloseEvent *event) {
    event->ignore();  // the logic decides whether and how the window goes
    Guarded("Unload", [&] {
        if (form_.Events.Unload) {
            form_.Events.Unload();
        }
    });
    AfterInput();
}

void FormView::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) {
        return;
    }
    // Our own setWindowState leaves the model and the window in agreement;
    // a difference means the user (or the window manager) changed the state.
    platform::WindowState state = StateOf(windowState());
    if (state == form_.State) {
        return;
    }
    form_.State = state;
    applied_.state = state;
    Guarded("Resize", [&] {
        if (form_.Events.Resize) {
            form_.Events.Resize();
        }
    });
    AfterInput();
}

}  // namespace tw::platform::qt
