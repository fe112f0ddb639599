// Drawing a picture of the program's own off screen, as the history
// window's paint box would: on the window's face, in the box's font, at a
// scale of the desktop's.
#pragma once

#include "Canvas.h"

#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include <cmath>
#include <functional>

// A picture width by height at scale, drawn by draw.
inline QImage PictureImage(int width, int height, double scale, const std::function<void(TCanvas &)> &draw)
{
    QWidget widget;
    QImage image(int(std::lround(width * scale)), int(std::lround(height * scale)), QImage::Format_ARGB32);
    image.setDevicePixelRatio(scale);
    image.fill(widget.palette().color(QPalette::Window));
    QPainter painter(&image);
    TCanvas canvas;
    // The history window's picture font (res/History.dfm).
    canvas.Font.Name = "華康竹風體W4";
    canvas.Font.Height = 12;
    canvas.Begin(painter, widget);
    draw(canvas);
    canvas.End();
    return image;
}

// The colour at a point of the picture, given in its own pixels before scaling.
inline QRgb PixelAt(const QImage &image, int x, int y)
{
    const double scale = image.devicePixelRatio();
    return image.pixel(int(x * scale), int(y * scale)) | 0xFF000000u;
}
