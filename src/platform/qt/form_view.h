// The Qt window of one form of the element/form model: draws the elements,
// keeps text boxes and window properties in step with the model, and feeds
// mouse and key input back to the form's events.
#pragma once

#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/form.h"

class QLineEdit;

namespace tw::platform::qt {

// A picture by resource id; a null pixmap when there is none.
using PictureSource = std::function<QPixmap(int id)>;

// Virtual-key code of a Qt key, 0 for keys the logic has no code for.
int VirtualKeyOf(int qtKey);

// The font a label of this area draws its caption in: its own font, or for
// a one-line label whose caption would wrap, the largest smaller pixel size,
// down to three quarters of its own, at which the caption fits on the line;
// none when it fits at none of them (the caption is then cut).
std::optional<QFont> LabelFont(const QFont &font, const QRect &area, const QString &text);

class FormView final : public QWidget {
public:
    // The form and the picture source must outlive the view.
    FormView(platform::Form &form, PictureSource pictures, QWidget *parent = nullptr);
    ~FormView() override;
    FormView(const FormView &) = delete;
    FormView &operator=(const FormView &) = delete;

    // Model units * zoom = widget pixels.
    void SetZoom(double zoom);
    double Zoom() const { return zoom_; }

    // Where the model's origin lies in the window, in model units: every
    // element is drawn that far right and down, and input positions are
    // mapped back, so the model keeps its own coordinates. The offset is
    // rounded to whole widget pixels, so pictures stay pixel for pixel.
    void SetTableOrigin(double left, double top);
    // The offset in widget pixels.
    QPoint TableOrigin() const { return origin_; }

    // How an element that belongs to the whole window rather than to the
    // table is drawn (and hit) where the window is larger than the table.
    enum class Span {
        // Its picture stretched over the whole window.
        Fill,
        // At its place, with its outermost picture column or row drawn on to
        // the window's edge on each side where it meets the table's edge.
        Extend,
    };
    void SpanWindow(const std::string &elementName, Span span);

    // Brings the window up to date with the model now, whatever changed.
    void Sync();
    // The same, after an event the logic handled: only when the form's
    // revision or window fields moved since the last look, and without a
    // repaint when nothing that shows has changed. Costs next to nothing
    // when nothing changed.
    void Look();
    // What runs after the view's own input has reached the logic, besides
    // bringing this view up to date: the other windows' looks (a click on
    // the table may open a dialog).
    void SetAfterInput(std::function<void()> afterInput) { afterInput_ = std::move(afterInput); }

    platform::Form &Model() { return form_; }
    // The real line edit of a text box element (for tests and focus), or null.
    QLineEdit *TextBoxWidget(const platform::Element &element) const;
    // Keeps a child widget (a web pane) over an element: on the element's
    // area, shown exactly while the element is visible, stacked among such
    // widgets by the elements' z-order, always above the drawn elements.
    void Embed(const platform::Element &element, QWidget *widget);
    // Whether a label's caption shows whole, at its own size or smaller,
    // rather than cut with an ellipsis.
    bool ShowsWhole(const platform::Element &label);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The window properties last applied, each compared on its own so that a
    // new caption does not move a window the user has dragged.
    struct AppliedWindow {
        bool initialised = false;
        std::string caption;
        int left = 0, top = 0, width = 0, height = 0;
        double zoom = 0;
        bool visible = false;
        platform::WindowState state = platform::WindowState::Normal;
        bool topmost = false;
        int opacity = 255;
        bool enabled = true;
        int frontRequests = 0;
    };

    void ApplyWindow();
    bool WindowDiffers() const;
    void SyncContent();
    // Brings the views up to date after input was handed to the logic.
    void AfterInput();
    void SyncTextBoxes();
    void SyncEmbedded();
    std::uint64_t ContentFingerprint() const;
    const QPixmap &Picture(int id);
    QRect ElementRect(const platform::Element &element);  // model units
    QRect OwnRect(const platform::Element &element);      // before any span
    QRectF WindowInModel() const;
    void DrawExtended(QPainter &painter, const platform::Element &element);
    void DrawFilling(QPainter &painter, const QPixmap &picture, const QRect &area);
    // Draws a picture scaled over an area (draw does it in model units) from
    // a copy made at the area's size in screen pixels: made at the first
    // paint that shows it, then copied pixel for pixel, since resampling a
    // picture at every paint costs many times the copy on a large screen.
    void DrawScaled(QPainter &painter, const platform::Element &element, const QPixmap &picture,
                    const QRect &area, bool extended, const std::function<void(QPainter &)> &draw);
    platform::Element *ElementAt(QPointF modelPoint);
    QPoint ToModel(QPointF widgetPoint) const;
    bool ForwardKey(QKeyEvent *event);
    // Runs a handler of the logic; nothing it throws may unwind into Qt.
    void Guarded(const char *what, const std::function<void()> &handler);

    platform::Form &form_;
    PictureSource pictures_;
    std::unordered_map<int, QPixmap> pictureCache_;
    QPixmap noPicture_;
    double zoom_ = 1.0;
    QPointF tableOrigin_;  // model units, as asked for
    QPoint origin_;        // widget pixels
    std::map<std::string, Span> spans_;
    QPixmap filling_;  // the picture of a Fill span at the window's size
    // The scaled copies (DrawScaled) of the last paint and of this one: a
    // paint keeps only the copies it showed.
    // The picture, the kind of drawing, the element's place and area (model
    // units) and the area on the screen (device pixels).
    using ScaledKey = std::array<qint64, 12>;
    std::map<ScaledKey, QPixmap> scaled_;
    std::map<ScaledKey, QPixmap> scaledShown_;
    qint64 fillingSource_ = 0;
    AppliedWindow applied_;
    std::uint64_t contentFingerprint_ = 0;
    // The form's revision and back colour when the content was last synced.
    std::uint64_t seenRevision_ = 0;
    std::uint32_t seenBackColor_ = 0;
    std::function<void()> afterInput_;
    std::map<const platform::Element *, QLineEdit *> textBoxes_;
    std::map<const platform::Element *, QPointer<QWidget>> embedded_;
    platform::Element *pressed_ = nullptr;  // the element that has the mouse captured
    Qt::MouseButton pressedButton_ = Qt::NoButton;
    int wheelRest_ = 0;  // wheel turn not yet worth a whole line
};

}  // namespace tw::platform::qt
