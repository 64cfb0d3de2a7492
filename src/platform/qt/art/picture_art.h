// Every picture of the table, drawn in memory at the resolution of the
// screen: card faces from the built-in SVG deck, everything else painted.
#pragma once

#include <QImage>
#include <QPixmap>
#include <memory>

class QSvgRenderer;

namespace tw::platform::qt::art {

class PictureArt {
public:
    // pixelRatio: device pixels per picture pixel (view zoom x screen ratio).
    explicit PictureArt(double pixelRatio = 1.0);
    ~PictureArt();
    PictureArt(const PictureArt &) = delete;
    PictureArt &operator=(const PictureArt &) = delete;

    // The picture of a resource or design-time id at its stated size (in
    // device-independent pixels); a null image for any other id.
    QImage Render(int id);
    QPixmap Picture(int id) { return QPixmap::fromImage(Render(id)); }
    double PixelRatio() const { return pixelRatio_; }

private:
    QSvgRenderer &Deck();

    double pixelRatio_;
    std::unique_ptr<QSvgRenderer> deck_;  // loaded on the first card face
};

}  // namespace tw::platform::qt::art
