#pragma once
// The peer of the toolkit benchmarks: a QPainter fill of an image blitted onto a backing image,
// the least a plain Qt window does to show the same area. Both images are premultiplied, as a
// window's backing store is, so the blit is a plain copy and not a conversion of every pixel.

#include <QColor>
#include <QImage>
#include <QPainter>

namespace tarvo::bench {

class FillAndBlitPeer {
public:
  // An area of width x height at (x, y) of a backing image of backingWidth x backingHeight.
  FillAndBlitPeer(int backingWidth, int backingHeight, int width, int height, QColor color,
                  int x = 0, int y = 0)
      : backing_(backingWidth, backingHeight, QImage::Format_ARGB32_Premultiplied),
        frame_(width, height, QImage::Format_ARGB32_Premultiplied), color_(color), x_(x), y_(y) {}

  void operator()() {
    {
      QPainter painter(&frame_);
      painter.fillRect(frame_.rect(), color_);
    }
    QPainter blit(&backing_);
    blit.setCompositionMode(QPainter::CompositionMode_Source);
    blit.drawImage(x_, y_, frame_);
  }

private:
  QImage backing_, frame_;
  QColor color_;
  int x_, y_;
};

} // namespace tarvo::bench
